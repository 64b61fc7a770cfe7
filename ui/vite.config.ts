import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { resolve } from "node:path";

const SHARED_CHUNKS: [string, RegExp][] = [
  ["konva", /node_modules\/(konva|react-konva|react-reconciler|its-fine)\//],
  ["vendor", /node_modules\/(react|react-dom|scheduler)\//],
  ["stores", /node_modules\/(zustand|uuid)\/|\/src\/editor\/store\/|\/src\/platform\/bridge\.ts$/],
];

// The build output is embedded into the executable; file names follow the
// assets/js and assets/css layout the asset table is keyed by.
export default defineConfig({
  plugins: [react(), tailwindcss()],
  base: "/",
  resolve: {
    // The message-box library's default build writes its styles into a
    // <style> element at run time, which the pages' policy refuses; its
    // plain build leaves them to the style sheet (imported by the alerts).
    alias: [{ find: /^sweetalert2$/, replacement: "sweetalert2/dist/sweetalert2.esm.js" }],
  },
  server: { port: 5173, strictPort: true },
  build: {
    outDir: resolve(import.meta.dirname, "../dist"),
    emptyOutDir: true,
    assetsInlineLimit: 0,
    // The page is read from the program's own memory, never downloaded:
    // a large chunk costs no transfer, so only a runaway one is reported.
    chunkSizeWarningLimit: 2048,
    rollupOptions: {
      input: {
        index: resolve(import.meta.dirname, "index.html"),
        splashscreen: resolve(import.meta.dirname, "splashscreen.html"),
      },
      output: {
        // Three shared chunks the page preloads: the UI framework, the canvas
        // library with its binding, and the stores with the id generator and
        // the shell's script interface.
        codeSplitting: {
          groups: SHARED_CHUNKS.map(([name, pattern]) => ({ name, test: pattern })),
        },
        entryFileNames: "assets/js/[name]-[hash].js",
        chunkFileNames: "assets/js/[name]-[hash].js",
        assetFileNames: (info) =>
          (info.names?.[0] ?? "").endsWith(".css")
            ? "assets/css/[name]-[hash][extname]"
            : "assets/[name]-[hash][extname]",
      },
    },
  },
  test: {
    include: ["src/**/*.test.ts", "src/**/*.test.tsx", "tests/**/*.test.ts"],
    environment: "node",
    // The page runs Konva's browser build; its node build wants a native canvas package.
    alias: [{ find: /^konva$/, replacement: "konva/lib/index.js" }],
    // The suite runs beside the window and printing tests on a busy machine:
    // a test that is only slow must not fail for it.
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
