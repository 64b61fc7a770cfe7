// One number field of the set-up dialog: shows its value rounded for the
// unit, and the text as typed while it has the focus.
import { useState } from "react";
import { Input } from "../../panels/primitives";
import { fieldLimits, fieldText, type SetupUnit } from "./setupRules";

export interface SetupNumberFieldProps {
  id: string;
  /** Empty when a heading outside labels the field. */
  label: string;
  value: number;
  unit: SetupUnit;
  kind: "side" | "margin";
  disabled?: boolean;
  onValue: (value: number) => void;
}

export function SetupNumberField({ id, label, value, unit, kind, disabled, onValue }: SetupNumberFieldProps) {
  const [draft, setDraft] = useState<string | null>(null);
  const limits = fieldLimits(unit, kind);
  return (
    <div className="flex-1">
      {label && (
        <label htmlFor={id} className="mb-1 block text-sm text-gray-700">
          {label}
        </label>
      )}
      <div className="relative">
        <Input
          id={id}
          type="number"
          className="pr-12"
          disabled={disabled}
          {...limits}
          value={draft ?? fieldText(value, unit)}
          onFocus={() => setDraft(fieldText(value, unit))}
          onBlur={() => setDraft(null)}
          onChange={(event) => {
            if (document.activeElement?.id === id) setDraft(event.target.value);
            onValue(Number.parseFloat(event.target.value));
          }}
        />
        <span className="pointer-events-none absolute top-1/2 right-11 -translate-y-1/2 text-sm text-gray-400">{unit}</span>
      </div>
    </div>
  );
}
