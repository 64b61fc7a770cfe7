// A labelled number field that writes every change at once. While the user
// types, it shows the text as typed; otherwise the value it is given. So a
// value the store changes on the way (a multi-selection's union box, a
// clamped count) never lands in the middle of a number being typed.
import { useState } from "react";
import { Input } from "../primitives";
import { FieldLabel } from "./controls";

export interface EntryFieldProps {
  id: string;
  label: string;
  value: string;
  onEntry: (entry: string) => void;
  min?: number;
  max?: number;
}

export function EntryField({ id, label, value, onEntry, min, max }: EntryFieldProps) {
  const [typed, setTyped] = useState<string | null>(null);
  return (
    <div>
      <FieldLabel htmlFor={id}>{label}</FieldLabel>
      <Input
        id={id}
        type="number"
        step={1}
        min={min}
        max={max}
        value={typed ?? value}
        onBlur={() => setTyped(null)}
        onChange={(event) => {
          // A step button's change is no typing: the field shows the value again.
          setTyped(event.nativeEvent instanceof InputEvent ? event.target.value : null);
          onEntry(event.target.value);
        }}
      />
    </div>
  );
}
