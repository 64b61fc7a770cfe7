// Position, size, rotation and opacity of the selection; position and size
// are those of the union box, in the ruler's unit.
import { useI18n } from "../../i18n";
import { moveEdgeChanges, shownLength, sizeChanges, wrappedRotation } from "./basicsFields";
import { EntryField } from "./EntryField";
import { PropertySection } from "./PropertySection";
import { onlyKindWith, type SectionProps } from "./sectionProps";

export function BasicsSection(props: SectionProps) {
  const { t } = useI18n();
  const { generalProps, groupBound, selectedShapeData, selectedShapes, unitScale, unitLabel, updateShapes, createSlider } = props;
  if (!generalProps || !groupBound) return null;
  const unit = { unit: unitLabel };
  const withHeight = !onlyKindWith(props, "flat");
  const move = (axis: "x" | "y") => (entry: string) => updateShapes(moveEdgeChanges(selectedShapeData, groupBound, axis, entry, unitScale));
  const size = (field: "width" | "height") => (entry: string) => updateShapes(sizeChanges(selectedShapes, field, entry, unitScale));
  return (
    <PropertySection title={t("basics.title")}>
      <div className="grid grid-cols-2 gap-x-4 gap-y-3">
        <EntryField id="basics-x" label={t("basics.x", unit)} value={shownLength(groupBound.left, unitScale)} onEntry={move("x")} />
        <EntryField id="basics-y" label={t("basics.y", unit)} value={shownLength(groupBound.top, unitScale)} onEntry={move("y")} />
        <div className={withHeight ? "" : "col-span-2"}>
          <EntryField id="basics-width" label={t("basics.width", unit)} value={shownLength(generalProps.width, unitScale)} onEntry={size("width")} />
        </div>
        {withHeight && (
          <EntryField id="basics-height" label={t("basics.height", unit)} value={shownLength(generalProps.height, unitScale)} onEntry={size("height")} />
        )}
      </div>
      <div className="mt-4 space-y-4">
        {createSlider(t("basics.rotation"), Math.round(generalProps.rotation ?? 0), "°", 0, 359, 1, 10, (value) => ({ rotation: wrappedRotation(value) }), false)}
        {createSlider(t("basics.opacity"), Math.round((generalProps.opacity ?? 1) * 100), "%", 0, 100, 1, 10, (value) => ({ opacity: value / 100 }))}
      </div>
    </PropertySection>
  );
}
