/**
 * Konva name of a node inside a shape's own group that serves the editor
 * only (such as the path a curved text follows): never part of a picture.
 */
export const EDITING_AID_NAME = "editing-aid";
