"""Checks that every include of the back end points down the layers the
README states ("Includes point one way"), and names each one that does not
by file and line.

    python3 tests/layering/includes_test.py SOURCE_DIR

The layers, top to bottom; a folder includes its own files and those of the
layers below it, never those of a folder beside it:

    app/                        start-up and the composition root
    shell/                      the desktop shell
    dispatch/                   the dispatcher and the shell's own commands
    fonts/ label_store/ printers/ printing/ shell_modules/   the subsystems
    commands/                   the command boundary
    platform/ config/ files/
    base/

Besides: app/ is included only by the entry points (src/main.cpp, tools/,
and the CUPS tests, which compose the same Linux platform); of commands/ a
subsystem takes only the boundary headers; the tests and benchmarks may
include any folder but app/.
"""

import pathlib
import re
import sys

LAYERS = [
    ["app"],
    ["shell"],
    ["dispatch"],
    ["fonts", "label_store", "printers", "printing", "shell_modules"],
    ["commands"],
    ["platform", "config", "files"],
    ["base"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
SUBSYSTEMS = set(LAYERS[3])
BOUNDARY_HEADERS = {
    "commands/app_handle.h",
    "commands/command_call.h",
    "commands/command_env.h",
    "commands/json_args.h",
    "commands/setup_state.h",
}
# Where the program's pieces are composed; only these reach app/.
ENTRY_POINTS = ["src/main.cpp", "tools/", "tests/cups_harness/"]
# Trees outside src/ whose includes of src/ are read.
OUTSIDE_TREES = ["tools", "tests", "bench"]
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def is_entry_point(rel):
    return any(rel == e or (e.endswith("/") and rel.startswith(e)) for e in ENTRY_POINTS)


def breaks(rel, target):
    """The rule that `rel` (a path from the source dir) breaks by including
    `target` (as written), or None."""
    parts = target.split("/")
    folder = parts[0] if len(parts) > 1 else None
    if folder not in RANK:
        # A file beside the includer (tests' helpers) or outside src/.
        if rel.startswith("src/"):
            return f'"{target}" is not in a folder of the layers; add the folder to the layering rules'
        return None
    if folder == "app" and not (is_entry_point(rel) or rel.startswith("src/app/")):
        return "app/ is included only by the entry points (main.cpp, tools/, the CUPS tests)"
    if not rel.startswith("src/") or rel == "src/main.cpp":
        return None
    own = rel.split("/")[1]
    if own == folder:
        return None
    if own not in RANK:
        return f"src/{own}/ is not in a folder of the layers; add it to the layering rules"
    if own in SUBSYSTEMS and folder == "commands" and target not in BOUNDARY_HEADERS:
        return f'a subsystem takes of commands/ only the boundary headers ({", ".join(sorted(BOUNDARY_HEADERS))})'
    if RANK[folder] < RANK[own]:
        return f"{own}/ is below {folder}/ and must not include it"
    if RANK[folder] == RANK[own]:
        return f"{own}/ and {folder}/ are side by side and must not include each other"
    return None


def source_files(root):
    for tree in ["src"] + OUTSIDE_TREES:
        base = root / tree
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                yield path


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = []
    checked = 0
    for path in source_files(root):
        rel = path.relative_to(root).as_posix()
        checked += 1
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            rule = breaks(rel, match.group(1))
            if rule:
                found.append(f'{rel}:{number}: #include "{match.group(1)}": {rule}')
    if checked == 0:
        print(f"no sources found under {root}", file=sys.stderr)
        return 1
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) break the layering", file=sys.stderr)
        return 1
    print(f"{checked} files: every include points down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
