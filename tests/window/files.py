"""The save and export dialogs as a WebDriver test meets them: the header's
buttons, the dialogs found by their titles, typed keys; the shell's native
save dialog answered with the keyboard; the label store read with the
program's own invoke tool and with sqlite3."""

import json
import os
import subprocess

from window.canvas import CanvasPage
from window.checks import Failure, check, wait_for
from window.keys import CONTROL, ENTER
from window.page import Page, literal
from window.webdriver import ELEMENT
from window.x11 import run, xdotool


def open_design(driver, shapes, width_mm=50, height_mm=30):
    """Starts a session on the program with a label of the size holding `shapes`."""
    driver.start()
    canvas = CanvasPage(driver)
    canvas.wait_ready()
    canvas.open_label(width_mm, height_mm)
    canvas.load(shapes)
    return canvas, FilesPage(driver)


def dialog(title):
    return f"//div[@role='dialog'][.//h3[normalize-space()={literal(title)}]]"


class FilesPage(Page):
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

    def type_name(self, title, text):
        """Types over the text of the one field of a name dialog (it has the focus on opening)."""
        field = self.wait_shown(f"{dialog(title)}//input[@type='text']", f"the field of {title}")
        wait_for(lambda: self.d.script("return document.activeElement === arguments[0]", {ELEMENT: field}),
                 10, f"the focus in the field of {title}")
        self.keys((CONTROL, "a"), text)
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

    def header_title(self):
        return self.text(self.title_button()).strip()

    def rename(self, name):
        """Renames the label with a click on the header's title and Enter in the name dialog."""
        self.pointer_click(self.title_button())
        self.wait_dialog("Rename Label")
        self.type_name("Rename Label", name)
        self.keys(ENTER)
        self.dialog_gone("Rename Label")
        wait_for(lambda: self.header_title().startswith(f"{name} ("), 10, "the new name in the header")


# --- the native save dialog ---------------------------------------------------

def native_dialog(title="Save File"):
    """The window id of the shell's file dialog once it shows."""
    def find():
        found = run("xdotool", "search", "--onlyvisible", "--name", f"^{title}$").split()
        return found[0] if found else None
    return wait_for(find, 20, f"the native dialog {title!r}")


def _native_dialog_gone():
    wait_for(lambda: not run("xdotool", "search", "--onlyvisible", "--name", "^Save File$").split(), 20,
             "the native dialog to close")


def answer_native_dialog(path=None):
    """Saves under `path` typed over the suggested name, or under the suggestion itself when
    `path` is None; the dialog then goes."""
    wid = native_dialog()
    xdotool("windowfocus", "--sync", wid)
    if path is not None:
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "5", path)
    xdotool("key", "Return")
    _native_dialog_gone()


def cancel_native_dialog():
    wid = native_dialog()
    xdotool("windowfocus", "--sync", wid)
    xdotool("key", "Escape")
    _native_dialog_gone()


# --- the label store ------------------------------------------------------------

class Store:
    """The sandboxed user's label store, read and written from outside the window."""

    def __init__(self, sandbox, invoke_tool):
        self.sandbox = sandbox
        self.tool = invoke_tool
        self.db = os.path.join(sandbox.dirs["data"], "Vorpin", "data.db")

    def invoke(self, command, args):
        """A command's answer through the program's invoke tool."""
        done = subprocess.run([self.tool, command, json.dumps(args)], env=self.sandbox.env(), capture_output=True,
                              text=True)
        check(done.returncode == 0, f"{command} {args}: {done.stdout}{done.stderr}")
        return json.loads(done.stdout)

    def list_labels(self):
        """The rows as list_labels answers them."""
        return self.invoke("list_labels", {"args": {"offset": 0, "limit": 50}})

    def sql(self, query):
        """The lines the sqlite3 shell prints for a statement."""
        return subprocess.run(["sqlite3", self.db, query], capture_output=True, text=True,
                              check=True).stdout.split("\n")[:-1]

    def rows(self):
        """Every row of the table, read with the sqlite3 shell, as dicts in id order."""
        out = subprocess.run(["sqlite3", "-readonly", "-json", self.db, "SELECT * FROM labels ORDER BY id"],
                             capture_output=True, text=True)
        check(out.returncode == 0, f"sqlite3 failed: {out.stderr}")
        return json.loads(out.stdout) if out.stdout.strip() else []
