// The gallery of preset shapes that the sidebar's Add Shape opens; a preset
// adds its shape and closes it.
import { designStore } from "../../editor/store/designStore";
import { useI18n } from "../../i18n";
import { ModalPanel } from "../primitives";
import { presetCategories, presetShapeFields, previewPath, type ShapePreset } from "../../editor/shapes/pickerPresets";

function PresetTile({ preset, label, onChoose }: { preset: ShapePreset; label: string; onChoose: () => void }) {
  const { preview } = preset;
  return (
    <button
      type="button"
      aria-label={label}
      onClick={onChoose}
      className="flex h-20 cursor-pointer items-center justify-center rounded border border-gray-200 p-2 hover:bg-gray-100"
    >
      <svg width={40} height={40} viewBox="0 0 40 40" overflow="visible">
        {"points" in preview ? (
          <path d={previewPath(preview.points)} stroke="black" strokeWidth="2" fill="transparent" />
        ) : (
          <ellipse cx={20} cy={20} rx={preview.rx} ry={preview.ry} stroke="black" strokeWidth="2" fill="transparent" />
        )}
      </svg>
    </button>
  );
}

export function ShapePicker({ isOpen, onClose }: { isOpen: boolean; onClose: () => void }) {
  const { t } = useI18n();
  const choose = (preset: ShapePreset) => {
    designStore.getState().addShape(preset.kind, presetShapeFields(preset));
    onClose();
  };
  return (
    <ModalPanel open={isOpen} title={t("shape.select_shape")} onClose={onClose} testId="shape-picker">
      <div className="space-y-6 overflow-y-auto p-6">
        {presetCategories.map((category) => (
          <section key={category.titleKey}>
            <h3 className="mb-2 font-medium text-gray-600">{t(category.titleKey)}</h3>
            <div className="grid grid-cols-5 gap-3">
              {category.presets.map((preset, index) => (
                <PresetTile key={index} preset={preset} label={`${t(category.titleKey)} ${index + 1}`} onChoose={() => choose(preset)} />
              ))}
            </div>
          </section>
        ))}
      </div>
    </ModalPanel>
  );
}
