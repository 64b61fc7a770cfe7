// Small pieces the property sections share: the divider above a section, a
// labelled row of option buttons and a field label.
import { Fragment, type ReactNode } from "react";
import type { PanelControls } from "./panelControls";

export function SectionDivider() {
  return <div className="h-px w-full bg-gray-200" />;
}

export function ButtonRow({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div>
      <div className="mb-1 text-xs text-gray-500">{label}</div>
      <div className="flex gap-2">{children}</div>
    </div>
  );
}

export function FieldLabel({ htmlFor, children }: { htmlFor?: string; children: ReactNode }) {
  return (
    <label htmlFor={htmlFor} className="mb-1 block text-xs text-gray-500">
      {children}
    </label>
  );
}

/** A labelled block of a section's column. */
export function Labelled({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div>
      <FieldLabel>{label}</FieldLabel>
      {children}
    </div>
  );
}

/** One option of a button row: the value it writes, its tooltip key and its icon. */
export interface ButtonOption<V> {
  value: V;
  title: string;
  content: ReactNode;
}

/**
 * A row's option buttons writing `field`; the one equal to `current` is
 * active. With `toggleOff`, a click on the active one writes that value instead.
 */
export function optionButtons<V>(
  createSelectButton: PanelControls["createSelectButton"],
  field: string,
  current: unknown,
  options: readonly ButtonOption<V>[],
  toggleOff?: V,
) {
  return options.map((option) => {
    const active = current === option.value;
    const next = active && toggleOff !== undefined ? toggleOff : option.value;
    return <Fragment key={String(option.value)}>{createSelectButton(option.content, option.title, active, () => ({ [field]: next }))}</Fragment>;
  });
}
