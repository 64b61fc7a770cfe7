"""The program under test: a sandboxed user for each run, the program's
process with its standard error and start-up trace, the processes below a
process, and a test's entry point.

Each run gets its own HOME, XDG_* folders and APPDATA under a temporary
folder, so that the single-instance socket, the website data and the
database never touch the user's own. The program's start-up trace
(VORPIN_STARTUP_TRACE=1) gives the instants of its own steps on the
monotonic clock, which time.monotonic() reads too.
"""

import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import traceback

from window.checks import Failure, wait_for

FONT_FILES = [
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
]
# The families of FONT_FILES as the font list gives them.
FONT_FAMILIES = ["DejaVu Sans", "DejaVu Serif", "Liberation Mono", "Liberation Sans"]


class Sandbox:
    """A temporary user: folders, environment, and a fontconfig file that
    holds only FONT_FILES."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="vorpin-shell-")
        self.dirs = {}
        for name in ("home", "data", "cache", "config", "runtime", "fonts"):
            path = os.path.join(self.root, name)
            os.makedirs(path, mode=0o700)
            self.dirs[name] = path
        for f in FONT_FILES:
            os.symlink(f, os.path.join(self.dirs["fonts"], os.path.basename(f)))
        self.fonts_conf = os.path.join(self.root, "fonts.conf")
        with open(self.fonts_conf, "w") as out:
            out.write(
                '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n'
                f'  <dir>{self.dirs["fonts"]}</dir>\n  <cachedir>{self.root}/fc-cache</cachedir>\n'
                "</fontconfig>\n"
            )

    def env(self, **extra):
        env = dict(os.environ)
        for key in [k for k in env if k.startswith("VORPIN_")]:
            del env[key]
        env.update(
            HOME=self.dirs["home"],
            XDG_DATA_HOME=self.dirs["data"],
            XDG_CACHE_HOME=self.dirs["cache"],
            XDG_CONFIG_HOME=self.dirs["config"],
            XDG_RUNTIME_DIR=self.dirs["runtime"],
            APPDATA=self.dirs["data"],
            FONTCONFIG_FILE=self.fonts_conf,
            LC_ALL="C.UTF-8",
            VORPIN_STARTUP_TRACE="1",
            # No accessibility bus under a bare X server.
            NO_AT_BRIDGE="1",
            # GTK keeps its settings (the file chooser's among them) in memory.
            GSETTINGS_BACKEND="memory",
        )
        env.update(extra)
        return env

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


def trace_lines(text):
    """The start-up trace lines in a program's standard error (or a log that
    holds it) as (seconds, event, detail)."""
    return [(float(m.group(1)), m.group(2), m.group(3) or "")
            for m in re.finditer(r"^vorpin-trace (\S+) (\S+)(?: (.*))?$", text, re.M)]


class App:
    """One process of the program with its standard error kept in a file."""

    def __init__(self, binary, sandbox, args=(), **env):
        self.stderr_path = os.path.join(sandbox.root, f"stderr-{time.monotonic_ns()}.txt")
        self._stderr = open(self.stderr_path, "w")
        self.launched_at = time.monotonic()
        self.proc = subprocess.Popen([binary, *args], env=sandbox.env(**env), stdout=subprocess.DEVNULL,
                                     stderr=self._stderr)

    def stderr(self):
        with open(self.stderr_path) as f:
            return f.read()

    def trace(self):
        """The trace lines so far as (seconds, event, detail)."""
        return trace_lines(self.stderr())

    def trace_time(self, event, detail=""):
        for t, e, d in self.trace():
            if e == event and d == detail:
                return t
        return None

    def started_at(self):
        for _, e, d in self.trace():
            if e == "start":
                return float(d)
        return None

    def wait_trace(self, event, detail="", timeout=15):
        return wait_for(lambda: self.trace_time(event, detail), timeout, f"trace line {event} {detail}", self)

    def stop(self, timeout=10):
        """Ends the program the normal way (SIGTERM) and returns its exit code."""
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
        try:
            code = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            code = self.proc.wait()
        self._stderr.close()
        return code


def wrapper(sandbox, binary):
    """A launcher that keeps the program's exit code in a file (for a driver,
    which starts the program itself): (launcher, code file)."""
    path = os.path.join(sandbox.root, "vorpin-wrapper.sh")
    code_file = os.path.join(sandbox.root, "exit-code")
    with open(path, "w") as f:
        f.write(f'#!/bin/sh\n"{binary}" "$@"\necho $? > "{code_file}"\n')
    os.chmod(path, stat.S_IRWXU)
    return path, code_file


# The modules whose frames a failure's report leaves out: where the checks,
# waits and driver requests raise, not where the test asked for them.
_PLUMBING = {"checks.py", "program.py", "webdriver.py", "x11.py"}


def main(test):
    """Runs `test(sandbox, *arguments)` and turns a Failure into exit code 1."""
    if len(sys.argv) < 2:
        sys.exit("usage: TEST.py PATH-TO-vorpin [more]")
    sandbox = Sandbox()
    try:
        test(sandbox, *sys.argv[1:])
    except Failure as failure:
        print(f"FAILED: {failure}")
        # Where in the test it failed: one wait or check can be reached from several steps.
        here = os.path.dirname(os.path.abspath(__file__))
        for frame in traceback.extract_tb(failure.__traceback__):
            path = os.path.abspath(frame.filename)
            if os.path.dirname(path) != here or os.path.basename(path) not in _PLUMBING:
                print(f"  at {os.path.basename(frame.filename)}:{frame.lineno} in {frame.name}")
        sys.exit(1)
    finally:
        sandbox.remove()
    print("passed")


def children_of(pid):
    """Process ids whose parent is `pid`."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                # pid (comm) state ppid ...: the command may hold spaces.
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        if ppid == pid:
            found.append(int(entry))
    return found


