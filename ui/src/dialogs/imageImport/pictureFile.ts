// The chosen file as a loaded picture with a URL for showing it, or why it
// cannot be one. The file's bytes are checked before the web view decodes
// them. A large picture is shown from a smaller copy: the page repaints the
// crop pane far more cheaply from it, while the processing reads the picture
// itself.
import { checkPicture, type PictureCheck } from "./pictureCheck";
import { pngRowsComplete } from "./pngPixelData";

export interface LoadedPicture {
  image: HTMLImageElement;
  /** What the crop pane shows: the picture itself, or its smaller copy. */
  url: string;
  /** Every object URL made for the picture, revoked when it is let go. */
  urls: string[];
}

/** Why a file gives no picture. */
export type PictureFailure = Exclude<PictureCheck, { ok: true }>;

/** The longest side of the copy that is shown; several times the pane's size. */
const SHOWN_MAX_SIDE = 1200;
/** The crop pane's ground, under the copy's transparent parts (a JPEG keeps no transparency, but is made fast). */
const PANE_GROUND = "#f9fafb";

/** A URL of the picture scaled down to SHOWN_MAX_SIDE, or null when it is no larger or cannot be made. */
function shownCopyUrl(image: HTMLImageElement): Promise<string | null> {
  const scale = SHOWN_MAX_SIDE / Math.max(image.naturalWidth, image.naturalHeight);
  if (!(scale < 1)) return Promise.resolve(null);
  const canvas = document.createElement("canvas");
  canvas.width = Math.max(1, Math.round(image.naturalWidth * scale));
  canvas.height = Math.max(1, Math.round(image.naturalHeight * scale));
  const context = canvas.getContext("2d");
  if (!context) return Promise.resolve(null);
  context.fillStyle = PANE_GROUND;
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.drawImage(image, 0, 0, canvas.width, canvas.height);
  return new Promise((resolve) => canvas.toBlob((blob) => resolve(blob ? URL.createObjectURL(blob) : null), "image/jpeg", 0.92));
}

// Settles once the image has loaded (true) or failed to (false).
const loaded = (image: HTMLImageElement) =>
  new Promise<boolean>((resolve) => {
    image.onload = () => resolve(true);
    image.onerror = () => resolve(false);
  });

/** The picture of a file, decoded only once its bytes passed the check. */
export async function loadPictureFile(file: File): Promise<LoadedPicture | PictureFailure> {
  let bytes: Uint8Array;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    console.error("Failed to read the picture file:", error);
    return { ok: false, reason: "damaged" };
  }
  const check = checkPicture(bytes);
  if (!check.ok) return check;
  // The web view would show a PNG whose data stops early as loaded, its missing rows blank.
  if (check.format === "png" && !(await pngRowsComplete(bytes))) return { ok: false, reason: "damaged" };
  const urls = [URL.createObjectURL(new Blob([bytes as BlobPart], { type: `image/${check.format}` }))];
  const image = new Image();
  const settled = loaded(image);
  image.src = urls[0];
  if (!(await settled) || image.naturalWidth === 0 || image.naturalHeight === 0) {
    URL.revokeObjectURL(urls[0]);
    return { ok: false, reason: "damaged" };
  }
  // Decoded away from the page's thread where the web view can, so that drawing it later is quick.
  await image.decode().catch(() => undefined);
  const shown = await shownCopyUrl(image);
  if (shown) urls.push(shown);
  return { image, url: shown ?? urls[0], urls };
}

/** Lets a picture go: its object URLs are revoked. */
export function releasePicture(picture: LoadedPicture): void {
  for (const url of picture.urls) URL.revokeObjectURL(url);
}
