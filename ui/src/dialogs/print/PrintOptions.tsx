// The print dialog's left column: printer, protocol, resolution, copies,
// depth, margins and the quarter turn.
import { RefreshCw } from "lucide-react";
import { useEffect, useState, type ReactNode } from "react";
import { useI18n } from "../../i18n";
import { Input, SelectBox, type SelectOption } from "../../panels/primitives";
import { copiesFromField, DEPTH_CHOICES, dpiChoices, marginFromField, protocolChoices, type Choice } from "./printChoices";
import { printDialogStore } from "./printDialogInstance";
import { SwitchButton } from "../SwitchButton";

const usePrint = printDialogStore;

function Field({ label, htmlFor, children }: { label: string; htmlFor?: string; children: ReactNode }) {
  return (
    <div className="flex flex-col gap-1">
      <label htmlFor={htmlFor} className="text-sm font-medium text-gray-700">
        {label}
      </label>
      {children}
    </div>
  );
}

/** The choices with their texts in the current language. */
function useOptions(choices: readonly Choice[]): SelectOption<string>[] {
  const { t } = useI18n();
  return choices.map((choice) => ({ value: choice.value, label: choice.key ? t(choice.key) : choice.value }));
}

function PrinterField() {
  const { t } = useI18n();
  const printers = usePrint((state) => state.printers);
  const listing = usePrint((state) => state.listing);
  const printerName = usePrint((state) => state.settings.printerName);
  return (
    <Field label={t("print.printer")}>
      <div className="flex items-center gap-2">
        <SelectBox
          className="flex-1"
          options={printers.map((name) => ({ value: name, label: name }))}
          value={printerName}
          onChange={(name) => usePrint.getState().setPrinterName(name)}
          placeholder={t("print.select_printer")}
        />
        <button
          type="button"
          title={t("print.refresh")}
          aria-label={t("print.refresh")}
          disabled={listing}
          onClick={() => void usePrint.getState().loadPrinters()}
          className="rounded-lg border border-gray-300 p-2 text-gray-600 hover:bg-gray-100 disabled:opacity-50"
        >
          <RefreshCw size={18} className={listing ? "animate-spin" : ""} />
        </button>
      </div>
    </Field>
  );
}

/**
 * A numeric field that keeps the text as typed ("-", "1.", "") while the
 * store takes its number, and shows the store's value when that changes
 * from elsewhere.
 */
interface NumberFieldProps {
  id: string;
  value: number;
  min?: number;
  read: (text: string) => number;
  onValue: (value: number) => void;
}

function NumberField({ id, value, min, read, onValue }: NumberFieldProps) {
  const [text, setText] = useState(String(value));
  useEffect(() => {
    setText((current) => (read(current) === value ? current : String(value)));
  }, [value, read]);
  return (
    <Input
      id={id}
      type="number"
      min={min}
      value={text}
      onChange={(event) => {
        setText(event.target.value);
        onValue(read(event.target.value));
      }}
    />
  );
}

function RotateSwitch() {
  const { t } = useI18n();
  const on = usePrint((state) => state.settings.rotate90);
  return (
    <div className="flex items-center justify-between">
      <span id="print-rotate90" className="text-sm font-medium text-gray-700">
        {t("print.rotate90")}
      </span>
      <SwitchButton checked={on} onToggle={() => usePrint.getState().toggleRotate90()} labelledBy="print-rotate90" />
    </div>
  );
}

export function PrintOptions() {
  const { t } = useI18n();
  const settings = usePrint((state) => state.settings);
  const copies = usePrint((state) => state.copies);
  const detectedDpi = usePrint((state) => state.detectedDpi);
  const protocols = useOptions(protocolChoices(navigator.userAgent));
  const dpis = useOptions(dpiChoices(detectedDpi));
  const depths = useOptions(DEPTH_CHOICES);
  const store = usePrint.getState();
  return (
    <div className="flex w-[400px] shrink-0 flex-col gap-4">
      <PrinterField />
      <Field label={t("print.protocol")}>
        <SelectBox options={protocols} value={settings.protocol} onChange={(value) => store.setProtocol(value)} placeholder="" />
      </Field>
      <div className="grid grid-cols-2 gap-4">
        <Field label={t("print.dpi")}>
          <SelectBox
            options={dpis}
            value={String(settings.dpi)}
            onChange={(value) => store.setDpi(Number(value))}
            disabled={detectedDpi !== null}
            placeholder=""
          />
        </Field>
        <Field label={t("print.copies")} htmlFor="print-copies">
          <NumberField id="print-copies" min={1} value={copies} read={copiesFromField} onValue={store.setCopies} />
        </Field>
        <Field label={t("print.depth")}>
          <SelectBox
            options={depths}
            value={String(settings.printDepth)}
            onChange={(value) => store.setPrintDepth(Number(value))}
            placeholder=""
          />
        </Field>
      </div>
      <div className="grid grid-cols-2 gap-4">
        <Field label={t("print.margin_left")} htmlFor="print-margin-left">
          <NumberField id="print-margin-left" value={settings.offsetX} read={marginFromField} onValue={store.setOffsetX} />
        </Field>
        <Field label={t("print.margin_top")} htmlFor="print-margin-top">
          <NumberField id="print-margin-top" value={settings.offsetY} read={marginFromField} onValue={store.setOffsetY} />
        </Field>
      </div>
      <RotateSwitch />
    </div>
  );
}
