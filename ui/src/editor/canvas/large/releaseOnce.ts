/** A hold's release that acts on its first call only, so a hold let go twice is not counted off twice. */
export function releaseOnce(release: () => void): () => void {
  let released = false;
  return () => {
    if (released) return;
    released = true;
    release();
  };
}
