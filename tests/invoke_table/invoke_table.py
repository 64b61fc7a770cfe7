#!/usr/bin/env python3
"""The golden table of the commands: every command of the dispatcher called
through the real vorpin-invoke, one line per call, compared with the table
kept beside this script.

A line holds the command, its arguments, the exit code and the reply; the
standard error when there is any; for a printing call the number of jobs the
private scheduler took and the length and SHA-256 of every connection's bytes
that reached the capture listener; for an opener what the recording browser
received. What differs from run to run (the temporary folders, the
scheduler's ports, the store's timestamps) is written as a placeholder.

The calls run under the private CUPS scheduler of tests/cups_harness
(ENV_FILE) with the data folder, HOME and the XDG folders in a temporary
folder of their own; the default browser is a recorder, and refused
addresses start nothing.

usage: invoke_table.py VORPIN_INVOKE ENV_FILE EXPECTED [--write]
  --write replaces EXPECTED with the live table instead of comparing.
"""
import difflib
import hashlib
import json
import os
import re
import shutil
import sqlite3
import stat
import struct
import subprocess
import sys
import tempfile
import time
import zlib

# How long one printing call's jobs may take to reach the listener.
JOB_WAIT_SECONDS = 120
# How long a recorder start may take after its opener answered.
OPEN_WAIT_SECONDS = 10


# --- The pictures -------------------------------------------------------------

