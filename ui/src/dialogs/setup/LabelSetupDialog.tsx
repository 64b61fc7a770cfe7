// The label set-up dialog: shape, size and margin in mm or inches, with a
// preview and quick sizes; checked against the label limits on Apply.
import { Circle, Square } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useUiStore } from "../../editor/store/uiStore";
import { labelMarginMm } from "../../editor/model/labelGlobals";
import { inRulerUnit } from "../../editor/model/labelMetrics";
import { useI18n } from "../../i18n";
import { Dialog, DialogContent, DialogFooter, DialogHeader, DialogTitle, showError } from "../../panels/primitives";
import { LabelSetupPreview } from "./LabelSetupPreview";
import { QuickSizes } from "./QuickSizes";
import { SetupNumberField } from "./SetupNumberField";
import { checkLabelSetup, convertFields, fieldsInMm, isSameLabelInOtherUnit, type SetupFields, type SetupUnit } from "./setupRules";

export interface LabelSetupDialogProps {
  isOpen: boolean;
  onClose: () => void;
  onSizeChange: (widthMm: number, heightMm: number, marginMm: number, labelType: string) => void;
  currentWidth: number;
  currentHeight: number;
  labelType: string;
}

type Shape = "rectangle" | "circle";
const shapeOf = (type: string): Shape => (type === "circle" ? "circle" : "rectangle");

