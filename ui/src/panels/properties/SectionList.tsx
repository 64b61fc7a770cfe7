// The sections of the selection in their fixed order.
import { memo, type ComponentType } from "react";
import { BarcodeSection } from "./BarcodeSection";
import { BasicsSection } from "./BasicsSection";
import { FontSection } from "./FontSection";
import { ImageSection } from "./ImageSection";
import { PathTextSection } from "./PathTextSection";
import { QrCodeSection } from "./QrCodeSection";
import { shownSections, type SectionId, type SectionProps } from "./sectionProps";
import { CornerSection, PolygonSection } from "./ShapeSliderSections";
import { StrokeSection } from "./StrokeSection";
import { TableStructureSection } from "./TableStructureSection";
import { TableTextStyleSection } from "./TableTextStyleSection";

function TableSection(props: SectionProps) {
  return (
    <>
      <TableStructureSection {...props} />
      <TableTextStyleSection {...props} />
    </>
  );
}

const sections: Record<SectionId, ComponentType<SectionProps>> = {
  basics: BasicsSection,
  stroke: StrokeSection,
  corner: CornerSection,
  polygon: PolygonSection,
  barcode: BarcodeSection,
  font: FontSection,
  pathText: PathTextSection,
  qrcode: QrCodeSection,
  image: ImageSection,
  table: TableSection,
};

function SectionListOf(props: SectionProps) {
  return (
    <div className="flex flex-col gap-4 px-1 pt-2 pb-10">
      {shownSections(props).map((id) => {
        const Section = sections[id];
        return <Section key={id} {...props} />;
      })}
    </div>
  );
}

/** Drawn again only when the selection's values or the panel's controls change. */
export const SectionList = memo(SectionListOf);