def png_bytes(width, height, pixel):
    """A PNG of 8-bit RGBA rows, the same bytes on every run."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def label_pixel(x, y):
    """Grey bands in a dark frame with a transparent corner: 480 x 320."""
    frame = x < 8 or y < 8 or x >= 472 or y >= 312
    grey = 0 if frame else (x // 40) * 23
    alpha = 0 if (x > 400 and y > 260) else 255
    return (grey, grey, grey, alpha)


def data_url(png):
    import base64
    return "data:image/png;base64," + base64.b64encode(png).decode("ascii")


LABEL_PNG = data_url(png_bytes(480, 320, label_pixel))
TINY_PNG = data_url(png_bytes(2, 2, lambda x, y: (0, 0, 0, 255)))


# --- The calls ----------------------------------------------------------------

def call(command, args=None, *, text=None, queue=None, opens=False, window=None, as_bytes=False, env=None):
    """One row of the table. `args` is sent as JSON (or `text` as it stands);
    `queue` names the queue a printing call's jobs go to; `opens` says the
    recording browser starts; `env` overrides variables (None unsets)."""
    return {"command": command, "text": text if text is not None else json.dumps(args, separators=(",", ":")),
            "queue": queue, "opens": opens, "window": window, "as_bytes": as_bytes, "env": env or {}}


def label_args(name, key, description="", width=50, height=30):
    return {"name": name, "description": description, "key": key, "width": width, "height": height,
            "shape_type": "rectangle", "margin": 0, "content": "{\"className\":\"Stage\"}",
            "thumbnail": "data:image/png;base64,iVBORw0KGgo="}


def protocol_payload(printer, protocol, copies=1, rotate=None, dpi=203, width=60, height=40,
                     offset_x=2, offset_y=1, image=LABEL_PNG, depth=15):
    return {"payload": {"printerName": printer, "imageData": image, "width": width, "height": height,
                        "offsetX": offset_x, "offsetY": offset_y, "copies": copies, "dpi": dpi,
                        "protocol": protocol, "rotate90": rotate, "printDepth": depth}}


def raw_image_args(printer, rotate=None, width=60, height=40, dpi=203, image=LABEL_PNG, with_rotate=False):
    args = {"printerName": printer, "imageBase64": image, "labelWidthMm": width, "labelHeightMm": height,
            "offsetXMm": 0, "offsetYMm": 0, "dpi": dpi}
    if with_rotate:
        args["rotate90"] = rotate
    return args


def calls():
    no_folder = {"APPDATA": None, "XDG_DATA_HOME": None, "HOME": None}
    rows = [
        # Window and application commands (no windows without the shell).
        call("get_platform_info", {}),
        call("quit_app", {}),
        call("close_window", {}),
        call("minimize_window", {}),
        call("toggle_maximize_window", {}),
        call("toggle_maximize_window", {}, window="splashscreen"),
        call("show_about_window", {}),
        call("show_preferences", {}),
        call("debug_wmi", {}),
        call("set_complete", {"task": "frontend"}),
        call("set_complete", {"task": "backend"}),
        call("set_complete", {"task": "Frontend"}),
        call("set_complete", {}),
        call("set_complete", {"task": 1}),
        # Fonts.
        call("list_system_fonts", {}),
        # Openers: the recorder for an accepted address, nothing for a refused one.
        call("open_external_url", {"url": "https://example.invalid/a?b=1&c=2"}, opens=True),
        call("open_url_in_browser", {"url": "http://example.invalid:8080/x#y"}, opens=True),
        call("open_website_url", {"url": "https://example.invalid/site"}, opens=True),
        call("open_website_url", {"url": "mailto:someone@example.invalid"}, opens=True),
        call("open_external_url", {"url": "mailto:someone@example.invalid"}),
        call("open_external_url", {"url": "javascript:alert(1)"}),
        call("open_url_in_browser", {"url": "-h"}),
        call("open_url_in_browser", {"url": "file:///etc/passwd"}),
        call("open_website_url", {"url": "https://example.invalid/a b"}),
        call("open_website_url", {"url": ""}),
        call("open_website_url", {"url": "example.invalid"}),
        call("open_external_url", {}),
        call("open_external_url", {"url": 5}),
        call("open_resource_file", {"filename": "readme.txt"}),
        call("open_resource_file", {"filename": "../secret.txt"}),
        call("open_resource_file", {"name": "readme.txt"}),
        # The label store: a round trip, then argument errors and a missing folder.
        call("list_labels", {"args": {"offset": 0, "limit": 16}}),
        call("save_label", {"args": label_args("Shoebox", "ABCDEFGHIJ", "red box")}),
        call("save_label", {"args": ["Big box", "", "KEY0000002", 80, 40.5, "circle", 1.5, "c2", ""]}),
        call("save_label", {"args": label_args("Envelope", "KEY0000003")}),
        call("save_label", {"args": label_args("Again", "ABCDEFGHIJ")}),
        call("save_label", {"args": label_args("Bad key", "SHORT")}),
        call("save_label", {"args": label_args("Wide", "KEYÄÄÄÄ005")}),
        call("get_label", {"id": 1}),
        call("get_label", {"id": 99}),
        call("get_label_by_key", {"key": "KEY0000002"}),
        call("get_label_by_key", {"key": "NOSUCHKEY0"}),
        call("list_labels", {"args": {"keyword": "box", "offset": 0, "limit": 16}}),
        call("list_labels", {"args": {"keyword": "  box\u3000", "offset": 1, "limit": 1}}),
        call("list_labels", {"args": ["'; DELETE FROM labels; --", 0, 16]}),
        call("list_labels", {"args": {"keyword": "box", "offset": 10, "limit": 16}}),
        call("update_label", {"args": {"id": 1, "key": "CHANGEDKEY", "name": "Letter", "description": "d",
                                       "width": 10, "height": 5, "shape_type": "circle", "margin": 1,
                                       "content": "c", "thumbnail": ""}}),
        call("get_label", {"id": 1}),
        call("get_label_by_key", {"key": "ABCDEFGHIJ"}),
        call("update_label", {"args": {"id": 42, "name": "n", "description": "d", "width": 1, "height": 1,
                                       "shape_type": "circle", "margin": 0, "content": "c", "thumbnail": ""}}),
        call("delete_label", {"id": 3}),
        call("delete_label", {"id": 999}),
        call("get_label", {"id": 3}),
        call("list_labels", {"args": {"offset": 0, "limit": 16}}),
        call("get_label", {}),
        call("get_label", {"id": "1"}),
        call("get_label", {"id": 5.5}),
        call("get_label", {"id": None}),
        call("delete_label", {"id": True}),
        call("get_label_by_key", {"key": 7}),
        call("save_label", {"args": {"name": "n"}}),
        call("save_label", {"args": ["n", "d", "ABCDEFGHI2"]}),
        call("save_label", {}),
        call("list_labels", {"args": {"offset": -1, "limit": 16}}),
        call("list_labels", {"args": "box"}),
        call("update_label", {"args": {"id": 1}}),
        call("list_labels", {"args": {"offset": 0, "limit": 16}}, env=no_folder),
        # Printers.
        call("list_printers", {}),
        call("filter_printers", {"printerType": "label"}),
        call("filter_printers", {"printerType": "receipt"}),
        call("filter_printers", {"printerType": "office"}),
        call("filter_printers", {"printerType": "other"}),
        call("filter_printers", {}),
        call("get_printer_details_command", {}),
        call("get_printer_dpi", {"printerName": "vorpin-label"}),
        call("get_printer_dpi", {"printerName": "vorpin-lw450"}),
        call("get_printer_dpi", {"printerName": "vorpin-zpl300"}),
        call("get_printer_dpi", {"printerName": "vorpin-raw"}),
        call("get_printer_dpi", {"printerName": "NoSuchPrinter"}),
        call("get_printer_dpi", {"printerName": ""}),
        call("get_printer_dpi", {"printerName": 3}),
        call("get_label_paper", {"printerName": "vorpin-lw450", "width": 89, "height": 28}),
        call("get_label_paper", {"printerName": "vorpin-lw450", "width": 50, "height": 30}),
        call("get_label_paper", {"printerName": "vorpin-lw450", "width": 120, "height": 40}),
        call("get_label_paper", {"printerName": "NoSuchPrinter", "width": 50, "height": 30}),
        call("get_label_paper", {"printerName": "vorpin-lw450"}),
        # The label languages on the raw queue, then the driver roads.
        call("print_label_protocol", protocol_payload("vorpin-raw", "EPL"), queue="vorpin-raw"),
        call("print_label_protocol", protocol_payload("vorpin-raw", "ZPL", copies=2), queue="vorpin-raw"),
        call("print_label_protocol", protocol_payload("vorpin-raw", "CPCL"), queue="vorpin-raw"),
        call("print_label_protocol", protocol_payload("vorpin-raw", "TSPL", dpi=300, depth=8), queue="vorpin-raw"),
        call("print_label_protocol", protocol_payload("vorpin-raw", "tspl", rotate=True), queue="vorpin-raw"),
        call("print_label_protocol", protocol_payload("vorpin-raw", "zpl", dpi=None, depth=None),
             queue="vorpin-raw"),
        call("print_label_protocol", protocol_payload("vorpin-label", "windows_printing", copies=2, offset_x=0,
                                                      offset_y=0), queue="vorpin-label"),
        call("print_label_protocol", protocol_payload("vorpin-label", "macos_printing", rotate=True),
             queue="vorpin-label"),
        call("print_label_protocol", protocol_payload("vorpin-label", "png", rotate=True), queue="vorpin-label"),
        call("print_label_protocol", protocol_payload("vorpin-lw450", "windows_printing", width=50, height=30),
             queue="vorpin-lw450"),
        call("print_label_protocol", protocol_payload("vorpin-zpl203", "windows_printing"), queue="vorpin-zpl203"),
        call("print_label_protocol", protocol_payload("NoSuchPrinter", "ZPL"), queue="vorpin-raw"),
        call("print_label_protocol", protocol_payload("", "EPL"), queue="vorpin-raw"),
        call("print_label_protocol", protocol_payload("NoSuchPrinter", "windows_printing"), queue="vorpin-label"),
        call("print_label_protocol", protocol_payload("  ", "windows_printing"), queue="vorpin-label"),
        call("print_label_protocol", protocol_payload("vorpin-rejecting", "windows_printing"), queue="vorpin-rejecting"),
        call("print_label_protocol", protocol_payload("vorpin-raw", "ZPL", image="data:image/png;base64,!!!!"),
             queue="vorpin-raw"),
        call("print_label_protocol", protocol_payload("vorpin-raw", "ZPL", image="not a picture"), queue="vorpin-raw"),
        call("print_label_protocol", {"payload": {"printerName": "vorpin-raw"}}),
        call("print_label_protocol", {"payload": ["vorpin-raw", TINY_PNG, 10, 10, 0, 0, 1, None, "ZPL", None, None]},
             queue="vorpin-raw"),
        call("print_label_protocol", {"payload": "ZPL"}),
        call("print_label_protocol", {}),
        call("print_raw_image", raw_image_args("vorpin-label"), queue="vorpin-label"),
        call("print_raw_image", raw_image_args("vorpin-label", dpi=None, width=40, height=60), queue="vorpin-label"),
        call("print_raw_image", raw_image_args("NoSuchPrinter"), queue="vorpin-label"),
        call("print_raw_image", raw_image_args("vorpin-label", image="data:image/png;base64,"), queue="vorpin-label"),
        call("print_raw_image", {"imageBase64": "x"}),
        call("print_raw_image", dict(raw_image_args("vorpin-label"), offsetYMm="0")),
        call("print_raw_image_cross_platform", raw_image_args("vorpin-label", rotate=True, with_rotate=True),
             queue="vorpin-label"),
        call("print_raw_image_cross_platform", raw_image_args("vorpin-lw450", rotate=False, width=50, height=30,
                                                              with_rotate=True), queue="vorpin-lw450"),
        call("print_raw_image_cross_platform", raw_image_args("vorpin-rejecting", with_rotate=True),
             queue="vorpin-rejecting"),
        call("print_raw_image_cross_platform", dict(raw_image_args("vorpin-label"), rotate90="yes")),
        # Calls that are not commands, and bodies that are not JSON objects.
        call("no_such_command", {}),
        call("Get_label", {"id": 1}),
        call("get_label", [1]),
        call("get_label", None),
        call("get_label", text="{not json"),
        call("get_label", text='{"id":1}', as_bytes=True),
        call("get_platform_info", text="raw bytes", as_bytes=True),
    ]
    return rows


# --- Running a call -------------------------------------------------------------

class Table:
    def __init__(self, invoke, env_file, work):
        self.invoke = invoke
        self.work = work
        self.harness = read_env_file(env_file)
        self.captures = {key[len("VORPIN_CUPS_"):-len("_CAPTURE")].lower(): path
                         for key, path in self.harness.items()
                         if key.endswith("_CAPTURE") and key != "VORPIN_CUPS_CAPTURE"}
        self.env = self.client_env()
        self.replacements = [(work, "<TMP>"), (self.harness["VORPIN_CUPS_ROOT"], "<CUPS>")]

    def client_env(self):
        """The environment of every call: the private scheduler, the temporary
        folders, and a desktop whose default browser is the recorder."""
        w = self.work
        env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                     "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "LPDEST", "PRINTER", "LANGUAGE",
                     "LC_MESSAGES", "XDG_RUNTIME_DIR"):
            env.pop(name, None)
        recorder = os.path.join(w, "record-browser")
        write_file(recorder, "#!/bin/sh\nout='%s'\n"
                   "printf '%%s\\n' \"$#\" \"$@\" > \"$out/.arg.$$\" && mv \"$out/.arg.$$\" \"$out/arg.$$\"\n"
                   % os.path.join(w, "out"))
        os.chmod(recorder, 0o755)
        write_file(os.path.join(w, "data/applications/vorpin-test-browser.desktop"),
                   "[Desktop Entry]\nType=Application\nName=Recording Browser\nExec=%s %%u\n"
                   "MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;\n"
                   "NoDisplay=true\n" % recorder)
        write_file(os.path.join(w, "config/mimeapps.list"),
                   "[Default Applications]\nx-scheme-handler/https=vorpin-test-browser.desktop\n"
                   "x-scheme-handler/http=vorpin-test-browser.desktop\n"
                   "x-scheme-handler/mailto=vorpin-test-browser.desktop\n")
        for folder in ("sys", "out", "home", "appdata", "cache"):
            os.makedirs(os.path.join(w, folder), exist_ok=True)
        # The font list is the program's own fonts alone, so the table does
        # not change with the fonts a machine has installed.
        fonts = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ui", "public", "fonts")
        write_file(os.path.join(w, "fonts.conf"),
                   "<?xml version=\"1.0\"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n"
                   % (os.path.realpath(fonts), os.path.join(w, "cache", "fontconfig")))
        env.update({
            "LC_ALL": "C.UTF-8",
            "APPDATA": os.path.join(w, "appdata"),
            "HOME": os.path.join(w, "home"),
            "CUPS_SERVERROOT": os.path.join(w, "home"),
            "CUPS_SERVER": self.harness["CUPS_SERVER"],
            "XDG_DATA_HOME": os.path.join(w, "data"),
            "XDG_CONFIG_HOME": os.path.join(w, "config"),
            "XDG_CACHE_HOME": os.path.join(w, "cache"),
            "XDG_DATA_DIRS": os.path.join(w, "sys"),
            "BROWSER": recorder,
            "FONTCONFIG_FILE": os.path.join(w, "fonts.conf"),
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(w, "no-bus"),
        })
        return env

    def normalise(self, text):
        for path, placeholder in self.replacements:
            text = text.replace(path, placeholder)
        text = re.sub(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?(Z|[+-]\d\d:\d\d)?", "<TIME>", text)
        text = re.sub(r"(127\.0\.0\.1|localhost|\[::1\]):\d+", r"\1:<PORT>", text)
        return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")

    def run(self, row):
        env = dict(self.env)
        for name, value in row["env"].items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        argv = [self.invoke]
        if row["window"]:
            argv += ["--window", row["window"]]
        if row["as_bytes"]:
            argv.append("--bytes")
        argv += [row["command"], row["text"]]

        queue = row["queue"]
        jobs_before = self.job_ids(queue) if queue else set()
        captures_before = self.capture_files()
        done = subprocess.run(argv, env=env, capture_output=True, timeout=300)
        fields = [shown_call(row), "exit %d" % done.returncode,
                  "reply " + self.normalise(done.stdout.decode("utf-8", "replace").removesuffix("\n"))]
        err = done.stderr.decode("utf-8", "replace").removesuffix("\n")
        if err:
            fields.append("stderr " + self.normalise(err))
        if queue:
            fields += self.printed(queue, jobs_before, captures_before)
        recorded = self.recordings(wait=row["opens"])
        if recorded:
            fields.append("opened " + self.normalise(" / ".join(recorded)))
        return "\t".join(fields)

    # The scheduler's jobs and the listener's files.

    def lpstat(self, *args):
        out = subprocess.run(["lpstat", *args], env=self.env, capture_output=True, text=True, timeout=60)
        return out.stdout.splitlines()

    def settle(self):
        """Waits until no queue has a job still to do (earlier tests' jobs
        would show in the printers' status)."""
        deadline = time.monotonic() + JOB_WAIT_SECONDS
        while self.lpstat("-o") and time.monotonic() < deadline:
            time.sleep(0.1)

    def job_ids(self, queue):
        return {line.split()[0] for line in self.lpstat("-W", "all", "-o", queue) if line.strip()}

    def capture_files(self):
        files = set()
        for name, folder in self.captures.items():
            if os.path.isdir(folder):
                files |= {(name, f) for f in os.listdir(folder) if f.endswith(".bin")}
        return files

    def printed(self, queue, jobs_before, captures_before):
        """Waits until the queue's new jobs are done and their bytes have all
        reached the listener; the count of jobs and each connection's bytes."""
        deadline = time.monotonic() + JOB_WAIT_SECONDS
        while self.lpstat("-o", queue) and time.monotonic() < deadline:
            time.sleep(0.1)
        jobs = self.job_ids(queue) - jobs_before
        fresh = sorted(self.capture_files() - captures_before)
        while len(fresh) < len(jobs) and time.monotonic() < deadline:
            time.sleep(0.1)
            fresh = sorted(self.capture_files() - captures_before)
        fields = ["jobs %d" % len(jobs)]
        for name, f in fresh:
            with open(os.path.join(self.captures[name], f), "rb") as data:
                content = data.read()
            fields.append("bytes %s %d sha256:%s" % (name, len(content), hashlib.sha256(content).hexdigest()))
        if len(fresh) < len(jobs):
            fields.append("missing %d capture(s) after %d s" % (len(jobs) - len(fresh), JOB_WAIT_SECONDS))
        return fields

    def recordings(self, wait):
        """What the recording browser received since the last call; when
        `wait`, the call's start is waited for."""
        out = os.path.join(self.work, "out")
        deadline = time.monotonic() + (OPEN_WAIT_SECONDS if wait else 0)
        while True:
            names = sorted(n for n in os.listdir(out) if n.startswith("arg."))
            if names or time.monotonic() >= deadline:
                break
            time.sleep(0.05)
        recorded = []
        for n in names:
            path = os.path.join(out, n)
            with open(path, encoding="utf-8", errors="replace") as f:
                recorded.append(f.read().removesuffix("\n"))
            os.remove(path)
        return recorded

    def store_line(self):
        """The label rows as the store file holds them after the calls."""
        path = os.path.join(self.work, "appdata", "Vorpin", "data.db")
        db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
        try:
            rows = db.execute("SELECT * FROM labels ORDER BY id").fetchall()
            version = db.execute("SELECT id, version FROM db_version").fetchall()
        finally:
            db.close()
        return "store\tlabels " + self.normalise(json.dumps(rows, ensure_ascii=False)) + \
               "\tdb_version " + json.dumps(version)


def shown_call(row):
    """The command and its arguments, long texts (pictures) shown by length and hash."""
    shown = row["text"]
    if not row["as_bytes"]:
        try:
            shown = json.dumps(abbreviated(json.loads(shown)), ensure_ascii=False, separators=(",", ":"))
        except ValueError:
            pass
    prefix = ""
    if row["window"]:
        prefix += "--window %s " % row["window"]
    if row["as_bytes"]:
        prefix += "--bytes "
    unset = [name for name, value in row["env"].items() if value is None]
    if unset:
        prefix += "(without %s) " % ",".join(unset)
    return prefix + row["command"] + " " + shown


def abbreviated(value):
    if isinstance(value, str) and len(value) > 100:
        return "<%d chars sha256:%s>" % (len(value), hashlib.sha256(value.encode()).hexdigest()[:16])
    if isinstance(value, list):
        return [abbreviated(v) for v in value]
    if isinstance(value, dict):
        return {k: abbreviated(v) for k, v in value.items()}
    return value


def read_env_file(path):
    env = {}
    with open(path) as f:
        for line in f:
            key, sep, value = line.rstrip("\n").partition("=")
            if sep:
                env[key] = value
    return env


def write_file(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def main():
    args = [a for a in sys.argv[1:] if a != "--write"]
    write = "--write" in sys.argv[1:]
    if len(args) != 3:
        sys.stderr.write(__doc__)
        return 2
    invoke, env_file, expected_path = args
    if not os.path.isfile(env_file):
        sys.stderr.write("invoke table: the private scheduler is not running (no %s)\n" % env_file)
        return 1
    work = tempfile.mkdtemp(prefix="vorpin-invoke-table.")
    os.chmod(work, stat.S_IRWXU | stat.S_IRGRP | stat.S_IXGRP | stat.S_IROTH | stat.S_IXOTH)
    try:
        table = Table(invoke, env_file, work)
        table.settle()
        lines = [table.run(row) for row in calls()]
        lines.append(table.store_line())
    finally:
        shutil.rmtree(work, ignore_errors=True)
    live = "".join(line + "\n" for line in lines)

    if write:
        with open(expected_path, "w", encoding="utf-8") as f:
            f.write(live)
        print("invoke table: wrote %d lines to %s" % (len(lines), expected_path))
        return 0
    with open(expected_path, encoding="utf-8") as f:
        expected = f.read()
    if live == expected:
        print("invoke table: %d calls, every line as expected" % (len(lines) - 1))
        return 0
    diff = difflib.unified_diff(expected.splitlines(keepends=True), live.splitlines(keepends=True),
                                "expected", "live", n=0)
    sys.stdout.writelines(diff)
    print("invoke table: the live table differs from %s" % expected_path)
    return 1


if __name__ == "__main__":
    sys.exit(main())
