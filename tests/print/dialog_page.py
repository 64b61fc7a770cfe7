"""The print dialog as a WebDriver test meets it: found by its texts and
roles, driven by clicks and typed keys; the message boxes it shows."""

import base64
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shell"))

from harness import check, wait_for  # noqa: E402

ELEMENT = "element-6066-11e4-a52e-4f735466cecf"
CONTROL = "\ue009"
DIALOG = "//div[@role='dialog'][.//h3[normalize-space()='Print Label']]"


def literal(text):
    """An XPath string literal (the texts here hold no double quotes)."""
    return f'"{text}"'


class PrintDialogPage:
    def __init__(self, driver):
        self.d = driver

    def elements(self, xpath):
        found = self.d.request("POST", "/elements", {"using": "xpath", "value": xpath})
        return [e[ELEMENT] for e in found]

    def shown(self, xpath):
        """The first element of `xpath` that is displayed, or None."""
        for element in self.elements(xpath):
            try:
                if self.d.request("GET", f"/element/{element}/displayed"):
                    return element
            except Exception:  # noqa: BLE001 - the element went away meanwhile
                continue
        return None

    def wait_shown(self, xpath, what, timeout=20):
        return wait_for(lambda: self.shown(xpath), timeout, what)

    def click(self, element):
        self.d.request("POST", f"/element/{element}/click", {})

    def click_text(self, xpath, what):
        self.click(self.wait_shown(xpath, what))

    def prop(self, element, name):
        return self.d.request("GET", f"/element/{element}/property/{name}")

    def text(self, element):
        return self.d.script("return arguments[0].innerText", {ELEMENT: element})

    # --- the dialog -------------------------------------------------------

    def open(self):
        """Opens the dialog with the header's Print button (the printer icon), once no toast of
        an earlier print lies over the header."""
        wait_for(lambda: self.shown("//div[contains(@class,'swal2-toast')]") is None, 20, "the last toast to go")
        self.click(self.wait_shown("//header//button[@aria-label='Print']", "the header's Print button"))
        self.wait_shown(DIALOG, "the print dialog")

    def is_open(self):
        return self.shown(DIALOG) is not None

    def field_button(self, label):
        """The drop-down field under a label of the dialog."""
        return self.wait_shown(
            f"{DIALOG}//label[normalize-space()={literal(label)}]/following-sibling::*[1]"
            "/descendant-or-self::button[@aria-haspopup='listbox']", f"the {label} field")

    def field_text(self, label):
        return self.text(self.field_button(label)).strip()

    def choose(self, label, option):
        """Opens a drop-down field and clicks one of its choices."""
        self.click(self.field_button(label))
        self.click_text(f"//ul[@role='listbox']/li[@role='option'][normalize-space()={literal(option)}]",
                        f"the choice {option} of {label}")
        try:
            wait_for(lambda: self.field_text(label) == option, 10, f"{label} showing {option}")
        except Exception as failure:
            raise type(failure)(f"{failure} (it shows {self.field_text(label)!r})") from None

    def field_disabled(self, label):
        return bool(self.prop(self.field_button(label), "disabled"))

    def input(self, label):
        found = self.wait_shown(f"{DIALOG}//label[normalize-space()={literal(label)}]", f"the label {label}")
        return self.d.request("POST", "/element", {"using": "css selector",
                                                   "value": "#" + self.prop(found, "htmlFor")})[ELEMENT]

    def type_into(self, label, text):
        """Selects the field's text with Ctrl+A and types the new text over it."""
        field = self.input(label)
        self.click(field)
        keys = [{"type": "keyDown", "value": CONTROL}, {"type": "keyDown", "value": "a"},
                {"type": "keyUp", "value": "a"}, {"type": "keyUp", "value": CONTROL}]
        for key in text:
            keys += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        self.d.request("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": keys}]})
        self.d.request("DELETE", "/actions")
        try:
            wait_for(lambda: self.prop(field, "value") == text, 10, f"{label} holding {text}")
        except Exception as failure:
            raise type(failure)(f"{failure} (it holds {self.prop(field, 'value')!r})") from None

    def rotate_switch(self):
        return self.wait_shown(f"{DIALOG}//button[@role='switch'][@aria-labelledby]", "the quarter-turn switch")

    def set_rotate(self, on):
        switch = self.rotate_switch()
        if (self.prop(switch, "ariaChecked") == "true") != on:
            self.click(switch)
        wait_for(lambda: (self.prop(self.rotate_switch(), "ariaChecked") == "true") == on, 10, "the switch")

    def print_button(self):
        return self.wait_shown(f"{DIALOG}//button[normalize-space()='Print']", "the Print button")

    def preview(self, size):
        """The preview picture's PNG bytes once it is drawn at `size` (width, height)."""
        def drawn():
            img = self.shown(f"{DIALOG}//img[@data-testid='print-preview']")
            if img is None or (self.prop(img, "naturalWidth"), self.prop(img, "naturalHeight")) != size:
                return None
            return self.prop(img, "src")
        url = wait_for(drawn, 20, f"a {size[0]} x {size[1]} preview")
        check(url.startswith("data:image/png;base64,"), f"the preview is {url[:40]}")
        return base64.b64decode(url.split(",", 1)[1])

    def cancel(self):
        self.click_text(f"{DIALOG}//button[normalize-space()='Cancel']", "Cancel")
        wait_for(lambda: not self.is_open(), 10, "the dialog to close")

    # --- message boxes ----------------------------------------------------

    def wait_toast(self, text):
        self.wait_shown(f"//div[contains(@class,'swal2-toast')]//*[normalize-space()={literal(text)}]", f"the toast {text}")

    def error_box(self):
        """(title, message) of the error box once it shows; closes it with OK."""
        popup = "//div[contains(@class,'swal2-popup') and contains(@class,'swal2-icon-error')]"
        title = self.text(self.wait_shown(f"{popup}//h2", "the error box"))
        message = self.text(self.wait_shown(f"{popup}//*[@id='swal2-html-container']", "the error text"))
        self.click_text(f"{popup}//button[normalize-space()='OK']", "OK")
        wait_for(lambda: self.shown(popup) is None, 10, "the error box to close")
        return title.strip(), message.strip()
