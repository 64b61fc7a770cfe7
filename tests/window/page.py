"""A page of the program as a WebDriver test meets it: elements found by
XPath (by their texts, roles and labels), clicked and typed into as a user
does, through WebDriver's native input; the message boxes the page shows."""

from window.checks import Failure, check, wait_for
from window.keys import BACKSPACE, CONTROL
from window.pictures import screenshot
from window.webdriver import ELEMENT


def literal(text):
    """An XPath string literal of any text."""
    if '"' not in text:
        return f'"{text}"'
    if "'" not in text:
        return f"'{text}'"
    return "concat(" + ", '\"', ".join(f'"{part}"' for part in text.split('"')) + ")"


def _is_xpath(target):
    return target.startswith(("/", "("))


class Page:
    def __init__(self, driver):
        self.d = driver

    def js(self, source, *args):
        return self.d.script(source, *args)

    # --- elements -----------------------------------------------------------

    def elements(self, xpath):
        found = self.d.request("POST", "/elements", {"using": "xpath", "value": xpath})
        return [e[ELEMENT] for e in found]

    def count(self, xpath):
        return len(self.elements(xpath))

    def find(self, xpath, timeout=10):
        """The first element the XPath finds, waiting until there is one."""
        return wait_for(lambda: next(iter(self.elements(xpath)), None), timeout, f"an element at {xpath}")

    def shown(self, xpath):
        """The first element of `xpath` that is displayed, or None."""
        for element in self.elements(xpath):
            try:
                if self.d.request("GET", f"/element/{element}/displayed"):
                    return element
            except Failure:  # the element went away meanwhile
                continue
        return None

    def wait_shown(self, xpath, what, timeout=20):
        return wait_for(lambda: self.shown(xpath), timeout, what)

    def labelled_field(self, scope, label):
        """The field that a shown <label> with the text names (its `for`), inside the XPath `scope`."""
        found = self.wait_shown(f"{scope}//label[normalize-space()={literal(label)}]", f"the label {label}")
        return self.d.request("POST", "/element", {"using": "css selector",
                                                   "value": "#" + self.prop(found, "htmlFor")})[ELEMENT]

    def prop(self, element, name):
        return self.d.request("GET", f"/element/{element}/property/{name}")

    def text(self, element):
        return self.d.script("return arguments[0].innerText", {ELEMENT: element})

    def rect(self, target):
        """The box of an element (or of the first one an XPath finds) in viewport px."""
        element = self.find(target) if _is_xpath(target) else target
        return self.d.request("GET", f"/element/{element}/rect")

    # --- input ----------------------------------------------------------------

    def click(self, target):
        """Clicks an element, or the first element an XPath finds once there is one, as the user's pointer does."""
        if not _is_xpath(target):
            self.d.request("POST", f"/element/{target}/click", {})
            return
        try:
            self.d.request("POST", f"/element/{self.find(target)}/click", {})
        except Failure as failure:
            raise Failure(f"clicking {target}: {failure}") from None

    def click_text(self, xpath, what):
        """Clicks the first displayed element of the XPath, once there is one."""
        self.click(self.wait_shown(xpath, what))

    def pointer_click(self, element):
        """A click of the pointer on the element's centre, through the Actions API."""
        self.actions([{"type": "pointerMove", "x": 0, "y": 0, "origin": {ELEMENT: element}},
                      {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}])
        self.release()

    def actions(self, pointer, keys=None):
        """Runs native input: tick lists of pointer actions and (parallel) key actions."""
        sources = [{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": pointer}]
        if keys is not None:
            sources.append({"type": "key", "id": "keyboard", "actions": keys})
        self.d.request("POST", "/actions", {"actions": sources})

    def release(self):
        self.d.request("DELETE", "/actions")

    def keys(self, *strokes):
        """Presses keys in turn: a text key by key (a character or a key code of
        window.keys each), a tuple as one chord (the modifiers first)."""
        actions = []
        for stroke in strokes:
            if isinstance(stroke, tuple):
                actions += [{"type": "keyDown", "value": k} for k in stroke]
                actions += [{"type": "keyUp", "value": k} for k in reversed(stroke)]
            else:
                for key in stroke:
                    actions += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        self.d.request("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]})
        self.release()

    def retype(self, target, text):
        """Clicks a field (an element or an XPath), selects its whole text with
        Ctrl+A and types the text in its place; an empty text deletes it."""
        self.click(target)
        self.keys((CONTROL, "a"), text or BACKSPACE)

    def settle(self, timeout=120):
        """Returns once the fonts are in and two frames have passed, so pending layout and text fits have run, and
        then, on a canvas page whose editor tells it (whenCanvasDrawn), once the canvas has drawn what is pending:
        every record's node in place, drawn as it stands, and the hit graph a press is matched against with it."""
        self.d.request("POST", "/timeouts", {"script": timeout * 1000})
        failed = self.d.request("POST", "/execute/async", {"script": """
            const done = arguments[arguments.length - 1];
            const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
            const drawn = () => window.vorpinEditor?.whenCanvasDrawn?.();
            document.fonts.ready.then(frame).then(frame).then(drawn).then(() => done(null), (e) => done(String(e)));""",
                                                  "args": []}, timeout=timeout + 30)
        check(failed is None, f"the page did not settle: {failed}")

    def screenshot(self, path=None):
        """The view as a Picture; the PNG is kept at `path` when given."""
        return screenshot(self.d, path)

    # --- message boxes --------------------------------------------------------

    def wait_toast(self, text):
        self.wait_shown(f"//div[contains(@class,'swal2-toast')]//*[normalize-space()={literal(text)}]", f"the toast {text}")

    def error_box(self):
        """(title, message) of the error box once it shows; closes it with OK."""
        return self.message_box("error")

    def warning_box(self):
        """(title, message) of the warning box once it shows; closes it with OK."""
        return self.message_box("warning")

    def message_box(self, icon):
        popup = f"//div[contains(@class,'swal2-popup') and contains(@class,'swal2-icon-{icon}')]"
        title = self.text(self.wait_shown(f"{popup}//h2", "the error box"))
        message = self.text(self.wait_shown(f"{popup}//*[@id='swal2-html-container']", "the error text"))
        self.click_text(f"{popup}//button[normalize-space()='OK']", "OK")
        wait_for(lambda: self.shown(popup) is None, 10, f"the {icon} box to close")
        return title.strip(), message.strip()

