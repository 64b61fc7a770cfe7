// Loads an image shape's picture: the embedded picture when it loads, else
// once the stand-in block of the shape's size in its stroke colour.
import { useEffect, useRef, useState } from "react";
import { loadableImageSrc } from "../../model/kinds/image";

/**
 * The loaded picture for a source, undefined until it has loaded; a late load
 * of an old source is ignored. With `keepWhileLoading` the last picture stays
 * until the next one has loaded.
 */
export function useShapePicture(src: unknown, standIn: () => string, keepWhileLoading = false): HTMLImageElement | undefined {
  const [picture, setPicture] = useState<HTMLImageElement>();
  // The stand-in is made when the failure happens, from the shape as it is then.
  const standInRef = useRef(standIn);
  standInRef.current = standIn;

  useEffect(() => {
    let current = true;
    let failedOnce = false;
    const image = new window.Image();
    if (!keepWhileLoading) setPicture(undefined);
    image.onload = () => {
      if (current) setPicture(image);
    };
    image.onerror = () => {
      // A second failure (the stand-in itself) is left alone.
      if (!current || failedOnce) return;
      failedOnce = true;
      image.src = standInRef.current();
    };
    const loadable = loadableImageSrc(src);
    if (loadable !== null) {
      image.src = loadable;
    } else {
      // Anything but an embedded picture counts as a picture that failed to load.
      failedOnce = true;
      image.src = standInRef.current();
    }
    return () => {
      current = false;
    };
  }, [src, keepWhileLoading]);

  return picture;
}
