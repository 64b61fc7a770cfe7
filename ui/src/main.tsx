// The main page's entry. The stores are made as their modules load; then the
// page notes whether it replaces one that stopped, the label globals are
// filled, the saved theme shown, and the root mounted.
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./index.css";
import { applyTheme, loadTheme } from "./editor/model/theme";
import { App } from "./frame/App";
import { exposeStoresToAutomation } from "./frame/automationHandle";
import { notePageStart } from "./frame/pageStopped";
import { initGlobalConfiguration } from "./frame/startupGlobals";

notePageStart();
initGlobalConfiguration();
applyTheme(loadTheme());
exposeStoresToAutomation();

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