export function LabelSetupDialog({ isOpen, onClose, onSizeChange, currentWidth, currentHeight, labelType }: LabelSetupDialogProps) {
  const { t } = useI18n();
  const rulerUnit = useUiStore((state) => state.rulerUnit);
  const setRulerUnit = useUiStore((state) => state.setRulerUnit);
  const unit: SetupUnit = rulerUnit === "in" ? "in" : "mm";
  const [fields, setFields] = useState<SetupFields>({ width: currentWidth, height: currentHeight, margin: 0 });
  const [shape, setShape] = useState<Shape>(shapeOf(labelType));

  const callerFields = (): SetupFields => ({
    width: currentWidth,
    height: currentHeight,
    margin: inRulerUnit(labelMarginMm(), unit),
  });
  const resetToCaller = () => {
    setFields(callerFields());
    setShape(shapeOf(labelType));
  };
  // Taken on in the render that opens the dialog, not in an effect after it: the focus moves into the
  // first field as the dialog mounts, and that field must show the open label's size from the start.
  const [shownOpen, setShownOpen] = useState(false);
  if (shownOpen !== isOpen) {
    setShownOpen(isOpen);
    if (isOpen) resetToCaller();
  }
  // A new label from the caller replaces the fields; the same label in the other unit does not.
  const caller = useRef({ width: currentWidth, height: currentHeight, labelType });
  useEffect(() => {
    const before = caller.current;
    caller.current = { width: currentWidth, height: currentHeight, labelType };
    const same = before.width === currentWidth && before.height === currentHeight;
    if (!isOpen || (before.labelType === labelType && (same || isSameLabelInOtherUnit(before, caller.current)))) return;
    resetToCaller();
  }, [currentWidth, currentHeight, labelType]);

  const circle = shape === "circle";
  const shown = circle ? { ...fields, height: fields.width } : fields;
  const set = (patch: Partial<SetupFields>) =>
    setFields((current) => {
      const next = { ...current, ...patch };
      return circle ? { ...next, height: next.width } : next;
    });

  const chooseShape = (next: Shape) => {
    setShape(next);
    if (next === "circle") setFields((current) => ({ ...current, height: current.width }));
  };
  const switchUnit = (next: SetupUnit) => {
    if (next === unit) return;
    setFields((current) => convertFields(current, next));
    setRulerUnit(next);
  };
  const cancel = () => {
    resetToCaller();
    onClose();
  };
  const apply = () => {
    const mm = fieldsInMm(shown, unit);
    const problem = checkLabelSetup(mm);
    if (problem) {
      void showError(t("setup.err_invalid_size"), t(problem.key, problem.params));
      return;
    }
    onSizeChange(mm.width, mm.height, mm.margin, shape);
    onClose();
  };

  const card = (value: Shape, Icon: typeof Square, title: string, line: string) => (
    <button
      type="button"
      aria-pressed={shape === value}
      onClick={() => chooseShape(value)}
      className={`flex flex-1 items-center gap-3 rounded-lg border-2 p-4 text-left ${
        shape === value ? "border-blue-500 bg-blue-50 shadow-md" : "border-gray-200 hover:border-gray-300"
      }`}
    >
      <Icon size={24} className={shape === value ? "text-blue-600" : "text-gray-500"} />
      <span>
        <span className="block font-medium text-gray-900">{title}</span>
        <span className="block text-xs text-gray-500">{line}</span>
      </span>
    </button>
  );
  const heading = "text-xs font-semibold tracking-wide text-gray-500 uppercase";
  const unitButton = (value: SetupUnit, text: string) => (
    <button
      type="button"
      aria-pressed={unit === value}
      onClick={() => switchUnit(value)}
      className={`rounded-md px-3 py-1 text-xs ${unit === value ? "bg-white text-blue-600 shadow" : "text-gray-600"}`}
    >
      {text}
    </button>
  );

  return (
    <Dialog open={isOpen} onOpenChange={(open) => !open && cancel()}>
      <DialogContent onClose={cancel} draggable={false} className="max-h-[85vh] w-[1000px] max-w-full">
        <div className="-m-6 flex max-h-[85vh]">
          <div className="flex w-1/3 items-center justify-center border-r bg-gradient-to-br from-slate-50 to-gray-100 p-6">
            <LabelSetupPreview width={shown.width} height={shown.height} circle={circle} unit={unit} />
          </div>
          <div className="flex w-2/3 flex-col bg-white">
            <DialogHeader className="border-b px-6 py-4">
              <DialogTitle>{t("setup.title")}</DialogTitle>
            </DialogHeader>
            <div className="flex-1 space-y-6 overflow-y-auto py-6">
              <section className="px-6">
                <h4 className={`${heading} mb-3`}>{t("setup.shape_type")}</h4>
                <div className="flex gap-3">
                  {card("rectangle", Square, t("setup.rectangle"), t("setup.rectangle_desc"))}
                  {card("circle", Circle, t("setup.circle"), t("setup.circle_desc"))}
                </div>
              </section>
              <section className="px-6">
                <div className="mb-3 flex items-center justify-between">
                  <h4 className={heading}>{t("setup.dimensions")}</h4>
                  <div className="flex rounded-lg bg-gray-100 p-1">
                    {unitButton("mm", t("unit.mm"))}
                    {unitButton("in", t("unit.inch"))}
                  </div>
                </div>
                <div className="flex gap-4">
                  <SetupNumberField id="label-setup-width" label={t("setup.width")} value={shown.width} unit={unit} kind="side" onValue={(width) => set({ width })} />
                  <SetupNumberField id="label-setup-height" label={t("setup.height")} value={shown.height} unit={unit} kind="side" disabled={circle} onValue={(height) => set({ height })} />
                </div>
                <label htmlFor="label-setup-margin" className={`${heading} mt-4 mb-2 block`}>
                  {t("setup.margin")}
                </label>
                <div className="w-1/2 pr-2">
                  <SetupNumberField id="label-setup-margin" label="" value={shown.margin} unit={unit} kind="margin" onValue={(margin) => set({ margin })} />
                </div>
              </section>
              <QuickSizes unit={unit} width={shown.width} height={shown.height} circle={circle} onWidth={(width) => set({ width })} onHeight={(height) => set({ height })} />
            </div>
            <DialogFooter className="border-t bg-gray-50 px-6 py-4">
              <button type="button" onClick={cancel} className="rounded-lg border border-gray-300 bg-white px-4 py-2 text-sm text-gray-700 hover:bg-gray-100">
                {t("setup.cancel")}
              </button>
              <button type="button" onClick={apply} className="rounded-lg bg-blue-600 px-4 py-2 text-sm text-white hover:bg-blue-700">
                {t("setup.apply")}
              </button>
            </DialogFooter>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}
