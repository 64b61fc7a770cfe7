// The places of the main window's parts that other parts of the page bring
// in: each is mounted where the layout, header and sidebar want it, with the
// props it will be given.

export { FloatingToolbar } from "../panels/toolbar/FloatingToolbar";
export { ContextButton } from "../panels/contextMenu/ContextButton";
export { ContextMenu } from "../panels/contextMenu/ContextMenu";
