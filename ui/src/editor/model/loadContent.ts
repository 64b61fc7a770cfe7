// The one reader of stored, exported or handed-over design content. It turns
// a stage tree, an exported design file, a bare list of records or the old
// `designContent` form into shape records completed from their kind's
// defaults. It never fails: problems are logged and drop what they concern.
import { v4 as uuidv4 } from "uuid";
import { fieldRuleOf, readNumber } from "./fieldRule";
import { shapeDefaults } from "./kinds";
import { copyOfDefault, settleListFields } from "./loadedLists";
import { isShapeType, type Shape } from "./shape";

// Ids of canvas furniture that older saves may have written into the layer.
const furnitureIds = ["canvas-background", "canvas-border"];

type Members = Record<string, unknown>;

const isRecord = (value: unknown): value is Members =>
  value !== null && typeof value === "object" && !Array.isArray(value);

// The shape nodes of a stage tree: the nodes with an id of every layer, in layer order.
function stageNodes(stage: Members): unknown[] {
  const layers = (stage.children as unknown[]).filter((child) => isRecord(child) && child.className === "Layer");
  return layers.flatMap((layer) => {
    const nodes = (layer as Members).children;
    if (!Array.isArray(nodes)) return [];
    return nodes.filter((node) => {
      if (!isRecord(node) || !isRecord(node.attrs)) return false;
      const id = node.attrs.id;
      return id !== undefined && id !== null && id !== "" && !furnitureIds.includes(id as string);
    });
  });
}

// Builds one complete record from an element, or undefined (with a console line) when it cannot.
function convertElement(element: unknown, index: number): Shape | undefined {
  if (!isRecord(element)) {
    console.warn(`loadContent: Skipping invalid shape at index ${index}:`, element);
    return undefined;
  }
  try {
    const source = isRecord(element.attrs) ? element.attrs : element;
    const type = source.type === undefined || source.type === null || source.type === "" ? "rectangle" : source.type;
    if (!isShapeType(type)) {
      console.warn(`loadContent: Unknown shape type at index ${index}:`, type);
      return undefined;
    }
    // The stored members keep their order; a refused value leaves the default
    // in its place, and defaults fill the fields the record lacks. The record
    // gets its own copy of each default it takes, and only of those.
    const defaults = shapeDefaults(type) as Members;
    const rule = fieldRuleOf(type);
    const record: Members = {};
    for (const [field, value] of Object.entries(source)) {
      // Assigning a member named __proto__ would replace the record's prototype.
      if (field === "__proto__") continue;
      const verdict = rule(field, value);
      if (verdict.accepted) record[field] = verdict.value;
      else if (Object.hasOwn(defaults, field)) record[field] = copyOfDefault(defaults[field]);
    }
    for (const [field, value] of Object.entries(defaults)) {
      if (!Object.hasOwn(record, field)) record[field] = copyOfDefault(value);
    }
    settleListFields(record, source, defaults);
    record.type = type;
    if (typeof record.id !== "string" || record.id === "") record.id = uuidv4();
    if (typeof record.name !== "string" || record.name === "") record.name = record.id;
    return record as Shape;
  } catch (error) {
    console.error(`loadContent: Error processing shape at index ${index}:`, error, element);
    return undefined;
  }
}

/** The records a parsed design holds, before any is converted. */
export interface ContentRecords {
  list: unknown[];
  /** Content of `version` 1 or more (or one that reads as no number) is taken as stored, without defaults. */
  asStored: boolean;
}

/**
 * The records of a stage tree, an exported design file, a bare list or the
 * old `designContent` form, found without converting any: a caller can
 * weigh how many there are before the work starts.
 */
export function contentRecords(content: unknown): ContentRecords {
  const none = { list: [], asStored: false };
  try {
    if (!content) {
      console.warn("loadContent: No content data provided");
      return none;
    }
    if (typeof content !== "object") {
      console.error("loadContent: Invalid content format, expected array or object with designContent/children:", content);
      return none;
    }
    const members = content as Members;
    const version = members.version ? readNumber(members.version) : 0;

    let list: unknown = Array.isArray(content) ? content : (members.designContent ?? []);
    if (Array.isArray(list) && list.length === 0 && Array.isArray(members.children)) {
      console.warn("loadContent: Attempting to extract shapes from Konva stage structure");
      if (members.attrs !== undefined && members.attrs !== null) {
        console.warn("loadContent: Processing Konva stage JSON format");
        list = stageNodes(members);
      } else {
        list = members.children;
      }
    }
    if (!Array.isArray(list)) {
      console.error("loadContent: Invalid content format, expected array or object with designContent/children:", content);
      return none;
    }
    return { list, asStored: version === undefined || version >= 1 };
  } catch (error) {
    console.error("loadContent: Error processing content:", error, content);
    return none;
  }
}

/** Shape records completed from their kind's defaults; records taken as stored are returned as they are. */
export function convertRecords({ list, asStored }: ContentRecords): Shape[] {
  if (asStored) return list as Shape[];
  const shapes: Shape[] = [];
  list.forEach((element, index) => {
    const shape = convertElement(element, index);
    if (shape) shapes.push(shape);
  });
  return shapes;
}

/**
 * The shape records of a parsed design. Content with a top-level `version`
 * of 1 or more (or one that reads as no number) is returned as stored,
 * without defaults; callers check the records again before loading them.
 */
export function loadContent(content: unknown): Shape[] {
  return convertRecords(contentRecords(content));
}
