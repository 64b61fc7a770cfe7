import { describe, expect, it } from "vitest";
import type { Shape } from "../../model/shape";
import { drawnShape } from "../drawnShape";
import { imageCrop, imageGroupAttrs, imageGroundAttrs, imagePictureAttrs } from "./imageNode";
import { solidBlockImage } from "./solidBlockImage";
import { tintChannels, tintPixelRatio } from "./tint";

const image = (fields: Record<string, unknown> = {}) =>
  drawnShape({ id: "img", type: "image", x: 40, y: 30, width: 80, height: 60, ...fields } as Shape);

describe("image nodes", () => {
  it("puts the group's pivot at the centre and the ground over the whole box", () => {
    expect(imageGroupAttrs(image())).toMatchObject({ id: "img", x: 40, y: 30, width: 80, height: 60, offsetX: 40, offsetY: 30, draggable: true });
    expect(imageGroundAttrs(image({ fill: "#00ff00" }))).toEqual({ x: 0, y: 0, width: 80, height: 60, fill: "#00ff00" });
  });

  it.each([
    [false, false, 1, 1],
    [true, false, -1, 1],
    [false, true, 1, -1],
  ])("flips h=%s v=%s mirror about the centre without moving the box", (horizontalFlip, verticalFlip, scaleX, scaleY) => {
    expect(imagePictureAttrs(image({ horizontalFlip, verticalFlip }))).toMatchObject({
      x: 40,
      y: 30,
      offsetX: 40,
      offsetY: 30,
      width: 80,
      height: 60,
      scaleX,
      scaleY,
    });
  });

  it("crops by edge coordinates in the picture's pixels only when cropping is on", () => {
    const fields = { cropLeft: 10, cropTop: 5, cropRight: 90, cropBottom: 45 };
    expect(imageCrop(image(fields))).toBeUndefined();
    expect(imageCrop(image({ ...fields, hasCrop: true }))).toEqual({ x: 10, y: 5, width: 80, height: 40 });
  });

  it("is not draggable as the background or when locked", () => {
    expect(imageGroupAttrs(image(), true).draggable).toBe(false);
    expect(imageGroupAttrs(image({ locked: true })).draggable).toBe(false);
  });
});

describe("tintChannels", () => {
  it.each([
    ["#000000", null],
    ["#ff0000", { red: 255, green: 0, blue: 0 }],
    ["#000", { red: 0, green: 0, blue: 0 }],
    ["#1a2", { red: 0x11, green: 0xaa, blue: 0x22 }],
    ["#336699cc", { red: 0x33, green: 0x66, blue: 0x99 }],
    ["#ff00", null],
    ["transparent", null],
    ["#zzzzzz", null],
    [undefined, null],
  ])("%s gives %j", (stroke, channels) => {
    expect(tintChannels(stroke)).toEqual(channels);
  });

  it("caches at the picture's own resolution", () => {
    expect(tintPixelRatio(400, 100, 80, 60)).toBe(5);
    expect(tintPixelRatio(0, 0, 80, 60)).toBe(1);
  });
});

describe("solidBlockImage", () => {
  it("is an SVG data URL of the shape's size filled with its stroke", () => {
    const url = solidBlockImage({ width: 80, height: 60, stroke: "#ff0000" });
    expect(url.startsWith("data:image/svg+xml;charset=utf-8,")).toBe(true);
    const markup = decodeURIComponent(url.slice("data:image/svg+xml;charset=utf-8,".length));
    expect(markup).toBe('<svg xmlns="http://www.w3.org/2000/svg" width="80" height="60"><rect width="100%" height="100%" fill="#ff0000"/></svg>');
  });

  it("keeps a stroke text from ending the markup", () => {
    const markup = decodeURIComponent(solidBlockImage({ width: 1, height: 1, stroke: '"/><script>x</script>' }).split(",")[1]);
    expect(markup).not.toContain("<script>");
    expect(markup).toContain('fill="&quot;/&gt;&lt;script&gt;x&lt;/script&gt;"');
  });
});