def descendants(pid):
    """Process ids below `pid`, at any depth."""
    found = []
    for child in children_of(pid):
        found += [child] + descendants(child)
    return found


def memory_kb(pid):
    """(resident, peak resident) of a process in kB, from /proc; None once the
    process has exited (a zombie's status has no memory lines)."""
    try:
        with open(f"/proc/{pid}/status") as f:
            fields = dict(line.split(":", 1) for line in f if ":" in line)
    except OSError:
        return None
    if "VmRSS" not in fields:
        return None
    return int(fields["VmRSS"].split()[0]), int(fields["VmHWM"].split()[0])


def web_processes(pids):
    """The web view's content processes below the given processes."""
    found = []
    for pid in pids:
        for below in descendants(pid):
            try:
                with open(f"/proc/{below}/comm") as f:
                    if f.read().startswith("WebKitWebProces"):
                        found.append(below)
            except OSError:
                continue
    return found


def process_report(pid):
    """The processes below `pid` with their state and, where gdb is at hand,
    the stacks of their threads: what a wait that never ended was waiting on."""
    lines = []
    for child in children_of(pid):
        try:
            with open(f"/proc/{child}/cmdline") as f:
                command = f.read().replace("\0", " ").strip()
            with open(f"/proc/{child}/stat") as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            continue
        lines.append(f"process {child} ({state}): {command}")
        if shutil.which("gdb"):
            stacks = subprocess.run(["gdb", "-p", str(child), "-batch", "-nx", "-ex", "thread apply all bt 25"],
                                    capture_output=True, text=True, timeout=120).stdout
            lines += [line for line in stacks.splitlines() if line.startswith(("Thread ", "#"))]
        lines.append(process_report(child))
    return "\n".join(line for line in lines if line)


def holders(folder):
    """The processes that hold files under `folder` open: {pid: command}."""
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            targets = [os.readlink(f"/proc/{entry}/fd/{fd}") for fd in os.listdir(f"/proc/{entry}/fd")]
            if any(t.startswith(folder + "/") for t in targets):
                with open(f"/proc/{entry}/cmdline") as f:
                    found[int(entry)] = f.read().replace("\0", " ").strip()
        except OSError:
            continue
    return found


def alive(pid):
    """Whether a process runs (a zombie has ended)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False
