// Colour texts of the colour picker: the swatches, the accepted hexadecimal
// forms, and the red, green and blue channels of a colour.

/** The 80 swatches, row by row. */
export const colorSwatches: readonly string[] = [
  "#000000", "#434343", "#666666", "#999999", "#b7b7b7", "#cccccc", "#d9d9d9", "#efefef", "#f3f3f3", "#ffffff",
  "#980000", "#ff0000", "#ff9900", "#ffff00", "#00ff00", "#00ffff", "#4a86e8", "#0000ff", "#9900ff", "#ff00ff",
  "#e6b8af", "#f4cccc", "#fce5cd", "#fff2cc", "#d9ead3", "#d0e0e3", "#c9daf8", "#cfe2f3", "#d9d2e9", "#ead1dc",
  "#dd7e6b", "#ea9999", "#f9cb9c", "#ffe599", "#b6d7a8", "#a2c4c9", "#a4c2f4", "#9fc5e8", "#b4a7d6", "#d06666",
  "#cc4125", "#e06666", "#f6b26b", "#ffd966", "#93c47d", "#76a5af", "#6d9eeb", "#6fa8dc", "#8e7cc3", "#c27ba0",
  "#a61c00", "#cc0000", "#e69138", "#f1c232", "#6aa84f", "#45818e", "#3c78d8", "#3d85c6", "#674ea7", "#a64d79",
  "#85200c", "#990000", "#b45f06", "#bf9000", "#38761d", "#134f5c", "#1155cc", "#0b5394", "#351c75", "#741b47",
  "#5b0f00", "#660000", "#783f04", "#7f6000", "#274e13", "#0c343d", "#1c4587", "#073763", "#20124d", "#4c1130",
];

export type Channel = "r" | "g" | "b";
export type Channels = Record<Channel, number>;

/** True for "#" and exactly three or six hexadecimal digits, either case. */
export const isHexColor = (text: string) => /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.test(text);

/** The hexadecimal field's text for a colour: empty for none and for "transparent". */
export const entryTextOf = (value: string | undefined) => (!value || value === "transparent" ? "" : value);

/** The channels of a colour text; a three-digit form counts each digit twice, anything unreadable as 0. */
export function channelsOf(text: string): Channels {
  const digits = text.replace(/^#/, "");
  const full = digits.length === 3 ? [...digits].map((digit) => digit + digit).join("") : digits;
  const channel = (index: number) => {
    const value = parseInt(full.slice(index * 2, index * 2 + 2), 16);
    return Number.isFinite(value) ? value : 0;
  };
  return { r: channel(0), g: channel(1), b: channel(2) };
}

/** A channel entry as a whole number held to 0..255; its leading integer, unreadable as 0. */
export function readChannel(entry: string): number {
  const value = parseInt(entry, 10);
  return Number.isFinite(value) ? Math.min(255, Math.max(0, value)) : 0;
}

/** The colour after one channel changed, the others read from the entry text (0 each when it is empty). */
export function withChannel(entryText: string, channel: Channel, entry: string): string {
  const channels = entryText === "" ? { r: 0, g: 0, b: 0 } : channelsOf(entryText);
  channels[channel] = readChannel(entry);
  const hex = (value: number) => value.toString(16).padStart(2, "0");
  return `#${hex(channels.r)}${hex(channels.g)}${hex(channels.b)}`;
}
