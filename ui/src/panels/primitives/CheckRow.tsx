// A check box with its label, as the property sections and the image import show it.
export function CheckRow({ id, label, checked, onChange }: { id: string; label: string; checked: boolean; onChange: (checked: boolean) => void }) {
  return (
    <div className="flex items-center">
      <input id={id} type="checkbox" className="mr-2" checked={checked} onChange={(event) => onChange(event.target.checked)} />
      <label htmlFor={id} className="text-sm text-gray-600">
        {label}
      </label>
    </div>
  );
}
