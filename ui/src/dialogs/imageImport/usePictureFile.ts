// The chosen file as a loaded picture with a URL for showing it. A large
// picture is shown from a smaller copy: the page repaints the crop pane far
// more cheaply from it, while the processing reads the picture itself. The
// URLs are revoked when a new file replaces the picture and on unmount.
import { useEffect, useState } from "react";

export interface LoadedPicture {
  image: HTMLImageElement;
  /** What the crop pane shows: the picture itself, or its smaller copy. */
  url: string;
}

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

/** The loaded picture of the file; null while it loads and when it does not decode. */
export function usePictureFile(file: File | null): LoadedPicture | null {
  // The picture is kept with its file: until the effect below has run for a newly chosen file, the
  // last file's picture must not count as the new one's (Confirm would add it).
  const [loaded, setLoaded] = useState<{ file: File; picture: LoadedPicture } | null>(null);
  useEffect(() => {
    setLoaded(null);
    if (!file) return;
    const urls = [URL.createObjectURL(file)];
    const image = new Image();
    let current = true;
    image.onload = async () => {
      // Decoded away from the page's thread where the web view can, so that drawing it later is quick.
      await image.decode().catch(() => undefined);
      const shown = current ? await shownCopyUrl(image) : null;
      if (shown) urls.push(shown);
      if (current) setLoaded({ file, picture: { image, url: shown ?? urls[0] } });
      else if (shown) URL.revokeObjectURL(shown);
    };
    image.src = urls[0];
    return () => {
      current = false;
      for (const url of urls) URL.revokeObjectURL(url);
    };
  }, [file]);
  return loaded !== null && loaded.file === file ? loaded.picture : null;
}
