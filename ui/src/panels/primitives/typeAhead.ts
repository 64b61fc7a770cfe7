// Type-ahead and arrow-key moves of a drop-down list.

export interface TypeAheadOption {
  label: string;
  disabled?: boolean;
}

/** The highlight after ArrowDown (+1) or ArrowUp (-1); -1 means none. Disabled options are not skipped. */
export function movedHighlight(highlight: number, count: number, direction: 1 | -1): number {
  if (count === 0) return -1;
  return (((highlight + direction) % count) + count) % count;
}

/** Index of the first enabled option, scanning all of them cyclically from `from`, whose label begins with `prefix`. */
function scanFrom(options: readonly TypeAheadOption[], from: number, prefix: string): number {
  const n = options.length;
  for (let i = 0; i < n; i++) {
    const index = (from + i) % n;
    const option = options[index];
    if (!option.disabled && option.label.toLowerCase().startsWith(prefix)) return index;
  }
  return -1;
}

/**
 * One type-ahead key: the buffer grows by the character; a buffer of one
 * character searches from the option after the highlight, a longer one from
 * the highlight itself; when a longer buffer matches nothing, its last
 * character alone is tried from the option after. Returns the highlight
 * (unchanged when nothing matched) and the new buffer.
 */
export function typeAhead(
  options: readonly TypeAheadOption[],
  buffer: string,
  key: string,
  highlight: number,
): { highlight: number; buffer: string } {
  const n = options.length;
  const next = buffer + key.toLowerCase();
  if (n === 0) return { highlight, buffer: next };
  const start = highlight >= 0 ? highlight : 0;
  const found = scanFrom(options, next.length === 1 ? (start + 1) % n : start, next);
  if (found >= 0) return { highlight: found, buffer: next };
  if (next.length > 1) {
    const last = next.slice(-1);
    const single = scanFrom(options, (start + 1) % n, last);
    if (single >= 0) return { highlight: single, buffer: last };
  }
  return { highlight, buffer: next };
}
