// The place of the main layout inside the root shell. It holds the main
// window's surface until the layout with its header, sidebar, work area and
// dialogs comes in.
export function LayoutArea() {
  return <div className="app-main-window" data-testid="layout-area" />;
}
