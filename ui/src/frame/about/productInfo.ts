// The product as the about dialog presents it: its version (the package's
// own, the same as the program's configured version), its web site, and the
// two texts that carry a value of their own.
import { version } from "../../../package.json";
import { invoke } from "../../platform/bridge";

export const PRODUCT_NAME = "Vorpin";
export const APP_VERSION: string = version;
export const PRODUCT_SITE_URL = "https://vorpin.app/";
export const PRODUCT_SITE_HOST = new URL(PRODUCT_SITE_URL).host;

/** The version line: the text's first "{v}" holds the version. */
export const versionLine = (text: string, appVersion = APP_VERSION) => text.replace("{v}", appVersion);

/** The rights line: the text's first "{year}" holds the year, in local time. */
export const rightsLine = (text: string, now = new Date()) => text.replace("{year}", String(now.getFullYear()));

/**
 * Opens the product's site in the user's browser through the back end; where
 * that fails (a plain browser has no back end) the page opens it itself,
 * without handing over an opener or a referrer.
 */
export async function openProductSite(): Promise<void> {
  try {
    await invoke("open_url_in_browser", { url: PRODUCT_SITE_URL });
  } catch {
    try {
      window.open(PRODUCT_SITE_URL, "_blank", "noopener,noreferrer");
    } catch {
      // Nothing more to try; the link simply does nothing.
    }
  }
}
