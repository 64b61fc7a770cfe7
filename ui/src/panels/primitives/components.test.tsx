// @vitest-environment jsdom
import { act, useState, type ChangeEvent } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from "vitest";
import { Dialog, DialogContent, Input, SelectBox, confirmQuestion, showError } from "./index";
import { isKeyLayerOpen } from "./keyLayers";

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

let container: HTMLElement;
let root: Root;
beforeEach(() => {
  container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
});
afterEach(() => {
  act(() => root.unmount());
  document.body.innerHTML = "";
});

const render = (node: React.ReactNode) => act(() => root.render(node));
const press = (element: Element, type: "click" | "mousedown" = "click") =>
  act(() => {
    element.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true }));
  });
const key = (value: string) =>
  act(() => {
    document.dispatchEvent(new KeyboardEvent("keydown", { key: value, bubbles: true, cancelable: true }));
  });

describe("Dialog", () => {
  function renderDialog(onOpenChange: (open: boolean) => void, child = <DialogContent draggable={false}>inside</DialogContent>) {
    render(
      <Dialog open onOpenChange={onOpenChange}>
        {child}
      </Dialog>,
    );
  }

  it("closes on Escape and on the dimmed area, not on a click inside the box", () => {
    const onOpenChange = vi.fn();
    renderDialog(onOpenChange);
    press(document.querySelector('[role="dialog"] .p-6')!);
    expect(onOpenChange).not.toHaveBeenCalled();
    key("Escape");
    press(document.querySelector(".z-40")!);
    expect(onOpenChange.mock.calls).toEqual([[false], [false]]);
  });

  it("stays open on Escape and on the dimmed area when it is not dismissible", () => {
    const onOpenChange = vi.fn();
    render(
      <Dialog open onOpenChange={onOpenChange} dismissible={false}>
        <span id="plain">plain</span>
      </Dialog>,
    );
    key("Escape");
    press(document.querySelector(".z-40")!);
    expect(onOpenChange).not.toHaveBeenCalled();
    expect(document.getElementById("plain")).not.toBeNull();
  });

  it("draws nothing while closed and stops listening", () => {
    const onOpenChange = vi.fn();
    render(
      <Dialog open={false} onOpenChange={onOpenChange}>
        <DialogContent>inside</DialogContent>
      </Dialog>,
    );
    key("Escape");
    expect(document.body.textContent).not.toContain("inside");
    expect(onOpenChange).not.toHaveBeenCalled();
  });

  it("centres a child that is not a dialog box over the overlay", () => {
    renderDialog(() => {}, <span id="plain">plain</span>);
    const wrapper = document.getElementById("plain")!.parentElement!.parentElement!;
    expect(wrapper.className).toContain("fixed inset-0 z-50 flex items-center justify-center");
  });

  it("its close button calls onClose", () => {
    const onClose = vi.fn();
    renderDialog(() => {}, <DialogContent onClose={onClose}>x</DialogContent>);
    press([...document.querySelectorAll("button")].find((b) => b.textContent === "Close")!);
    expect(onClose).toHaveBeenCalledOnce();
  });
});

describe("number Input", () => {
  function Field({ start, onValue, ...limits }: { start: string; onValue: (v: string) => void; min?: number | string; max?: number | string; step?: number | string }) {
    const [value, setValue] = useState(start);
    const onChange = (event: ChangeEvent<HTMLInputElement>) => {
      setValue(event.target.value);
      onValue(event.target.value);
    };
    return <Input type="number" name="width" value={value} onChange={onChange} {...limits} />;
  }
  const upButton = () => document.querySelector('[aria-label="Step up"]')!;
  const downButton = () => document.querySelector('[aria-label="Step down"]')!;

  it("steps by its step and reports the new text as a change", () => {
    const onValue = vi.fn();
    render(<Field start="1.2" step="0.01" onValue={onValue} />);
    press(upButton());
    press(downButton());
    expect(onValue.mock.calls).toEqual([["1.21"], ["1.2"]]);
    expect(document.querySelector("input")!.value).toBe("1.2");
  });

  it("does not step past its bounds, and typing is not bounded", () => {
    const onValue = vi.fn();
    render(<Field start="30" min={0} max="30" onValue={onValue} />);
    press(upButton());
    expect(onValue).not.toHaveBeenCalled();
    expect(document.querySelector("input")!.hasAttribute("max")).toBe(false);
  });

  it("without onChange the buttons do nothing and the field is read-only", () => {
    render(<Input type="number" value="3" />);
    press(upButton());
    const input = document.querySelector("input")!;
    expect([input.value, input.readOnly]).toEqual(["3", true]);
  });

  it("gives its first width and height classes to the frame", () => {
    render(<Input type="number" className="w-24 h-8 text-right w-10" value="1" onChange={() => {}} />);
    const input = document.querySelector("input")!;
    expect(input.parentElement!.className).toMatch(/\bw-24\b.*\bh-8\b/);
    expect([...input.classList].filter((c) => /^[wh]-/.test(c))).toEqual([]);
  });
});

