"""The editor window as its user meets it: controls found by their
accessible label, tooltip or text, its header's title, and its message
boxes read and closed with the keyboard."""

from window.canvas import CanvasPage
from window.checks import check, wait_for
from window.keys import ENTER

# The page's languages by code and by their name in the language picker, in the picker's order.
LANGUAGES = [("en-US", "English"), ("zh-CN", "简体中文"), ("fr-FR", "Français"), ("zh-TW", "繁體中文"),
             ("es-ES", "Español"), ("ja-JP", "日本語"), ("ko-KR", "한국어"), ("de-DE", "Deutsch"),
             ("pt-PT", "Português"), ("vi-VN", "Tiếng Việt"), ("th-TH", "ภาษาไทย"), ("ms-MY", "Bahasa Melayu"),
             ("hi-IN", "हिन्दी"), ("id-ID", "Bahasa Indonesia")]


class Editor(CanvasPage):
    def labelled(self, label):
        """The control whose accessible label, tooltip or text is `label`."""
        return self.find(f'//*[@aria-label="{label}" or @title="{label}" or normalize-space(text())="{label}"]')

    def press(self, *labels):
        """Clicks the controls with these labels in turn."""
        for label in labels:
            self.click(self.labelled(label))

    def press_in_dialog(self, *labels):
        for label in labels:
            self.click(self.find(f'//*[@role="dialog"]//*[@aria-label="{label}" or normalize-space(text())="{label}"]'))

    def choose_language(self, current_name, code, name):
        """Chooses a language in the sidebar's picker as a user does; returns once the page speaks it."""
        self.press(current_name)
        self.click(self.find(f'//*[@role="dialog"]//button[normalize-space(.)="{code[:2].upper()}{name}"]'))
        self.find(f'//*[@data-testid="sidebar"]//button[@title="{name}"]')
        self.settle()
        stored = self.js("return localStorage.getItem('app_language')")
        check(stored == code, f"stored language {stored!r} after choosing {name}")

    def ids(self):
        return [s["id"] for s in self.state()["shapes"]]

    def title(self):
        return self.js("return document.querySelector('[data-testid=header-bar] button').textContent")

    def alert(self):
        """The open message box's title and text, once it shows."""
        return wait_for(lambda: self.js("""
            const box = document.querySelector('.swal2-popup.swal2-show');
            return box ? {title: box.querySelector('.swal2-title').textContent,
                          text: box.querySelector('.swal2-html-container').textContent,
                          markup: box.querySelector('.swal2-html-container').innerHTML} : null;"""), 10, "the box")

    def close_alert(self):
        """Closes the open box with its OK button, which has the keyboard's focus, by pressing Enter."""
        wait_for(lambda: self.js("const b = document.querySelector('.swal2-confirm');"
                                 "return !!b && document.activeElement === b"), 10, "the box's OK button focused")
        self.keys(ENTER)
        # One script that answers when the box's container leaves the document.
        gone = self.d.request("POST", "/execute/async", {"args": [], "script": """
            const done = arguments[arguments.length - 1];
            const closed = () => !document.querySelector('.swal2-container');
            if (closed()) return done(true);
            const watch = new MutationObserver(() => { if (closed()) { watch.disconnect(); done(true); } });
            watch.observe(document.body, {childList: true, subtree: true});
            setTimeout(() => { watch.disconnect(); done(closed()); }, 20000);"""})
        check(gone, "the box did not close")
