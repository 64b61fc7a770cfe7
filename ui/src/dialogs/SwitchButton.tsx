// An on/off switch for a dialog's setting, named by the text it is labelled by.
export interface SwitchButtonProps {
  checked: boolean;
  onToggle: () => void;
  /** The id of the element whose text names the switch. */
  labelledBy: string;
}

export function SwitchButton({ checked, onToggle, labelledBy }: SwitchButtonProps) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={checked}
      aria-labelledby={labelledBy}
      onClick={onToggle}
      className={`relative inline-flex h-6 w-11 items-center rounded-full transition-colors ${checked ? "bg-[#0a84ff]" : "bg-gray-300"}`}
    >
      <span className={`inline-block h-4 w-4 rounded-full bg-white transition-transform ${checked ? "translate-x-6" : "translate-x-1"}`} />
    </button>
  );
}
