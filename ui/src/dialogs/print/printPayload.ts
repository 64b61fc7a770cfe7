// The argument of `print_label_protocol`: the label picture with the
// dialog's choices, eleven fields in a fixed order.
import { globalNumber, labelGlobals } from "../../editor/model/labelGlobals";
import type { PrintSettings } from "./printSettings";

export interface ProtocolPrintPayload {
  printerName: string;
  /** The label picture as a PNG data URL. */
  imageData: string;
  /** Label size in mm. */
  width: number;
  height: number;
  offsetX: number;
  offsetY: number;
  copies: number;
  dpi: number;
  protocol: string;
  rotate90: boolean;
  printDepth: number;
}

/** The label's size in mm as the payload gives it: the globals, or 60 × 40 when they are unset, zero or no number. */
export function payloadLabelSize(): { width: number; height: number } {
  const globals = labelGlobals();
  return { width: globalNumber(globals.labelWidth, 60), height: globalNumber(globals.labelHeight, 40) };
}

/** The payload of one print. */
export function buildPrintPayload(
  settings: PrintSettings,
  copies: number,
  imageData: string,
  size: { width: number; height: number } = payloadLabelSize(),
): ProtocolPrintPayload {
  return {
    printerName: settings.printerName,
    imageData,
    width: size.width,
    height: size.height,
    offsetX: settings.offsetX,
    offsetY: settings.offsetY,
    copies,
    dpi: settings.dpi,
    protocol: settings.protocol,
    rotate90: settings.rotate90,
    printDepth: settings.printDepth,
  };
}

/**
 * What a print's answer says of a job left waiting in its queue (a paused
 * queue, a printer not reached): `{"waiting": TEXT}` gives TEXT; `null`, a
 * job on its way, gives null.
 */
export function waitingText(reply: unknown): string | null {
  if (reply === null || typeof reply !== "object") return null;
  const waiting = (reply as { waiting?: unknown }).waiting;
  return typeof waiting === "string" && waiting !== "" ? waiting : null;
}
