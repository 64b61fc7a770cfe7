// The page's layers, kept by rule: the frame above the dialogs and panels,
// those above the editor, the editor's canvas above its shapes, both above
// the stores, and the model at the bottom. A folder may import from the
// layers below it only; a shared piece moves down to the layer that owns it.
import tsParser from "@typescript-eslint/parser";

// An import of the named folder (or of a file in it), at any depth of "../".
const folder = (path) => `(^|/)${path}(/|$)`;

const frame = [folder("frame"), "the frame sits above everything else"];
const dialogs = [folder("dialogs"), "the dialogs sit beside the panels, above the editor"];
const panels = [folder("panels"), "the panels sit beside the dialogs, above the editor"];
const canvas = [folder("canvas"), "the canvas sits above the shapes, the stores and the model"];
const shapes = [folder("shapes"), "the shapes sit above the stores and the model"];
const store = [folder("store"), "the stores sit above the model"];
const editor = [folder("editor"), "the editor sits above this"];
// What the dialogs take from the panels: their primitives only.
const panelsButPrimitives = ["(^|/)panels/(?!primitives(/|$))", "the dialogs share only the panels' primitives"];
const properties = [folder("properties"), "the primitives know no document"];

// The libraries of views and stores, each with any file inside it
// (`react/jsx-runtime`, `konva/lib/Core`).
const viewsAndStores = ["react", "react-dom", "konva", "react-konva", "zustand"].map((name) => [
  `^${name}(/|$)`,
  "the model holds no views and no stores",
]);

// The import rule of a zone: none of the banned folders, nor a library of
// views or stores where the zone must stay free of them. Case counts: a
// folder is not a module of the same name capitalised (`konva/lib/Canvas`).
function zone(files, banned, { noViews = false } = {}) {
  const patterns = [...banned, ...(noViews ? viewsAndStores : [])].map(([regex, message]) => ({ regex, message, caseSensitive: true }));
  return { files, rules: { "no-restricted-imports": ["error", { patterns }] } };
}

export default [
  {
    files: ["src/**/*.{ts,tsx}"],
    languageOptions: {
      parser: tsParser,
      ecmaVersion: "latest",
      sourceType: "module",
      parserOptions: { ecmaFeatures: { jsx: true } },
    },
  },
  // A later zone replaces an earlier one for its files, so each lists all it bans.
  zone(["src/dialogs/**"], [frame, panelsButPrimitives]),
  zone(["src/panels/**"], [frame, dialogs]),
  zone(["src/panels/primitives/**"], [frame, dialogs, editor, properties]),
  zone(["src/editor/canvas/**"], [frame, dialogs, panels]),
  zone(["src/editor/shapes/**"], [frame, dialogs, panels, canvas]),
  zone(["src/editor/store/**"], [frame, dialogs, panels, canvas, shapes]),
  zone(["src/editor/model/**"], [frame, dialogs, panels, canvas, shapes, store], { noViews: true }),
  // Konva's members beyond its public interface (named with a leading "_")
  // are reached through shapes/konvaInternals.ts only, which checks the
  // release they belong to.
  {
    files: ["src/editor/**"],
    ignores: ["src/editor/shapes/konvaInternals.ts", "**/*.test.ts", "**/*.test.tsx"],
    rules: {
      "no-restricted-syntax": [
        "error",
        { selector: "MemberExpression[property.name=/^_/]", message: "Konva's internals are reached through shapes/konvaInternals.ts" },
      ],
    },
  },
  // The model reaches the window, storage and the document only through the
  // platform's page globals (its tests set them up directly).
  {
    files: ["src/editor/model/**"],
    ignores: ["**/*.test.ts"],
    rules: {
      "no-restricted-globals": [
        "error",
        ...["globalThis", "window", "document", "localStorage", "sessionStorage"].map((name) => ({
          name,
          message: "the model reaches page globals through platform/pageGlobals",
        })),
      ],
    },
  },
  // The model is plain TypeScript: a .tsx file there is refused whatever it holds.
  {
    files: ["src/editor/model/**/*.tsx"],
    rules: {
      "no-restricted-syntax": ["error", { selector: "Program", message: "the model holds no views: no .tsx files in editor/model" }],
    },
  },
  zone(["src/i18n/**", "src/platform/**"], [frame, dialogs, panels, editor]),
];
