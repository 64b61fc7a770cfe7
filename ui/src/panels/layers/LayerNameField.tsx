// A layer's name field. While it has the focus it shows what is typed, so
// blanks typed inside a name stay; the store gets the trimmed name.
import { useState } from "react";
import { Input } from "../primitives";
import { storedLayerName } from "./layerRows";

interface LayerNameFieldProps {
  shownName: string;
  selected: boolean;
  label: string;
  onRename: (name: string) => void;
}

export function LayerNameField({ shownName, selected, label, onRename }: LayerNameFieldProps) {
  const [draft, setDraft] = useState<string | null>(null);
  return (
    <Input
      type="text"
      aria-label={label}
      className={`!h-7 !px-2 text-sm ${selected ? "border-blue-400 bg-blue-50" : ""}`}
      value={draft ?? shownName}
      onFocus={() => setDraft(shownName)}
      onBlur={() => setDraft(null)}
      onChange={(event) => {
        setDraft(event.target.value);
        const name = storedLayerName(event.target.value);
        if (name !== null) onRename(name);
      }}
    />
  );
}
