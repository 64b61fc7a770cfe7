#!/usr/bin/env python3
"""The name dialogs on the real program through WebKit's WebDriver: saving a
new 4 x 6 inch design proposes the name rectangle_101.6x152.4, its sizes
rounded as the page shows them, with the whole name selected, so that a name
typed at once replaces it; renaming from the header's title opens with the
current name selected in the same way.

Usage: name_fields_test.py PATH-TO-vorpin"""

from window.canvas import CanvasPage
from window.checks import check, wait_for
from window.files import FilesPage, dialog
from window.keys import ENTER
from window.program import main
from window.webdriver import ELEMENT, session

# The field's text and its selection, and whether it has the focus.
FIELD_JS = """
const field = arguments[0];
return {value: field.value, selected: [field.selectionStart, field.selectionEnd],
        focused: document.activeElement === field};"""


def selected_name(files, title):
    """The name the dialog's field holds, once the field has the focus with its whole text selected."""
    field = files.wait_shown(f"{dialog(title)}//input[@type='text']", f"the field of {title}")

    def whole_selected():
        state = files.js(FIELD_JS, {ELEMENT: field})
        return state["focused"] and state["value"] and state["selected"] == [0, len(state["value"])] and state
    try:
        return wait_for(whole_selected, 10, f"the name of {title} selected")["value"]
    except Exception as failure:
        raise type(failure)(f"{failure}: {files.js(FIELD_JS, {ELEMENT: field})}") from None


def save_proposes_a_rounded_name(files):
    files.click(files.header_button("Save"))
    files.wait_dialog("Save New Design")
    name = selected_name(files, "Save New Design")
    check(name == "rectangle_101.6x152.4", f"the proposed name is {name!r}")
    files.keys("Shelf", ENTER)
    files.wait_toast('Design "Shelf" saved successfully!')
    check(files.globals()["labelName"] == "Shelf", f"saved as {files.globals()['labelName']!r}")
    print(f"Save proposed {name!r}, selected; the typed name replaced it", flush=True)


def rename_opens_with_the_name_selected(files):
    files.pointer_click(files.title_button())
    files.wait_dialog("Rename Label")
    name = selected_name(files, "Rename Label")
    check(name == "Shelf", f"the rename dialog holds {name!r}")
    files.keys("Bin", ENTER)
    files.dialog_gone("Rename Label")
    wait_for(lambda: files.header_title().startswith("Bin ("), 10, f"the new name in the header ({files.header_title()!r})")
    print("Rename opened with the name selected; the typed name replaced it", flush=True)


def test(sandbox, binary):
    with session(binary, sandbox) as driver:
        # 4 by 6 inches, as the set-up dialog's inches give it in mm.
        canvas = CanvasPage(driver)
        canvas.wait_ready()
        canvas.open_label(4 * 25.4, 6 * 25.4)
        files = FilesPage(driver)
        save_proposes_a_rounded_name(files)
        rename_opens_with_the_name_selected(files)


if __name__ == "__main__":
    main(test)
