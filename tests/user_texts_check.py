#!/usr/bin/env python3
"""The texts a user of this program on Linux can read speak of CUPS, not of
Windows: no string literal of the back end (src/, comments left out) and no
text of the page's translation tables (ui/src/i18n/) names WMI, DEVMODE,
WinAPI, HRESULT, a Windows call or class, or gives a Windows error code.
Names in code may keep their own words (the command `debug_wmi`).

usage: user_texts_check.py SOURCE-DIR
"""
import os
import re
import sys

WORDS = re.compile(r"\bWMI\b|DEVMODE|WinAPI|HRESULT|EnumPrinters|Win32_|WINSPOOL|GetLastError|GetDeviceCaps|"
                   r"\(Error( code)?: 0x|0x8007[0-9A-F]{4}|0x8004[0-9A-F]{4}")
STRING = re.compile(r'"(?:[^"\\\n]|\\.)*"')
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def without_comments(text):
    """C++ or TypeScript without its comments, string literals kept whole."""
    out, pos = [], 0
    for m in re.finditer(r'"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'|//[^\n]*|/\*.*?\*/', text, re.S):
        out.append(text[pos:m.start()])
        out.append(m.group(0) if m.group(0)[0] in "\"'" else "")
        pos = m.end()
    out.append(text[pos:])
    return "".join(out)


def literals(path):
    with open(path, encoding="utf-8") as f:
        code = without_comments(f.read())
    for number, line in enumerate(code.splitlines(), 1):
        for m in STRING.finditer(line):
            yield number, m.group(0)


def main():
    root = sys.argv[1]
    found = []
    for folder, suffixes in (("src", (".cpp", ".h")), (os.path.join("ui", "src", "i18n"), (".ts",))):
        for base, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if not name.endswith(suffixes) or name.endswith(".test.ts"):
                    continue
                path = os.path.join(base, name)
                for number, text in literals(path):
                    if WORDS.search(text):
                        found.append(f"{os.path.relpath(path, root)}:{number}: {text}")
    for line in found:
        print(line)
    print(f"{len(found)} user texts with Windows words" if found else "no user text with Windows words")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
