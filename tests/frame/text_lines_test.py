#!/usr/bin/env python3
"""Every language, chosen in the sidebar's language picker, on a 1280 x 720
screen (tests/with_display.sh --screen): the open dialog's footer (import,
search, the count, the page size and the paging) over a store of 2,000
labels stays on one row, each of its texts on one line and the search
field's placeholder inside the field; and every caption of the properties
panel's list of shortcuts takes one line. The lines are measured from the
laid-out text; a picture of each is kept in the output folder.

Usage: text_lines_test.py PATH-TO-vorpin PATH-TO-vorpin-invoke OUTPUT-FOLDER"""

import os

from window.checks import check, wait_for
from window.editor import LANGUAGES, Editor
from window.files import Store
from window.open_dialog import OpenDialogPage
from window.program import main
from window.webdriver import session

FOOTER = "[data-testid=open-dialog-footer]"
CAPTIONS = "[data-testid=shortcut-captions]"

# The texts under a region that take more than one line, each with its line count, and the region's own
# children that do not share the first child's row. A text's lines are its laid-out boxes grouped by
# row: a box that starts below the bottom of the row before it starts a new one (boxes of one line in
# fonts of different heights overlap).
WRAPPED_JS = """
const region = document.querySelector(arguments[0]);
if (!region) return null;
const lines = (rects) => {
  let count = 0, bottom = -Infinity;
  for (const r of [...rects].filter((r) => r.width > 0).sort((a, b) => a.top - b.top)) {
    if (r.top >= bottom - 1) { count += 1; bottom = r.bottom; } else bottom = Math.max(bottom, r.bottom);
  }
  return count;
};
const texts = [];
const walker = document.createTreeWalker(region, NodeFilter.SHOW_TEXT);
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
  if (!node.textContent.trim() || node.parentElement.closest('.sr-only')) continue;
  const range = document.createRange();
  range.selectNodeContents(node);
  const count = lines(range.getClientRects());
  if (count > 1) texts.push([node.textContent.trim(), count]);
}
// A field's placeholder: its width in the field's font and the room the field gives it.
let placeholder = null;
const field = region.querySelector('input[placeholder]');
if (field) {
  const style = getComputedStyle(field), probe = document.createElement('span');
  probe.textContent = field.placeholder;
  probe.style.cssText = `position: fixed; white-space: pre; visibility: hidden; font: ${style.font}`;
  document.body.append(probe);
  placeholder = {text: field.placeholder, width: probe.getBoundingClientRect().width,
                 room: field.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight)};
  probe.remove();
}
const children = [...region.children].filter((c) => c.getClientRects().length > 0);
const first = children[0].getBoundingClientRect();
const rows = children.filter((c) => c.getBoundingClientRect().top >= first.bottom - 1).map((c) => c.textContent.trim());
return {texts, rows, placeholder, view: [innerWidth, innerHeight]};
"""


class Lines(Editor):
    def wrapped(self, region):
        return wait_for(lambda: self.js(WRAPPED_JS, region), 10, f"the region {region}")

    def sidebar_titles(self):
        return self.js("return [...document.querySelectorAll('[data-testid=sidebar] button[title]')].map((b) => b.title)")


def measure(page, code, out_dir):
    """The problems of one language: the open dialog's footer, then the shortcut captions."""
    problems = []
    page.settle()
    page.screenshot(os.path.join(out_dir, f"properties-{code}.png"))
    captions = page.wrapped(CAPTIONS)
    problems += [f"caption {text!r} takes {n} lines" for text, n in captions["texts"]]
    # The sidebar's entries after the logo: Open is the first.
    page.press(page.sidebar_titles()[1])
    # The count and the pages of the store's 2,000 labels, in any language's words.
    page.find("//*[@role='dialog']//*[@data-testid='open-dialog-footer'][contains(., '2000')][contains(., '125')]")
    # Pictured once its fade-in has ended.
    wait_for(lambda: page.js("return document.getAnimations().length === 0"), 10, "the dialog's fade-in to end")
    page.settle()
    page.screenshot(os.path.join(out_dir, f"open-{code}.png"))
    footer = page.wrapped(FOOTER)
    check(footer["view"][1] == 720, f"the view is {footer['view']}, not of a 1280 x 720 screen")
    problems += [f"footer text {text!r} takes {n} lines" for text, n in footer["texts"]]
    problems += [f"footer part {text!r} is on a row of its own" for text in footer["rows"]]
    placeholder = footer["placeholder"]
    if placeholder["width"] > placeholder["room"] + 0.5:
        problems.append(f"the search placeholder {placeholder['text']!r} takes {placeholder['width']:.0f} px of"
                        f" {placeholder['room']:.0f}")
    page.click(page.find("//*[@role='dialog']//button[.//span[@class='sr-only']]"))
    wait_for(lambda: page.js("return !document.querySelector('[role=dialog]')"), 10, "the open dialog to close")
    return problems


def fill_store(driver, sandbox, invoke_binary, count):
    """A store of `count` labels: one saved through the program's invoke tool, the rest copied from it in SQL."""
    ui = OpenDialogPage.over_store(driver, sandbox, invoke_binary)
    ui.seed("Label 1", "LABEL00001")
    ui.store.sql("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < %d)"
                 " INSERT INTO labels (name, description, key, width, height, shape_type, margin, content, thumbnail,"
                 " created_at, updated_at) SELECT 'Label ' || i, description, printf('LABEL%%05d', i), width, height,"
                 " shape_type, margin, content, thumbnail, created_at, updated_at FROM labels, n" % count)
    check(ui.store.sql("SELECT count(*) FROM labels") == [str(count)], "the store was not filled")


def test(sandbox, binary, invoke_binary, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    # The machine's fonts, for the scripts of every language.
    with session(binary, sandbox, FONTCONFIG_FILE="/etc/fonts/fonts.conf") as driver:
        fill_store(driver, sandbox, invoke_binary, 2000)
        page = Lines(driver)
        failures = []
        current = None
        for code, name in LANGUAGES:
            if current is not None:
                page.choose_language(current, code, name)
            current = name
            problems = measure(page, code, out_dir)
            failures += [f"{code}: {problem}" for problem in problems]
            print(f"{code}: {'ok' if not problems else '; '.join(problems)}", flush=True)
        check(not failures, "texts that do not fit their line:\n" + "\n".join(failures))


if __name__ == "__main__":
    main(test)
