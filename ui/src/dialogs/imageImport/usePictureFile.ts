// The chosen file as a loaded picture with an object URL for showing it. The
// previous URL is revoked when a new file replaces it and on unmount.
import { useEffect, useState } from "react";

export interface LoadedPicture {
  image: HTMLImageElement;
  url: string;
}

/** The loaded picture of the file; null while it loads and when it does not decode. */
export function usePictureFile(file: File | null): LoadedPicture | null {
  const [picture, setPicture] = useState<LoadedPicture | null>(null);
  useEffect(() => {
    setPicture(null);
    if (!file) return;
    const url = URL.createObjectURL(file);
    const image = new Image();
    let current = true;
    image.onload = () => {
      if (current) setPicture({ image, url });
    };
    image.src = url;
    return () => {
      current = false;
      URL.revokeObjectURL(url);
    };
  }, [file]);
  return picture;
}
