// The one colour control: a swatch button whose pop-up offers 80 colours, a
// hexadecimal field and red, green and blue fields. It only reports colours.
import { useEffect, useState } from "react";
import { useI18n } from "../../i18n";
import { Input } from "../primitives";
import { useKeyLayer } from "../primitives/keyLayers";
import { channelsOf, colorSwatches, entryTextOf, isHexColor, withChannel, type Channel } from "./colorValues";

export interface ColorPickerProps {
  value: string;
  onChange: (color: string) => void;
  title?: string;
  className?: string;
}

const checkerboard = {
  backgroundColor: "#ffffff",
  backgroundImage:
    "linear-gradient(45deg, #ccc 25%, transparent 25%), linear-gradient(-45deg, #ccc 25%, transparent 25%), linear-gradient(45deg, transparent 75%, #ccc 75%), linear-gradient(-45deg, transparent 75%, #ccc 75%)",
  backgroundSize: "8px 8px",
  backgroundPosition: "0 0, 0 4px, 4px -4px, -4px 0",
};

function Trigger({ value, title, onClick }: { value: string; title: string; onClick: () => void }) {
  const transparent = value === "transparent";
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      onClick={onClick}
      className="relative h-8 w-8 overflow-hidden rounded border-2 border-gray-200 transition-transform hover:scale-110"
      style={transparent ? checkerboard : { backgroundColor: value }}
    >
      {transparent && <span className="absolute top-1/2 left-1/2 h-0.5 w-6 -translate-x-1/2 -translate-y-1/2 -rotate-45 bg-red-500" />}
    </button>
  );
}

function ChannelField({ channel, label, entryText, onColor }: { channel: Channel; label: string; entryText: string; onColor: (color: string) => void }) {
  const shown = entryText === "" ? "" : String(channelsOf(entryText)[channel]);
  return (
    <label className="flex items-center gap-1 text-xs">
      {label}
      <Input type="number" className="h-8 w-20" min={0} max={255} value={shown} onChange={(event) => onColor(withChannel(entryText, channel, event.target.value))} />
    </label>
  );
}

export function ColorPicker({ value, onChange, title, className }: ColorPickerProps) {
  const { t } = useI18n();
  const [open, setOpen] = useState(false);
  useKeyLayer(open, { onEscape: () => setOpen(false) });
  const [entryText, setEntryText] = useState(entryTextOf(value));
  useEffect(() => setEntryText(entryTextOf(value)), [value]);
  const transparent = value === "transparent";
  const applyChannel = (color: string) => {
    setEntryText(color);
    onChange(color);
  };

  return (
    <div className={`relative ${className ?? ""}`}>
      <Trigger value={value} title={title ?? t("color.select")} onClick={() => setOpen(!open)} />
      {open && (
        <>
          <div className="fixed inset-0 z-40" data-testid="color-picker-backdrop" onClick={() => setOpen(false)} />
          <div role="dialog" className="absolute top-full left-1/2 z-50 mt-1 min-w-64 -translate-x-1/2 rounded border border-gray-300 bg-white p-3 shadow-lg">
            <div className="grid grid-cols-10 gap-0.5">
              {colorSwatches.map((swatch) => (
                <button
                  key={swatch}
                  type="button"
                  title={swatch}
                  aria-label={swatch}
                  className={`h-6 w-6 rounded-full border-2 ${swatch === value ? "border-gray-700" : "border-gray-200"}`}
                  style={{ backgroundColor: swatch }}
                  onClick={() => {
                    onChange(swatch);
                    setOpen(false);
                  }}
                />
              ))}
            </div>
            <div className="my-3 h-px bg-gray-200" />
            <div className="mb-2 text-sm font-medium">{t("color.custom")}</div>
            <div className="flex flex-wrap gap-2">
              <Input
                className="!h-8 !w-20"
                placeholder="#000000"
                aria-label={t("color.custom")}
                value={entryText}
                onChange={(event) => {
                  setEntryText(event.target.value);
                  if (isHexColor(event.target.value)) onChange(event.target.value);
                }}
                onBlur={() => {
                  if (entryText !== "" && isHexColor(entryText)) onChange(entryText);
                  else setEntryText(entryTextOf(value));
                }}
              />
              <ChannelField channel="r" label="R:" entryText={entryText} onColor={applyChannel} />
              <ChannelField channel="g" label="G:" entryText={entryText} onColor={applyChannel} />
              <ChannelField channel="b" label="B:" entryText={entryText} onColor={applyChannel} />
            </div>
            <div className="mt-3 flex items-center gap-2 text-xs">
              <span>{t("color.current")}</span>
              <span className="h-4 w-4 border border-gray-300" style={{ backgroundColor: transparent ? "#ffffff" : value }} />
              <span className="font-mono">{transparent ? t("color.transparent") : value}</span>
            </div>
          </div>
        </>
      )}
    </div>
  );
}
