// A labelled on/off switch: a visually hidden checkbox drawn as a track
// with a sliding knob.
export function Switch({ checked, onChange, label }: { checked: boolean; onChange: () => void; label: string }) {
  return (
    <label className="flex cursor-pointer items-center gap-2 text-sm text-gray-700">
      <input type="checkbox" className="peer sr-only" checked={checked} onChange={onChange} />
      <span className="relative h-6 w-11 rounded-full bg-gray-300 transition-colors peer-checked:bg-blue-600 after:absolute after:top-0.5 after:left-0.5 after:h-5 after:w-5 after:rounded-full after:bg-white after:transition-transform peer-checked:after:translate-x-5" />
      <span>{label}</span>
    </label>
  );
}
