// The document model's public face: shape records and their rules, the
// history, the stored format and its loader, label metrics and settings.
export * from "./shape";
export { baseShapeDefaults, fontDefaults, tableCellDefaults } from "./sharedDefaults";
export { shapeDefaults, shapeKindOf, shapeKinds, type ShapeKind } from "./kinds";
export { loadableImageSrc } from "./kinds/image";
export { BARCODE_FORMATS, type BarcodeFormat } from "./kinds/barcode";
export { defaultQrText } from "./kinds/qrcode";
export { applyFieldRule, readNumber, MIN_BOX_SIZE, type FieldVerdict } from "./fieldRule";
export { nextShapeName, shapeTypeNameKey, usedShapeNames } from "./shapeNames";
export { shapeText } from "./shapeText";
export * from "./tableCells";
export * from "./history";
export * from "./stageJson";
export { loadContent } from "./loadContent";
export * from "./labelGlobals";
export * from "./labelMetrics";
export * from "./labelSettings";
export * from "./theme";