describe("SelectBox", () => {
  const fruit = ["Apple", "Banana", "Blueberry", "Cherry"].map((label) => ({ value: label.toLowerCase(), label }));
  const highlighted = () => [...document.querySelectorAll('[role="option"]')].findIndex((o) => o.className.includes("bg-gray-100"));

  function Picker({ onChange, placement, options = fruit, start = "" }: { onChange?: (v: string) => void; placement?: "top" | "bottom"; options?: typeof fruit; start?: string }) {
    const [value, setValue] = useState(start);
    return (
      <SelectBox
        options={options}
        value={value}
        placement={placement}
        onChange={(v) => {
          setValue(v);
          onChange?.(v);
        }}
      />
    );
  }

  it("shows the placeholder for a value no option holds", () => {
    render(<Picker start="kiwi" />);
    expect(document.querySelector("button")!.textContent).toBe("Select an option");
  });

  it("type-ahead, arrows and Enter choose; Escape closes", () => {
    vi.useFakeTimers();
    try {
      const onChange = vi.fn();
      render(<Picker onChange={onChange} />);
      press(document.querySelector("button")!);
      key("b");
      key("b");
      expect(highlighted()).toBe(2);
      act(() => vi.advanceTimersByTime(600));
      key("c");
      key("ArrowUp");
      key("Enter");
      expect(onChange).toHaveBeenCalledWith("blueberry");
      expect(document.querySelector('[role="listbox"]')).toBeNull();
      press(document.querySelector("button")!);
      key("Escape");
      expect(document.querySelector('[role="listbox"]')).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });

  it("Enter on a disabled option chooses nothing", () => {
    const onChange = vi.fn();
    render(<Picker onChange={onChange} options={[{ value: "a", label: "Apple", disabled: true } as (typeof fruit)[0]]} />);
    press(document.querySelector("button")!);
    key("ArrowDown");
    key("Enter");
    expect(onChange).not.toHaveBeenCalled();
  });

  it("opens its list in the body, above the field with placement top", () => {
    // jsdom lays nothing out: the field stands in the window's lower half, with room above it.
    const field = { left: 10, top: 500, bottom: 540, width: 200, height: 40, right: 210, x: 10, y: 500 };
    const place = vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockReturnValue({ ...field, toJSON: () => field });
    render(<Picker placement="top" />);
    press(document.querySelector("button")!);
    place.mockRestore();
    const list = document.querySelector<HTMLElement>('[role="listbox"]')!;
    expect(list.parentElement).toBe(document.body);
    expect([list.style.bottom !== "", list.style.top]).toEqual([true, ""]);
    press(document.querySelectorAll('[role="option"]')[3], "mousedown");
    expect(document.querySelector("button")!.textContent).toBe("Cherry");
  });
});

describe("keys of open lists and dialogs", () => {
  const options = [{ value: "a", label: "Apple" }, { value: "b", label: "Banana" }];
  const list = () => document.querySelector('[role="listbox"]');

  it("Escape closes a list open in a dialog, and only then the dialog; nothing holds the keys afterwards", () => {
    const onOpenChange = vi.fn();
    render(
      <Dialog open onOpenChange={onOpenChange}>
        <DialogContent draggable={false}>
          <SelectBox options={options} value="a" onChange={() => {}} />
        </DialogContent>
      </Dialog>,
    );
    press(document.querySelector('[aria-haspopup="listbox"]')!);
    key("Escape");
    expect([list(), onOpenChange.mock.calls]).toEqual([null, []]);
    expect(isKeyLayerOpen()).toBe(true);
    key("Escape");
    expect(onOpenChange.mock.calls).toEqual([[false]]);
    render(<Dialog open={false} onOpenChange={onOpenChange} />);
    expect(isKeyLayerOpen()).toBe(false);
  });

  it("a key that a control has handled reaches no open list or dialog", () => {
    const onOpenChange = vi.fn();
    render(
      <Dialog open onOpenChange={onOpenChange}>
        <DialogContent draggable={false}>
          <input onKeyDown={(event) => event.preventDefault()} />
        </DialogContent>
      </Dialog>,
    );
    act(() => {
      document.querySelector("input")!.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true }));
    });
    expect(onOpenChange).not.toHaveBeenCalled();
  });

  it("a dialog's own Escape action replaces closing, and a dialog that ignores Escape still takes the key", () => {
    const onEscape = vi.fn();
    const onOpenChange = vi.fn();
    render(<Dialog open onOpenChange={onOpenChange} onEscape={onEscape} />);
    const first = new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true });
    act(() => void document.dispatchEvent(first));
    expect([onEscape.mock.calls.length, onOpenChange.mock.calls.length, first.defaultPrevented]).toEqual([1, 0, true]);
    render(<Dialog open onOpenChange={onOpenChange} dismissible={false} />);
    const second = new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true });
    act(() => void document.dispatchEvent(second));
    expect([onOpenChange.mock.calls.length, second.defaultPrevented]).toEqual([0, true]);
  });
});

