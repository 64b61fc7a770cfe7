// The sidebar's entries that add a shape of a kind, in their groups and in
// the order the sidebar shows them.
import { Barcode, QrCode, SplinePointer, Table2, Type, type LucideIcon } from "lucide-react";
import type { TranslationKey } from "../../i18n";
import type { ShapeType } from "../model/shape";

export interface SidebarShapeEntry {
  kind: ShapeType;
  icon: LucideIcon;
  labelKey: TranslationKey;
}

/** The entries under the sidebar's "text" caption. */
export const sidebarTextEntries: readonly SidebarShapeEntry[] = [
  { kind: "text", icon: Type, labelKey: "sidebar.add_text" },
  { kind: "path-text", icon: SplinePointer, labelKey: "sidebar.add_path_text" },
];

/** The entries under the sidebar's "data" caption. */
export const sidebarDataEntries: readonly SidebarShapeEntry[] = [
  { kind: "barcode", icon: Barcode, labelKey: "sidebar.add_barcode" },
  { kind: "qrcode", icon: QrCode, labelKey: "sidebar.add_qrcode" },
  { kind: "table", icon: Table2, labelKey: "sidebar.add_table" },
];
