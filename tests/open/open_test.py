#!/usr/bin/env python3
"""The open dialog on the real program and a real label store: labels
seeded with vorpin-invoke and read back with sqlite3; the dialog driven by
clicks and typed keys. Paging and counts with 0 and 17 labels, also after
deleting the last label of the last page (the page before it shows); search
texts with %, _ and an apostrophe as the store answers them; opening,
duplicating (Save then proposes the copy's name) and deleting a label (also
the open one, which a later save inserts again); importing an exported file,
broken JSON, a bare stage and a file of invalid shapes (whose warning stays on
screen); a new
design set up in inches.

usage: open_test.py PATH-TO-vorpin PATH-TO-vorpin-invoke
"""

import json
import os

from window.canvas import PX_PER_MM, CanvasPage
from window.checks import check, wait_for
from window.files import Store, answer_native_dialog
from window.keys import CONTROL, ENTER
from window.open_dialog import CARD, CONFIRM, DIALOG, RECT, OpenDialogPage
from window.program import main
from window.webdriver import WebDriver

SETUP_DIALOG = "//div[@role='dialog'][.//h3[normalize-space()='Label Setup']]"
# Names that the search texts below pick out differently.
NAMES = ["50% off", "5000 off", "part_1", "partX1", "Bob's shelf", "Bobs shelf"] + [f"Label {n:02}" for n in range(10)]


def empty_store(ui):
    ui.open()
    ui.wait_footer(("Total: 0", "Page 1 / 1", (False, False)), ["New Design"])
    ui.close()


