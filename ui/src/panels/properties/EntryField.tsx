// A labelled number field that writes every change at once, showing the text
// as typed while the user types.
import { Input, useTypedEntry } from "../primitives";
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
  const entry = useTypedEntry(value);
  return (
    <div>
      <FieldLabel htmlFor={id}>{label}</FieldLabel>
      <Input
        id={id}
        type="number"
        step={1}
        min={min}
        max={max}
        value={entry.value}
        onBlur={entry.onBlur}
        onChange={(event) => onEntry(entry.take(event))}
      />
    </div>
  );
}
