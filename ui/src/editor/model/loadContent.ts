// The one reader of stored, exported or handed-over design content. It turns
// a stage tree, an exported design file, a bare list of records or the old
// `designContent` form into shape records completed from their kind's
// defaults. It never fails: problems are logged and drop what they concern,
// and the records it had to change are counted, so that a caller can tell
// the user.
import { v4 as uuidv4 } from "uuid";
import { cutToTextLimit, isWithinLoadBound, readNumber, takenNumber, TEXT_LENGTH_LIMIT } from "./fieldRule";
import { shapeDefaults, shapeKindOf, untypedRecordKind } from "./kinds";
import { copyOfDefault, settleListFields } from "./loadedLists";
import { isShapeType, type Shape } from "./shape";

// Ids of canvas furniture that older saves may have written into the layer.
const furnitureIds = ["canvas-background", "canvas-border"];

type Members = Record<string, unknown>;

const isRecord = (value: unknown): value is Members =>
  value !== null && typeof value === "object" && !Array.isArray(value);

const isFurniture = (node: unknown) =>
  isRecord(node) && isRecord(node.attrs) && furnitureIds.includes(node.attrs.id as string);

// The shape nodes of a stage tree: the nodes with an id of every layer, in layer order; and how
// many other nodes its layers held, furniture aside (a group, a node without an id).
function stageNodes(stage: Members): { nodes: unknown[]; skipped: number } {
  const layers = (stage.children as unknown[]).filter((child) => isRecord(child) && child.className === "Layer");
  let skipped = 0;
  const nodes = layers.flatMap((layer) => {
    const children = (layer as Members).children;
    if (!Array.isArray(children)) return [];
    return children.filter((node) => {
      const taken = isRecord(node) && isRecord(node.attrs) && node.attrs.id !== undefined && node.attrs.id !== null && node.attrs.id !== "";
      if (taken && !isFurniture(node)) return true;
      if (!isFurniture(node)) skipped++;
      return false;
    });
  });
  return { nodes, skipped };
}

/** One converted record, and whether anything the element stated had to give way. */
interface ConvertedElement {
  shape: Shape;
  /**
   * The element named no kind (it became a rectangle), or a value of it was
   * refused, raised to the smallest box or past its bound, and the record
   * holds something else in its place.
   */
  changed: boolean;
}

// What converting a record of one kind needs, looked up once per kind rather than once per record:
// a design holds thousands of records of a few kinds.
// The kind's rule (see fieldRuleOf) is applied here in line: it is the same for every record, and a verdict
// made for each of their fields would cost as much as the rest of the work.
interface KindPlan {
  defaults: Members;
  defaultEntries: readonly [string, unknown][];
  // Fields that the rule always refuses (a line's height) are the kind's own and change nothing the user set.
  alwaysRefused: readonly string[];
}

const kindPlans = new Map<string, KindPlan>();

function kindPlan(type: Shape["type"]): KindPlan {
  let plan = kindPlans.get(type);
  if (plan === undefined) {
    const defaults = shapeDefaults(type) as Members;
    plan = {
      defaults,
      defaultEntries: Object.entries(defaults),
      alwaysRefused: shapeKindOf(type)?.refusedFields ?? [],
    };
    kindPlans.set(type, plan);
  }
  return plan;
}

