// The lines of a laid-out text, as Konva's Text lays them out (no
// ellipsis), found in time that grows with the text rather than with its
// square. Konva's own search for the part of a paragraph that fits a line
// splits and joins the whole rest of the paragraph at each of its steps, so
// a text of some thousands of characters in a narrow box held the page for
// seconds. Here a paragraph is split into characters once, and a line's
// length is found by doubling from one character and then halving: for
// widths that grow with the characters taken (as measured text does) it is
// the length Konva's search finds, and the lines are Konva's.

/** A line as Konva's Text keeps it. */
export interface TextLine {
  text: string;
  width: number;
  lastInParagraph: boolean;
}

export interface LineLayoutSettings {
  /** The box width less the padding, when the box has a width. */
  maxWidth: number;
  fixedWidth: boolean;
  /** The box height less the padding, when the box has a height. */
  maxHeight: number;
  fixedHeight: boolean;
  lineHeightPx: number;
  wrap: string;
  justify: boolean;
}

const isBlank = (character: string) => character.trim() === "";

/**
 * The lines of the text and the width of the widest (as Konva reckons it),
 * with `measure` giving a text's width and `characters` splitting a paragraph
 * into the characters a line is cut between.
 */
export function layOutTextLines(
  text: string,
  settings: LineLayoutSettings,
  measure: (text: string) => number,
  characters: (paragraph: string) => string[],
): { lines: TextLine[]; textWidth: number } {
  const { maxWidth, fixedWidth, maxHeight, fixedHeight, lineHeightPx, wrap } = settings;
  const shouldWrap = wrap !== "none";
  const wrapAtWord = wrap !== "char" && shouldWrap;
  const lines: TextLine[] = [];
  let textWidth = 0;
  let height = 0;
  const addLine = (line: string) => {
    const shown = settings.justify ? line.trim() : line;
    lines.push({ text: shown, width: measure(shown), lastInParagraph: false });
  };
  // Past the box's height with one more line: Konva takes no more lines.
  const full = () => fixedHeight && height + lineHeightPx > maxHeight;

  for (const paragraph of text.split("\n")) {
    const paragraphWidth = measure(paragraph);
    if (fixedWidth && paragraphWidth > maxWidth) {
      const chars = characters(paragraph);
      const joined = (from: number, count: number) => chars.slice(from, from + count).join("");
      let start = 0;
      let first = true;
      while (start < chars.length) {
        if (!first) {
          while (start < chars.length && isBlank(chars[start])) start++;
          if (start >= chars.length) break;
        }
        const rest = chars.length - start;
        // The most characters that fit: doubling, then halving between the last that fit and the first that did not.
        let fits = 0;
        let fitsWidth = 0;
        let tried = 1;
        while (tried <= rest) {
          const width = measure(joined(start, tried));
          if (width > maxWidth) break;
          fits = tried;
          fitsWidth = width;
          tried *= 2;
        }
        let low = fits + 1;
        let high = Math.min(tried, rest + 1);
        while (low < high) {
          const middle = (low + high) >>> 1;
          const width = measure(joined(start, middle));
          if (width <= maxWidth) {
            fits = middle;
            fitsWidth = width;
            low = middle + 1;
          } else high = middle;
        }
        // The rest of a paragraph that fits is its last line, as it stands.
        if (!first && fits === rest) {
          addLine(joined(start, rest));
          height += lineHeightPx;
          textWidth = Math.max(textWidth, fitsWidth);
          break;
        }
        if (fits === 0) break;
        let taken = fits;
        let takenWidth = fitsWidth;
        if (wrapAtWord) {
          const next = chars[start + fits];
          let wrapAt: number;
          if ((next === " " || next === "-") && fitsWidth <= maxWidth) wrapAt = fits;
          else {
            const part = chars.slice(start, start + fits);
            wrapAt = Math.max(part.lastIndexOf(" "), part.lastIndexOf("-")) + 1;
          }
          if (wrapAt > 0) {
            taken = wrapAt;
            takenWidth = measure(joined(start, taken));
          }
        }
        addLine(joined(start, taken).trimEnd());
        textWidth = Math.max(textWidth, takenWidth);
        height += lineHeightPx;
        if (!shouldWrap || full()) break;
        start += taken;
        first = false;
      }
    } else {
      addLine(paragraph);
      height += lineHeightPx;
      textWidth = Math.max(textWidth, paragraphWidth);
    }
    if (lines.length > 0) lines[lines.length - 1].lastInParagraph = true;
    if (full()) break;
  }
  return { lines, textWidth };
}
