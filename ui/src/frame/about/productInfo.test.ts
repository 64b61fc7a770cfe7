// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import packageJson from "../../../package.json";
import { APP_VERSION, PRODUCT_SITE_HOST, PRODUCT_SITE_URL, openProductSite, rightsLine, versionLine } from "./productInfo";

describe("about texts", () => {
  it("fill only the first placeholder of their own", () => {
    expect(APP_VERSION).toBe(packageJson.version);
    expect(versionLine("Version {v}")).toBe(`Version ${APP_VERSION}`);
    expect(versionLine("{v} / {v} {year}", "1.3.0")).toBe("1.3.0 / {v} {year}");
    expect(rightsLine("© {year} Kembu {year} {v}", new Date(2031, 0, 1, 0, 30))).toBe("© 2031 Kembu {year} {v}");
  });

  it("name the site by the host of its secure root address", () => {
    expect(PRODUCT_SITE_URL).toMatch(/^https:\/\/[^/]+\/$/);
    expect(PRODUCT_SITE_URL).toBe(`https://${PRODUCT_SITE_HOST}/`);
  });
});

describe("openProductSite", () => {
  afterEach(() => vi.restoreAllMocks());

  it("outside the shell opens the site itself without opener or referrer", async () => {
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    await openProductSite();
    expect(open).toHaveBeenCalledWith(PRODUCT_SITE_URL, "_blank", "noopener,noreferrer");
  });

  it("does not report a failure of that either", async () => {
    vi.spyOn(window, "open").mockImplementation(() => {
      throw new Error("blocked");
    });
    await expect(openProductSite()).resolves.toBeUndefined();
  });
});
