// The main page's root: the root shell around the main layout, and the
// page's start-up and closing behaviour for as long as it is mounted.
import { useEffect } from "react";
import { startAppLifecycle } from "./appLifecycle";
import { MainLayout } from "./MainLayout";
import { initGlobalConfiguration } from "./startupGlobals";

export function App() {
  // Done once per page load before the first render; a no-op here after.
  initGlobalConfiguration();
  useEffect(() => startAppLifecycle(), []);
  return (
    <div className="app-root-shell font-sans">
      <MainLayout />
    </div>
  );
}
