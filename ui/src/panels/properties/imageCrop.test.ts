import { describe, expect, it } from "vitest";
import type { Shape } from "../../editor/model/shape";
import { cropMoveFields, cropToggleFields, outsideCropPolygon } from "./imageCrop";

// An image 200 x 100 px from a 1000 x 500 picture, cropped to 100..600 by 0..500.
const image = (fields: Partial<Shape> = {}) =>
  ({ id: "i", type: "image", x: 0, y: 0, width: 200, height: 100, originalWidth: 1000, originalHeight: 500, cropLeft: 100, cropTop: 0, cropRight: 600, cropBottom: 500, ...fields }) as Shape;

describe("image crop", () => {
  it("keeps the picture's scale when cropping is turned on and off", () => {
    const on = cropToggleFields(image(), true);
    expect(on).toEqual({ hasCrop: true, width: 100, height: 100 });
    expect(cropToggleFields(image(on), false)).toEqual({ hasCrop: false, width: 200, height: 100 });
  });

  it.each<[string, "left" | "top" | "right" | "bottom", number, Record<string, number>]>([
    ["left inside", "left", 350, { cropLeft: 350, width: 100 }],
    ["right back to the full width", "right", 1000, { cropRight: 1000, width: 360 }],
    ["bottom", "bottom", 250, { cropBottom: 250, height: 50 }],
  ])("moves the %s handle", (_name, handle, value, fields) => {
    expect(cropMoveFields(image(), handle, value)).toEqual(fields);
  });

  it("keeps one source pixel when the left handle passes the right edge", () => {
    expect(cropMoveFields(image({ width: 5000 }), "left", 900)).toEqual({ cropLeft: 599, width: 10 });
  });

  it("writes nothing when the box would fall below its smallest size", () => {
    expect(cropMoveFields(image(), "left", 900)).toBeNull();
  });

  it("darkens the part outside the crop rectangle", () => {
    expect(outsideCropPolygon(image())).toBe("polygon(0% 0%, 0% 100%, 10% 100%, 10% 0%, 60% 0%, 60% 100%, 10% 100%, 10% 100%, 100% 100%, 100% 0%)");
  });
});
