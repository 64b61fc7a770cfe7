// A text field; of type "number" it carries up and down step buttons, bounded
// by min and max, which the field itself does not enforce on typing.
import { ChevronDown, ChevronUp } from "lucide-react";
import { forwardRef, type ChangeEvent, type InputHTMLAttributes } from "react";
import { splitSizeClasses, steppedValue } from "./numberStep";

export interface InputProps extends Omit<InputHTMLAttributes<HTMLInputElement>, "min" | "max" | "step"> {
  min?: number | string;
  max?: number | string;
  step?: number | string;
}

/** A change event as a typed value produces it, for a value the step buttons set. */
function steppedChangeEvent(value: string, name: string | undefined): ChangeEvent<HTMLInputElement> {
  const target = { value, name, type: "number" } as unknown as HTMLInputElement;
  return {
    target,
    currentTarget: target,
    type: "change",
    nativeEvent: new Event("input"),
    isDefaultPrevented: () => false,
    isPropagationStopped: () => false,
    preventDefault: () => {},
    stopPropagation: () => {},
    persist: () => {},
  } as unknown as ChangeEvent<HTMLInputElement>;
}

/** The value props for the three modes: controlled, initial value only (read-only unless asked), uncontrolled. */
function valueProps({ value, onChange, readOnly }: InputProps): InputHTMLAttributes<HTMLInputElement> {
  if (onChange) return { value: value ?? "", onChange, readOnly };
  if (value !== undefined) return { defaultValue: value, readOnly: readOnly ?? true };
  return { readOnly };
}

const focusRing = "focus:border-[#0a84ff] focus:ring-2 focus:ring-[#0a84ff] focus:outline-none";

export const Input = forwardRef<HTMLInputElement, InputProps>(function Input(props, ref) {
  const { className, type, onChange, value, min, max, step, readOnly: _readOnly, ...rest } = props;
  const modes = valueProps(props);

  if (type !== "number") {
    return (
      <input
        ref={ref}
        type={type}
        className={`h-10 w-full rounded-lg border border-gray-300 px-4 py-2 text-base placeholder:text-gray-400 disabled:cursor-not-allowed disabled:opacity-50 ${focusRing} ${className ?? ""}`}
        {...modes}
        {...rest}
      />
    );
  }

  const { width, height, rest: inputClasses } = splitSizeClasses(className);
  const press = (direction: 1 | -1) => {
    if (!onChange) return;
    const next = steppedValue({ value: value as string | number | undefined, step, min, max }, direction);
    if (next !== null) onChange(steppedChangeEvent(next, rest.name));
  };
  const stepButton = "flex flex-1 items-center justify-center text-gray-500 hover:bg-gray-100 disabled:cursor-not-allowed disabled:opacity-50";
  return (
    <div
      className={`flex overflow-hidden rounded-lg border border-gray-300 has-[:focus]:border-[#0a84ff] has-[:focus]:ring-2 has-[:focus]:ring-[#0a84ff] ${width ?? "w-full"} ${height ?? "h-10"}`}
    >
      <input
        ref={ref}
        type="number"
        className={`min-w-0 flex-1 border-0 p-2 outline-none [appearance:textfield] disabled:cursor-not-allowed disabled:opacity-50 [&::-webkit-inner-spin-button]:appearance-none [&::-webkit-outer-spin-button]:appearance-none ${inputClasses}`}
        {...modes}
        {...rest}
      />
      <div className="flex w-8 flex-col border-l border-gray-300">
        <button type="button" tabIndex={-1} aria-label="Step up" className={stepButton} disabled={rest.disabled} onClick={() => press(1)}>
          <ChevronUp size={16} />
        </button>
        <button
          type="button"
          tabIndex={-1}
          aria-label="Step down"
          className={`${stepButton} border-t border-gray-300`}
          disabled={rest.disabled}
          onClick={() => press(-1)}
        >
          <ChevronDown size={16} />
        </button>
      </div>
    </div>
  );
});