def paging_and_search(ui):
    for n, name in enumerate(NAMES + ["Shelf A"]):
        ui.seed(name, f"KEY{n:07}")
    # A second apart in the order of seeding (the list sorts by the second), all before the labels saved later.
    ui.store.sql("UPDATE labels SET updated_at = strftime('%Y-%m-%dT%H:%M:%S+00:00', '2026-01-01', id || ' seconds')")
    ui.open()
    ui.wait_footer(("Total: 17", "Page 1 / 2", (False, True)), ui.listed(None, 1, 16)[0])
    # Each card tells when its label last changed (the store writes UTC; the card shows the local day).
    years = {row[7][:4] for row in ui.store.invoke("list_labels", {"args": {"offset": 0, "limit": 16}})[0]}
    for card in ui.elements(CARD)[1:]:
        text = ui.text(card)
        check("Updated: " in text and any(year in text for year in years), f"a card reads {text!r}")
    ui.page_button("Next")
    names, _ = ui.listed(None, 2, 16)
    check(len(names) == 2, f"the store lists {names} on page 2")
    ui.wait_footer(("Total: 17", "Page 2 / 2", (True, False)), names)
    ui.choose_page_size(8)
    ui.wait_footer(("Total: 17", "Page 1 / 3", (False, True)), ui.listed(None, 1, 8)[0])
    # Each text goes to the store as typed, and the dialog shows what the store answers for it.
    for text in ["%", "_", "'s", " Bob's "]:
        ui.search(text)
        names, total = ui.listed(text, 1, 8)
        pages = max(1, -(-total // 8))
        ui.wait_footer((f"Total: {total}", f"Page 1 / {pages}", (False, pages > 1)), names)
        print(f"search {text!r}: {total} labels", flush=True)
    ui.click_text(f"{DIALOG}//button[@aria-label='Clear search']", "the clear button")
    ui.click_text(f"{DIALOG}//button[@aria-label='Search']", "the search button")
    ui.wait_footer(("Total: 17", "Page 1 / 3", (False, True)), ui.listed(None, 1, 8)[0])
    ui.choose_page_size(16)
    ui.wait_footer(("Total: 17", "Page 1 / 2", (False, True)))
    ui.close()


def guard_before_replacing(ui):
    """With changes in the document, opening a label asks first; Cancel keeps the document."""
    ui.click_text("//button[@aria-label='Add Text']", "the sidebar's Add Text entry")
    wait_for(lambda: ui.design()["unsaved"], 10, "the added text")
    before = ui.design()
    prompt = "//div[@role='dialog'][.//h3[normalize-space()='Unsaved Changes']]"
    name = next(n for n in ui.listed(None, 1, 16)[0][1:] if n.startswith("Label"))
    ui.open()
    ui.click(ui.card(name))
    ui.click_text(f"{prompt}//button[normalize-space()='Cancel']", "the prompt's Cancel")
    check(ui.design() == before and ui.shown(DIALOG) is not None, "Cancel replaced the document")
    ui.click(ui.card(name))
    ui.click_text(f"{prompt}//button[normalize-space()=\"Don't Save\"]", "the prompt's Don't Save")
    ui.wait_toast(f'Successfully loaded "{name}"')
    g = ui.design()
    check((g["labelName"], g["shapes"], g["unsaved"]) == (name, ["box"], False), f"after Don't Save: {g}")


def open_duplicate_delete(ui):
    ui.open()
    ui.click(ui.card("Shelf A"))
    ui.wait_toast('Successfully loaded "Shelf A"')
    wait_for(lambda: ui.shown(DIALOG) is None, 10, "the dialog to close")
    [row_id] = ui.store.sql("SELECT id FROM labels WHERE name = 'Shelf A'")
    g = ui.design()
    check((g["designId"], g["designKey"], g["labelName"], g["labelWidth"], g["labelHeight"], g["isNewDesign"],
           g["unsaved"], g["shapes"]) == (int(row_id), "KEY0000016", "Shelf A", 50, 30, False, False, ["box"]),
          f"after opening: {g}")
    check(abs(g["canvas"]["width"] - 50 * PX_PER_MM) < 1e-6, f"the canvas is {g['canvas']}")

    ui.open()
    ui.card_button("Shelf A", "Duplicate")
    ui.wait_toast('Duplicated "Shelf A (Copy)" as new label')
    g = ui.design()
    check((g["designId"], g["designKey"], g["labelName"], g["isNewDesign"], g["unsaved"], g["shapes"]) ==
          (None, "", "Shelf A (Copy)", True, False, ["box"]), f"after duplicating: {g}")
    check(ui.store.sql("SELECT count(*) FROM labels") == ["17"], "duplicating wrote to the store")
    # Save proposes the copy's name, which the header shows.
    check(ui.header_title().startswith("Shelf A (Copy) ("), f"the header shows {ui.header_title()!r}")
    ui.click(ui.header_button("Save"))
    ui.wait_dialog("Save New Design")
    check(ui.field_value("Save New Design") == "Shelf A (Copy)", f"Save proposes {ui.field_value('Save New Design')!r}")
    ui.click(ui.button("Save New Design", "Cancel"))
    ui.dialog_gone("Save New Design")

    # Deleting the open label: the editor's design becomes a new one, which a save inserts again.
    ui.open()
    ui.click(ui.card("Shelf A"))
    ui.wait_toast('Successfully loaded "Shelf A"')
    ui.open()
    ui.card_button("Shelf A", "Delete")
    ui.click_text(f"{CONFIRM}//button[normalize-space()='Cancel']", "the confirmation's Cancel")
    check(ui.store.sql("SELECT count(*) FROM labels WHERE name = 'Shelf A'") == ["1"], "Cancel deleted the label")
    ui.delete("Shelf A")
    ui.wait_footer(("Total: 16", "Page 1 / 1", (False, False)))
    check(ui.store.sql("SELECT count(*) FROM labels WHERE name = 'Shelf A'") == ["0"], "the label is still stored")
    g = ui.design()
    check((g["designId"], g["designKey"], g["isNewDesign"]) == (None, "", True), f"after deleting the open label: {g}")
    ui.close()
    save_new_design(ui, "Shelf A again")
    [key] = ui.store.sql("SELECT key FROM labels WHERE name = 'Shelf A again'")
    check(len(key) == 10 and key != "KEY0000016", f"the saved label's key is {key}")


def save_new_design(ui, name):
    ui.click(ui.header_button("Save"))
    ui.type_name("Save New Design", name)
    ui.keys(ENTER)
    ui.wait_toast(f'Design "{name}" saved successfully!')


def delete_last_of_last_page(ui):
    ui.open()
    ui.wait_footer(("Total: 17", "Page 1 / 2", (False, True)))
    ui.page_button("Next")
    ui.wait_footer(("Total: 17", "Page 2 / 2", (True, False)))
    names = ui.card_names()
    check(len(names) == 2, f"page 2 shows {names}")
    last = names[-1]
    ui.delete(last)
    # Page 2 is gone: the dialog shows the last page that is left.
    ui.wait_footer(("Total: 16", "Page 1 / 1", (False, False)), ui.listed(None, 1, 16)[0])
    ui.close()


def imports(ui, folder):
    def write(name, text):
        path = os.path.join(folder, name)
        with open(path, "w") as out:
            out.write(text)
        return path

    cases = [
        ("broken.json", "{ not json", ("error", "Open Failed", "Invalid JSON file format. Please select a valid design file.")),
        ("list.json", "[1, 2]", ("error", "Open Failed", "Invalid design file format. Please select a valid design file.")),
        ("huge.json", json.dumps({"className": "Stage", "attrs": {"width": 1e300, "height": 151.18112},
                                  "children": [{"className": "Layer", "children": [{"className": "Rect", "attrs": RECT}]}],
                                  "labelProperties": {"labelWidth": 1e300, "labelHeight": -1, "name": 7,
                                                      "labelType": "star", "margin": 1e9}}),
         # The sizes the file states fall back, and the warning says so.
         ("warning", ("Open Warning", "The label size 1e+300 × -1 mm is outside 10 to 200 mm a side; "
                                      "the design opens at 60 × 40 mm."), (60, 40, "", "rectangle", 0, ["box"]))),
        ("bare.json", json.dumps({"className": "Stage", "attrs": {"width": 302.36224, "height": 151.18112},
                                  "children": [{"className": "Layer", "children": []}]}),
         ("toast", "Successfully loaded design from bare.json", (80, 40, "", "rectangle", 0, []))),
        ("invalid.json", json.dumps({"className": "Stage", "children": [1], "version": 1,
                                     "designContent": [{"id": "", "type": "rectangle"}, {"id": "b", "type": "nope"}]}),
         # The warning stays on screen: no success toast replaces it.
         ("warning", ("Open Warning", "Design loaded but all shapes were invalid. Opening empty design."),
          (60, 30, "", "rectangle", 0, []))),
    ]
    for name, text, (kind, *expected) in cases:
        ui.open()
        before = ui.design()
        ui.import_file(write(name, text))
        if kind == "error":
            check(ui.error_box() == tuple(expected), f"{name}: the error box")
            check(ui.design() == before, f"{name} changed the design")
            ui.close()
        else:
            shown, label = expected
            if kind == "toast":
                ui.wait_toast(shown)
            else:
                check(ui.error_box() == shown, f"{name}: the warning box")
                check(not ui.elements("//div[contains(@class,'swal2-toast')]"), f"{name}: a toast followed the warning")
            g = ui.design()
            got = (round(g["labelWidth"], 6), round(g["labelHeight"], 6), g["labelName"], g["labelType"],
                   g["labelMargin"], g["shapes"])
            check(got == label and (g["designId"], g["designKey"], g["isNewDesign"], g["unsaved"]) ==
                  (None, "", True, False), f"{name}: {g}")
        print(f"import {name}: ok", flush=True)


def export_round_trip(ui, folder):
    """Opens a stored label, exports it as a design file and imports the file again."""
    ui.open()
    ui.click(ui.card("Bob's shelf"))
    ui.wait_toast('Successfully loaded "Bob\'s shelf"')
    path = os.path.join(folder, "exported.json")
    ui.click(ui.header_button("Export"))
    ui.click_text("//div[@role='dialog']//button[.//span[normalize-space()='JSON Data']]", "the JSON format")
    ui.click(ui.button("Export Design", "Export"))
    answer_native_dialog(path)
    wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, 30, "the exported file")
    ui.open()
    ui.import_file(path)
    ui.wait_toast("Successfully loaded design from exported.json")
    g = ui.design()
    check((g["labelWidth"], g["labelHeight"], g["labelName"], g["labelType"], g["labelMargin"], g["shapes"],
           g["designId"], g["designKey"], g["isNewDesign"]) ==
          (50, 30, "Bob's shelf", "rectangle", 0, ["box"], None, "", True), f"after the round trip: {g}")
    # The file's key belongs to the stored label: the imported design is saved under a fresh one.
    save_new_design(ui, "Bob's shelf imported")
    [key] = ui.store.sql("SELECT key FROM labels WHERE name = 'Bob''s shelf imported'")
    [stored] = ui.store.sql("SELECT key FROM labels WHERE name = 'Bob''s shelf'")
    check(len(key) == 10 and key != stored, f"the imported design was saved under {key}, the label's key {stored}")


def open_failures(ui):
    """A label whose content is no JSON, and one deleted from the store after it was listed."""
    ui.seed("Broken", "BROKEN0001", content="{ not json")
    ui.open()
    before = ui.design()
    ui.click(ui.card("Broken"))
    check(ui.error_box() == ("Open Failed", "Invalid design data format."), "the broken label's error box")
    check(ui.design() == before, "the broken label changed the design")
    [row_id] = ui.store.sql("SELECT id FROM labels WHERE key = 'BROKEN0001'")
    ui.store.invoke("delete_label", {"id": int(row_id)})
    ui.click(ui.card("Broken"))
    check(ui.error_box() == ("Open Failed", "Failed to open design"), "the deleted label's error box")
    check(ui.design() == before and ui.shown(DIALOG) is not None, "the deleted label changed the design")
    ui.close()


def new_design_in_inches(ui, canvas):
    canvas.open_label(50.8, 25.4, unit="in")
    ui.open()
    ui.click(ui.card("New Design"))
    ui.wait_shown(SETUP_DIALOG, "the label set-up")
    width, height = (ui.labelled_field(SETUP_DIALOG, label) for label in ("Width", "Height"))
    shown = (ui.prop(width, "value"), ui.prop(height, "value"))
    check(shown == ("2.00", "1.00"), f"the set-up starts at {shown} inches")
    ui.click(width)
    ui.keys((CONTROL, "a"), "3")
    wait_for(lambda: ui.prop(width, "value") == "3", 10, "the width of 3 inches")
    ui.click_text(f"{SETUP_DIALOG}//button[normalize-space()='Apply Changes']", "Apply Changes")
    wait_for(lambda: ui.shown(DIALOG) is None and ui.shown(SETUP_DIALOG) is None, 10, "both dialogs to close")
    g = ui.design()
    check((round(g["labelWidth"], 6), round(g["labelHeight"], 6), g["labelName"], g["designId"], g["designKey"],
           g["isNewDesign"], g["shapes"]) == (76.2, 25.4, "", None, "", True, []), f"the new design: {g}")


def test(sandbox, binary, invoke_binary):
    driver = WebDriver(binary, sandbox)
    try:
        driver.start()
        canvas = CanvasPage(driver)
        canvas.wait_ready()
        ui = OpenDialogPage(driver, Store(sandbox, invoke_binary))
        empty_store(ui)
        print("empty store: ok", flush=True)
        paging_and_search(ui)
        print("paging and search: ok", flush=True)
        guard_before_replacing(ui)
        print("unsaved-changes guard: ok", flush=True)
        open_duplicate_delete(ui)
        print("open, duplicate, delete: ok", flush=True)
        delete_last_of_last_page(ui)
        print("deleting the last label of the last page: ok", flush=True)
        imports(ui, sandbox.root)
        export_round_trip(ui, sandbox.root)
        print("export round trip: ok", flush=True)
        open_failures(ui)
        print("open failures: ok", flush=True)
        new_design_in_inches(ui, canvas)
        print("new design in inches: ok", flush=True)
        driver.end()
    finally:
        driver.stop()


if __name__ == "__main__":
    main(test)
