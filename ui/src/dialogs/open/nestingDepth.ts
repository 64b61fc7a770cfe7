// How deeply a design's JSON text nests its lists and objects, read from the
// text before it is parsed. The page's own readers and writers (the save's
// JSON.stringify first) walk a value by recursion, so a value nested tens of
// thousands deep would load and then make every save fail on the stack. A
// design nests a few levels: the stage, its layer, a record and a table's
// rows of cells.

/** The deepest nesting a design file or a stored label may have. */
export const MAX_DESIGN_NESTING = 64;

const QUOTE = 0x22;
const BACKSLASH = 0x5c;
const OPEN_LIST = 0x5b;
const CLOSE_LIST = 0x5d;
const OPEN_OBJECT = 0x7b;
const CLOSE_OBJECT = 0x7d;

/** Whether the JSON text nests lists and objects deeper than `limit`; brackets inside strings do not count. */
export function nestsDeeperThan(text: string, limit: number = MAX_DESIGN_NESTING): boolean {
  let depth = 0;
  let inString = false;
  for (let at = 0; at < text.length; at++) {
    const code = text.charCodeAt(at);
    if (inString) {
      if (code === BACKSLASH) at++;
      else if (code === QUOTE) inString = false;
    } else if (code === QUOTE) inString = true;
    else if (code === OPEN_LIST || code === OPEN_OBJECT) {
      if (++depth > limit) return true;
    } else if (code === CLOSE_LIST || code === CLOSE_OBJECT) depth--;
  }
  return false;
}
