"""The print dialog as a WebDriver test meets it: opened from the header,
its fields found by their labels, driven by clicks and typed keys."""

import base64
import os

from window.checks import check, wait_for
from window.page import Page, literal
from window.print_scheduler import whole_files

DIALOG = "//div[@role='dialog'][.//h3[normalize-space()='Print Label']]"
SUCCESS = "Print job sent successfully"


class PrintDialogPage(Page):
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
        return self.labelled_field(DIALOG, label)

    def type_into(self, label, text):
        """Types the new text over the text of the field under a label."""
        field = self.input(label)
        self.retype(field, text)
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

    def print_to(self, folder):
        """Clicks Print and returns the path of the job the capture listener of `folder` receives."""
        before = whole_files(folder)
        self.click(self.print_button())
        self.wait_toast(SUCCESS)
        new = wait_for(lambda: [name for name in whole_files(folder) if name not in before], 60, f"a job in {folder}")
        return os.path.join(folder, new[0])

    def cancel(self):
        self.click_text(f"{DIALOG}//button[normalize-space()='Cancel']", "Cancel")
        wait_for(lambda: not self.is_open(), 10, "the dialog to close")
