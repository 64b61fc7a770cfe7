// A field that writes every change at once shows, while the user types, the
// text as typed; otherwise the value it is given. So an entry the store does
// not take (emptied to be retyped) or changes on the way (a union box, a
// clamped count) never lands in the middle of what is being typed.
import { useState, type ChangeEvent } from "react";

export interface TypedEntry {
  /** What the field shows. */
  value: string;
  onBlur: () => void;
  /** Keeps what was typed and gives the entry; a step button's change is no typing, so the value shows again. */
  take: (event: ChangeEvent<HTMLInputElement>) => string;
}

export function useTypedEntry(value: string): TypedEntry {
  const [typed, setTyped] = useState<string | null>(null);
  return {
    value: typed ?? value,
    onBlur: () => setTyped(null),
    take: (event) => {
      setTyped(event.nativeEvent instanceof InputEvent ? event.target.value : null);
      return event.target.value;
    },
  };
}