// Builds one complete record from an element, or undefined (with a console line) when it cannot.
function convertElement(element: unknown, index: number): ConvertedElement | undefined {
  if (!isRecord(element)) {
    console.warn(`loadContent: Skipping invalid shape at index ${index}:`, element);
    return undefined;
  }
  try {
    const source = isRecord(element.attrs) ? element.attrs : element;
    const untyped = source.type === undefined || source.type === null || source.type === "";
    const type = untyped ? untypedRecordKind : source.type;
    if (!isShapeType(type)) {
      console.warn(`loadContent: Unknown shape type at index ${index}:`, type);
      return undefined;
    }
    // The stored members keep their order; a refused value leaves the default
    // in its place, and defaults fill the fields the record lacks. The record
    // gets its own copy of each default it takes, and only of those.
    const { defaults, defaultEntries, alwaysRefused } = kindPlan(type);
    const record: Members = {};
    let changed = untyped;
    for (const field in source) {
      // Assigning a member named __proto__ would replace the record's prototype.
      if (field === "__proto__" || !Object.hasOwn(source, field)) continue;
      let value = source[field];
      // A text past the limit is kept up to it.
      if (field === "text" && typeof value === "string" && value.length > TEXT_LENGTH_LIMIT) {
        value = cutToTextLimit(value);
        changed = true;
      }
      if (!alwaysRefused.includes(field)) {
        if (typeof defaults[field] !== "number") {
          record[field] = value;
          continue;
        }
        const number = takenNumber(field, value);
        if (number !== undefined && isWithinLoadBound(field, number)) {
          record[field] = number;
          // A box side below the smallest is raised: what the file said is not what loads.
          if (number !== readNumber(value)) changed = true;
          continue;
        }
        changed = true;
      }
      if (Object.hasOwn(defaults, field)) record[field] = copyOfDefault(defaults[field]);
    }
    for (const [field, value] of defaultEntries) {
      if (!Object.hasOwn(record, field)) record[field] = copyOfDefault(value);
    }
    if (settleListFields(record, source, defaults)) changed = true;
    record.type = type;
    if (typeof record.id !== "string" || record.id === "") record.id = uuidv4();
    if (typeof record.name !== "string" || record.name === "") record.name = record.id;
    return { shape: record as Shape, changed };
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
  /** Nodes of a stage's layers that are no shape records (no id, no attrs): left out of the list. */
  skipped: number;
}

/**
 * The records of a stage tree, an exported design file, a bare list or the
 * old `designContent` form, found without converting any: a caller can
 * weigh how many there are before the work starts.
 */
export function contentRecords(content: unknown): ContentRecords {
  const none = { list: [], asStored: false, skipped: 0 };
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
    let skipped = 0;
    if (Array.isArray(list) && list.length === 0 && Array.isArray(members.children)) {
      console.warn("loadContent: Attempting to extract shapes from Konva stage structure");
      if (members.attrs !== undefined && members.attrs !== null) {
        console.warn("loadContent: Processing Konva stage JSON format");
        ({ nodes: list, skipped } = stageNodes(members));
      } else {
        list = members.children;
      }
    }
    if (!Array.isArray(list)) {
      console.error("loadContent: Invalid content format, expected array or object with designContent/children:", content);
      return none;
    }
    return { list, asStored: version === undefined || version >= 1, skipped };
  } catch (error) {
    console.error("loadContent: Error processing content:", error, content);
    return none;
  }
}

/** The converted records of a content, with the number that differ from what it stated. */
export interface ConvertedRecords {
  shapes: Shape[];
  /** Records kept, but with a value put in place of one the content held, or made a rectangle for want of a kind. */
  changed: number;
}

// Records taken as stored, but for a text past the limit, which is cut there.
function storedRecords(list: unknown[]): ConvertedRecords {
  let changed = 0;
  const shapes = list.map((element) => {
    const text = isRecord(element) ? element.text : undefined;
    if (typeof text !== "string" || text.length <= TEXT_LENGTH_LIMIT) return element as Shape;
    changed++;
    return { ...(element as Shape), text: cutToTextLimit(text) };
  });
  return { shapes, changed };
}

/**
 * Shape records completed from their kind's defaults; records taken as
 * stored are returned as they are, a text past the limit cut there.
 */
export function convertRecords({ list, asStored }: ContentRecords): ConvertedRecords {
  if (asStored) return storedRecords(list);
  const shapes: Shape[] = [];
  let changed = 0;
  list.forEach((element, index) => {
    const converted = convertElement(element, index);
    if (!converted) return;
    shapes.push(converted.shape);
    if (converted.changed) changed++;
  });
  return { shapes, changed };
}

/**
 * The shape records of a parsed design. Content with a top-level `version`
 * of 1 or more (or one that reads as no number) is returned as stored
 * (but for a text past the limit), without defaults; callers check the
 * records again before loading them.
 */
export function loadContent(content: unknown): Shape[] {
  return convertRecords(contentRecords(content)).shapes;
}