describe("message boxes", () => {
  // jsdom has neither media queries nor scrolling; the boxes use both. The
  // stand-in lists note each list a change listener is added to.
  const listened: object[] = [];
  let focus: MockInstance<HTMLElement["focus"]>;
  beforeEach(() => {
    window.matchMedia ??= ((query: string) => ({
      matches: false,
      media: query,
      addEventListener(this: object) {
        listened.push(this);
      },
      removeEventListener() {},
    })) as never;
    window.scrollTo = () => {};
    focus = vi.spyOn(HTMLElement.prototype, "focus");
  });
  afterEach(() => focus.mockRestore());

  // A closed box gives the focus back on a timer of its own: each test
  // waits for it, or it runs after this file's document is gone.
  async function focusGivenBack() {
    focus.mockClear();
    await vi.waitFor(() => expect(focus).toHaveBeenCalled());
  }

  it("showError shows markup in its message as characters", async () => {
    const closed = showError("Failed", "<b>x</b>");
    await vi.waitFor(() => expect(document.querySelector(".swal2-html-container")).not.toBeNull());
    const body = document.querySelector(".swal2-html-container")!;
    expect(body.textContent).toBe("<b>x</b>");
    expect(body.querySelector("b")).toBeNull();
    act(() => (document.querySelector(".swal2-confirm") as HTMLElement).click());
    await closed;
    await focusGivenBack();
  });

  it("boxes with an icon, however many, listen to one colour scheme list", async () => {
    listened.length = 0;
    for (const _ of [1, 2, 3]) {
      const closed = showError("Failed", "again");
      await vi.waitFor(() => expect(document.querySelector(".swal2-confirm")).not.toBeNull());
      act(() => (document.querySelector(".swal2-confirm") as HTMLElement).click());
      await closed;
      await focusGivenBack();
    }
    expect(listened.length).toBeGreaterThanOrEqual(3);
    expect(new Set(listened).size).toBe(1);
  });

  it("confirmQuestion is not confirmed by Cancel", async () => {
    const answer = confirmQuestion("Delete?", "This removes the layer");
    await vi.waitFor(() => expect(document.querySelector(".swal2-cancel")).not.toBeNull());
    (document.querySelector(".swal2-cancel") as HTMLElement).click();
    expect((await answer).isConfirmed).toBe(false);
    await focusGivenBack();
  });
});
