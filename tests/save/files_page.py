"""The save and export dialogs as a WebDriver test meets them: the header's
buttons, the dialogs found by their titles, typed keys; the shell's native
save dialog answered with the keyboard; the label store read with the
program's own invoke tool and with sqlite3."""

import importlib.util
import json
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "shell"))
sys.path.insert(0, os.path.join(here, "..", "print"))

from dialog_page import ELEMENT as ELEMENT_KEY, PrintDialogPage  # noqa: E402
from harness import Failure, check, run, wait_for  # noqa: E402

CONTROL = "\ue009"
ENTER = "\ue007"
ESCAPE = "\ue00c"


def _canvas_page_class():
    """CanvasPage of tests/canvas/page.py, loaded under a name of its own (tests/frame has a page module too)."""
    spec = importlib.util.spec_from_file_location("canvas_page", os.path.join(here, "..", "canvas", "page.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.CanvasPage


CanvasPage = _canvas_page_class()


def open_design(driver, shapes, width_mm=50, height_mm=30):
    """Starts a session on the program with a label of the size holding `shapes`."""
    driver.start()
    canvas = CanvasPage(driver)
    canvas.wait_ready()
    canvas.open_label(width_mm, height_mm)
    canvas.load(shapes)
    return canvas, FilesPage(driver)


def literal(text):
    """An XPath string literal of a text with no quotes of one of the two kinds."""
    return f"'{text}'" if '"' in text else f'"{text}"'


def dialog(title):
    return f"//div[@role='dialog'][.//h3[normalize-space()={literal(title)}]]"


class FilesPage(PrintDialogPage):
    """The generic finding and clicking of the print dialog's page, for the file dialogs."""

    def wait_toast(self, text):
        self.wait_shown(f"//div[contains(@class,'swal2-toast')]//*[normalize-space()={literal(text)}]", f"the toast {text}")

    def header_button(self, label):
        return self.wait_shown(f"//header//button[@aria-label={literal(label)}]", f"the header's {label} button")

    def wait_dialog(self, title):
        return self.wait_shown(dialog(title), f"the dialog {title}")

    def dialog_gone(self, title):
        wait_for(lambda: self.shown(dialog(title)) is None, 10, f"the dialog {title} to close")

    def is_shown(self, title):
        return self.shown(dialog(title)) is not None

    def button(self, title, text):
        return self.wait_shown(f"{dialog(title)}//button[normalize-space()={literal(text)}]", f"{text} in {title}")

    def keys(self, *keys):
        """Presses keys in turn; a tuple is a chord (the modifiers first)."""
        actions = []
        for key in keys:
            chord = key if isinstance(key, tuple) else (key,)
            actions += [{"type": "keyDown", "value": k} for k in chord]
            actions += [{"type": "keyUp", "value": k} for k in reversed(chord)]
        self.d.request("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]})
        self.d.request("DELETE", "/actions")

    def type_name(self, title, text):
        """Types over the text of the one field of a name dialog (it has the focus on opening)."""
        field = self.wait_shown(f"{dialog(title)}//input[@type='text']", f"the field of {title}")
        wait_for(lambda: self.d.script("return document.activeElement === arguments[0]", {ELEMENT_KEY: field}),
                 10, f"the focus in the field of {title}")
        self.keys((CONTROL, "a"), *text)
        wait_for(lambda: self.prop(field, "value") == text, 10, f"the field holding {text!r}")
        return field

    def field_value(self, title):
        return self.prop(self.wait_shown(f"{dialog(title)}//input[@type='text']", f"the field of {title}"), "value")

    def globals(self):
        return self.d.script("return {designId: window.designId, designKey: window.designKey, labelName: window.labelName,"
                             " isNewDesign: window.isNewDesign,"
                             " unsaved: window.vorpinEditor.designStore.getState().hasUnsavedChanges}")

    def title_button(self):
        # WebKit's driver counts the title's truncating box as not displayed; it is there and takes clicks.
        return wait_for(lambda: (self.elements("//header//button[@title='Click to rename']") or [None])[0], 20,
                        "the header's title")

    def click_ending_program(self, element):
        """A click after which the program quits: its window may go before the driver answers the click."""
        try:
            self.click(element)
        except Failure as failure:
            if "no such window" not in str(failure) and "unknown error" not in str(failure):
                raise

    def press(self, element):
        """A click of the pointer on the element's centre, through the Actions API."""
        origin = {ELEMENT_KEY: element}
        self.d.request("POST", "/actions", {"actions": [{"type": "pointer", "id": "mouse", "parameters": {
            "pointerType": "mouse"}, "actions": [{"type": "pointerMove", "x": 0, "y": 0, "origin": origin},
                                                 {"type": "pointerDown", "button": 0},
                                                 {"type": "pointerUp", "button": 0}]}]})
        self.d.request("DELETE", "/actions")

    def header_title(self):
        return self.text(self.title_button()).strip()

    def rename(self, name):
        """Renames the label with a click on the header's title and Enter in the name dialog."""
        self.press(self.title_button())
        self.wait_dialog("Rename Label")
        self.type_name("Rename Label", name)
        self.keys(ENTER)
        self.dialog_gone("Rename Label")
        wait_for(lambda: self.header_title().startswith(f"{name} ("), 10, "the new name in the header")


# --- the native save dialog ---------------------------------------------------

def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, capture_output=True)


def native_dialog(title="Save File"):
    """The window id of the shell's file dialog once it shows."""
    def find():
        found = run("xdotool", "search", "--onlyvisible", "--name", f"^{title}$").split()
        return found[0] if found else None
    return wait_for(find, 20, f"the native dialog {title!r}")


def answer_native_dialog(path=None):
    """Saves under `path` typed over the suggested name, or under the suggestion itself when
    `path` is None; the dialog then goes."""
    wid = native_dialog()
    xdotool("windowfocus", "--sync", wid)
    if path is not None:
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "5", path)
    xdotool("key", "Return")
    wait_for(lambda: not run("xdotool", "search", "--onlyvisible", "--name", "^Save File$").split(), 20,
             "the native dialog to close")


def cancel_native_dialog():
    wid = native_dialog()
    xdotool("windowfocus", "--sync", wid)
    xdotool("key", "Escape")
    wait_for(lambda: not run("xdotool", "search", "--onlyvisible", "--name", "^Save File$").split(), 20,
             "the native dialog to close")


# --- the label store ------------------------------------------------------------

class Store:
    def __init__(self, sandbox, invoke_tool):
        self.sandbox = sandbox
        self.tool = invoke_tool
        self.db = os.path.join(sandbox.dirs["data"], "Vorpin", "data.db")

    def list_labels(self):
        """The rows as list_labels answers them."""
        out = subprocess.run([self.tool, "list_labels", json.dumps({"args": {"offset": 0, "limit": 50}})],
                             env=self.sandbox.env(), capture_output=True, text=True)
        check(out.returncode == 0, f"list_labels failed: {out.stdout}{out.stderr}")
        return json.loads(out.stdout)

    def rows(self):
        """Every row of the table, read with the sqlite3 shell, as dicts in id order."""
        out = subprocess.run(["sqlite3", "-readonly", "-json", self.db, "SELECT * FROM labels ORDER BY id"],
                             capture_output=True, text=True)
        check(out.returncode == 0, f"sqlite3 failed: {out.stderr}")
        return json.loads(out.stdout) if out.stdout.strip() else []
