"""The open dialog as a WebDriver test meets it: opened from the sidebar,
its label cards, paging, search, import and delete, over a label store
seeded and read back from outside (files.Store)."""

import json

from window.canvas import PX_PER_MM, CanvasPage
from window.checks import wait_for
from window.files import FilesPage, Store
from window.keys import CONTROL, ENTER
from window.page import literal
from window.webdriver import ELEMENT

DIALOG = "//div[@role='dialog'][.//h3[normalize-space()='Open Label']]"
CARD = f"{DIALOG}//div[@role='button']"
CONFIRM = "//div[@role='dialog'][.//h3[normalize-space()='Confirm Delete']]"
# The shape of a seeded label.
RECT = {"id": "box", "type": "rectangle", "x": 20, "y": 15, "width": 60, "height": 30, "fill": "#000000"}


def stage_text(width_mm, height_mm, shapes):
    size = {"width": width_mm * PX_PER_MM, "height": height_mm * PX_PER_MM}
    nodes = [{"className": "Rect", "attrs": shape} for shape in shapes]
    return json.dumps({"className": "Stage", "attrs": size,
                       "children": [{"className": "Layer", "attrs": {}, "children": nodes}]})


RECT = {"id": "box", "type": "rectangle", "x": 20, "y": 15, "width": 60, "height": 30, "fill": "#000000"}


class OpenDialogPage(FilesPage):
    """The open dialog over a label store (a files.Store) seeded and read from outside."""

    def __init__(self, driver, store):
        super().__init__(driver)
        self.store = store

    @classmethod
    def over_store(cls, driver, sandbox, invoke_binary):
        """The dialog's page once the program's canvas page is ready, over the sandbox's label store."""
        CanvasPage(driver).wait_ready()
        return cls(driver, Store(sandbox, invoke_binary))

    # --- the store ----------------------------------------------------------

    def seed(self, name, key, width=50, height=30, content=None):
        return self.store.invoke("save_label", {"args": {
            "name": name, "description": f"about {name}", "key": key, "width": width, "height": height,
            "shape_type": "rectangle", "margin": 0, "content": content or stage_text(width, height, [RECT]),
            "thumbnail": ""}})

    def listed(self, keyword, page, size):
        """The names the store lists on a page, and its total."""
        rows, total = self.store.invoke("list_labels", {"args": {"keyword": keyword, "offset": (page - 1) * size,
                                                          "limit": size}})
        return ["New Design"] + [row[1] for row in rows], total

    # --- the dialog -----------------------------------------------------------

    def wait_no_message_box(self):
        """A closed message box fades out over the page; a click waits until it is gone."""
        box = "//div[contains(@class,'swal2-container') and contains(@class,'swal2-center')]"
        wait_for(lambda: not self.elements(box), 10, "the message box to fade out")

    def open(self):
        self.wait_no_message_box()
        self.click_text("//button[@aria-label='Open']", "the sidebar's Open entry")
        self.wait_shown(DIALOG, "the open dialog")
        self.wait_loaded()

    def wait_loaded(self):
        wait_for(lambda: self.shown(f"{DIALOG}//*[normalize-space()='Loading...']") is None, 20, "the list")

    def close(self):
        self.wait_no_message_box()
        self.click_text(f"{DIALOG}//button[.//span[normalize-space()='Close']]", "the close button")
        wait_for(lambda: self.shown(DIALOG) is None, 10, "the open dialog to close")

    def card_names(self):
        """The captions of the label cards on the page, the new-design card first."""
        self.wait_loaded()
        return [self.d.script("const c = arguments[0].querySelector('div[title]');"
                              "return c ? c.title : arguments[0].innerText.trim()", {ELEMENT: card})
                for card in self.elements(CARD)]

    def footer(self):
        total = self.text(self.wait_shown(f"{DIALOG}//span[starts-with(normalize-space(),'Total:')]", "the total"))
        page = self.text(self.wait_shown(f"{DIALOG}//span[starts-with(normalize-space(),'Page ')]", "the page"))
        enabled = tuple(not self.prop(self.wait_shown(f"{DIALOG}//button[normalize-space()={literal(b)}]", b),
                                      "disabled") for b in ("Prev", "Next"))
        return total.strip(), page.strip(), enabled

    def wait_footer(self, expected, names=None):
        def shown():
            got = (self.footer(), self.card_names() if names is not None else None)
            return got if got == (expected, names) else None
        try:
            wait_for(shown, 20, f"the footer {expected} and the cards {names}")
        except Exception as failure:
            raise type(failure)(f"{failure}: {self.footer()}, {self.card_names()}") from None

    def page_button(self, text):
        self.click_text(f"{DIALOG}//button[normalize-space()={literal(text)}]", text)

    def choose_page_size(self, size):
        self.click(self.wait_shown(f"{DIALOG}//button[@aria-haspopup='listbox']", "the page size"))
        self.click_text(f"//ul[@role='listbox']/li[@role='option'][normalize-space()='{size}']", f"page size {size}")

    def search(self, text):
        """Types a search text and presses Enter."""
        field = self.wait_shown(f"{DIALOG}//input[@placeholder='Name or description']", "the search field")
        self.click(field)
        self.keys((CONTROL, "a"), text, ENTER)

    def card(self, name):
        caption = f".//div[@title={literal(name)}]" if name != "New Design" else ".//div[normalize-space()='New Design']"
        card = self.wait_shown(f"{CARD}[{caption}]", f"the card {name}")
        # Scrolled into view as a user would before pointing at it.
        self.d.script("arguments[0].scrollIntoView({block: 'center'})", {ELEMENT: card})
        return card

    def card_button(self, name, label):
        """Moves the pointer over a card and clicks one of its corner buttons."""
        card = self.card(name)
        self.actions([{"type": "pointerMove", "x": 0, "y": 0, "origin": {ELEMENT: card}}])
        self.release()
        self.click_text(f"{CARD}[.//div[@title={literal(name)}]]//button[@aria-label={literal(label)}]", label)

    def delete(self, name):
        self.card_button(name, "Delete")
        self.click_text(f"{CONFIRM}//button[normalize-space()='Delete']", "the confirmation's Delete")
        self.wait_toast("Label deleted successfully")
        wait_for(lambda: self.shown(CONFIRM) is None, 10, "the confirmation to close")

    def import_file(self, path):
        """Chooses a file in the dialog's file input, as the file chooser hands it over."""
        field = self.d.request("POST", "/element", {"using": "css selector", "value": "input[type=file][accept='.json']"})
        self.d.request("POST", f"/element/{field[ELEMENT]}/value", {"text": path})

    # --- the page ---------------------------------------------------------------

    def design(self):
        return self.d.script("""
            const st = window.vorpinEditor.designStore.getState();
            return {designId: window.designId ?? null, designKey: window.designKey ?? null,
                    labelName: window.labelName ?? null, labelWidth: window.labelWidth, labelHeight: window.labelHeight,
                    labelType: window.labelType, labelMargin: window.labelMargin, isNewDesign: window.isNewDesign,
                    unsaved: st.hasUnsavedChanges, shapes: st.shapes.map((s) => s.id), canvas: st.canvasSizePixels};""")
