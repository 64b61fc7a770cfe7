// The slider rows and option buttons of the property sections. Each writes
// its props to every selected shape in one recorded update.
import { ChevronLeft, ChevronRight } from "lucide-react";
import type { ReactNode } from "react";
import type { ShapeProps } from "../../editor/model/shape";
import type { ShapeChange } from "../../editor/store/designStore";

export interface PanelControlsInput {
  selectedShapes: readonly string[];
  updateShapes: (changes: ShapeChange[]) => void;
}

export interface PanelControls {
  createSlider: (
    label: string,
    value: number,
    unit: string,
    min: number,
    max: number,
    step: number,
    buttonStep: number,
    makeProps: (value: number) => ShapeProps,
    clamp?: boolean,
  ) => ReactNode;
  createSelectButton: (content: ReactNode, title: string, active: boolean, makeProps: () => ShapeProps) => ReactNode;
}

/** The value a decrease (-1) or increase (+1) button writes; clamped to min..max unless asked not to. */
export function sliderButtonValue(
  value: number,
  direction: 1 | -1,
  { min, max, buttonStep, clamp }: { min: number; max: number; buttonStep: number; clamp: boolean },
): number {
  const next = value + direction * buttonStep;
  if (!clamp) return next;
  return direction > 0 ? Math.min(max, next) : Math.max(min, next);
}

export function panelControls({ selectedShapes, updateShapes }: PanelControlsInput): PanelControls {
  const write = (props: ShapeProps) => updateShapes(selectedShapes.map((id) => ({ id, props })));
  const arrow = "rounded p-1 text-gray-500 hover:bg-gray-100";

  return {
    createSlider: (label, value, unit, min, max, step, buttonStep, makeProps, clamp = true) => {
      const limits = { min, max, buttonStep, clamp };
      return (
        <div className="space-y-1">
          <div className="flex items-center justify-between">
            <span className="text-xs text-gray-500">{label}</span>
            <span className="text-xs text-gray-700">
              {value}
              {unit}
            </span>
          </div>
          <div className="flex items-center gap-1">
            <button type="button" className={arrow} title={`Decrease ${label}`} onClick={() => write(makeProps(sliderButtonValue(value, -1, limits)))}>
              <ChevronLeft size={16} />
            </button>
            <input
              type="range"
              className="flex-1"
              min={min}
              max={max}
              step={step}
              value={value}
              aria-label={label}
              onChange={(event) => write(makeProps(Number(event.target.value)))}
            />
            <button type="button" className={arrow} title={`Increase ${label}`} onClick={() => write(makeProps(sliderButtonValue(value, 1, limits)))}>
              <ChevronRight size={16} />
            </button>
          </div>
        </div>
      );
    },
    createSelectButton: (content, title, active, makeProps) => (
      <button
        type="button"
        title={title}
        onClick={() => write(makeProps())}
        className={`flex flex-1 items-center justify-center rounded border p-2 text-sm ${
          active ? "border-blue-500 bg-blue-50" : "border-gray-200 hover:bg-gray-100"
        }`}
      >
        {content}
      </button>
    ),
  };
}
