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

// The canvas's rooms (folders of editor/canvas/) and those each may reach
// into, as each room's header says; the stage in canvas/ itself puts them
// together, and no room reaches back into it.
const canvasRooms = {
  large: ["handles", "pointer"],
  handles: ["large", "output"],
  pointer: ["handles", "large"],
  furniture: ["pointer"],
  view: [],
  output: ["large", "pointer"],
};
const theStage = ["^\\.\\.(/(index|CanvasStage|useTextRefit|saveShortcut))?$", "the stage puts the canvas's rooms together; none reaches back into it"];
function roomsBarredFrom(room) {
  return Object.keys(canvasRooms)
    .filter((other) => other !== room && !canvasRooms[room].includes(other))
    .map((other) => [`^\\.\\./${other}(/|$)`, `the canvas's ${room}/ does not reach into ${other}/ (see the rooms' headers)`]);
}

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
  ...Object.keys(canvasRooms).map((room) =>
    zone([`src/editor/canvas/${room}/**`], [frame, dialogs, panels, theStage, ...roomsBarredFrom(room)]),
  ),
  zone(["src/editor/shapes/**"], [frame, dialogs, panels, canvas]),
  zone(["src/editor/store/**"], [frame, dialogs, panels, canvas, shapes]),
  zone(["src/editor/model/**"], [frame, dialogs, panels, canvas, shapes, store], { noViews: true }),
  // Konva's members beyond its public interface (named with a leading "_"),
  // its canvas classes and the replacing of a layer's own draws are reached
  // through shapes/konvaInternals.ts only, which checks the release they
  // belong to.
  {
    files: ["src/editor/**"],
    ignores: ["src/editor/shapes/konvaInternals.ts", "**/*.test.ts", "**/*.test.tsx"],
    rules: {
      "no-restricted-syntax": [
        "error",
        { selector: "MemberExpression[property.name=/^_/]", message: "Konva's internals are reached through shapes/konvaInternals.ts" },
        {
          selector: "ImportDeclaration[source.value='konva/lib/Canvas']",
          message: "Konva's canvas classes are reached through shapes/konvaInternals.ts",
        },
        {
          selector: "AssignmentExpression > MemberExpression.left[property.name=/^(drawScene|drawHit|getIntersection)$/]",
          message: "a layer's own draws are replaced through shapes/konvaInternals.ts (replaceLayerMember)",
        },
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
