import { useEffect } from "react";
import { startFrontendHandshake } from "./handshake";

export function App() {
  useEffect(() => startFrontendHandshake(), []);
  return <div className="p-4 text-lg">Vorpin</div>;
}
