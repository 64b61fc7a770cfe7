"""Runs the real program under a private X server (tests/with_display.sh) and reads its windows.

Each run gets its own HOME, XDG_* folders and APPDATA under a temporary
folder, so that the single-instance socket, the website data and the
database never touch the user's own. Window state is read with xwininfo and
xprop; the program's start-up trace (VORPIN_STARTUP_TRACE=1) gives the
instants of its own steps on the monotonic clock, which time.monotonic()
reads too.
"""

import base64
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import traceback

FONT_FILES = [
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
]
# The families of FONT_FILES as the font list gives them.
FONT_FAMILIES = ["DejaVu Sans", "DejaVu Serif", "Liberation Mono", "Liberation Sans"]


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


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
        lines = []
        for m in re.finditer(r"^vorpin-trace (\S+) (\S+)(?: (.*))?$", self.stderr(), re.M):
            lines.append((float(m.group(1)), m.group(2), m.group(3) or ""))
        return lines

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


# The waits are for things to happen, not limits on how fast: on a loaded
# machine any of them may take many times as long as on an idle one, so
# none gives up sooner than this.
MIN_WAIT = 30


def wait_for(probe, timeout, what, app=None, interval=0.02):
    """Polls `probe` until it returns a true value; fails after `timeout` s
    (MIN_WAIT at the least)."""
    deadline = time.monotonic() + max(timeout, MIN_WAIT)
    while True:
        value = probe()
        if value:
            return value
        if app is not None and app.proc.poll() is not None:
            raise Failure(f"the program ended (code {app.proc.returncode}) before {what}:\n{app.stderr()}")
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}" + (f"\n{app.stderr()}" if app else ""))
        time.sleep(interval)


class XEvents:
    """The creation, mapping, unmapping and destruction of the X server's
    top-level windows, as the server reports them (xev on the root window),
    each stamped with time.monotonic() on arrival. Unlike a look at a
    window's state now and then, no change is missed, however short."""

    _ready_property = "_VORPIN_EVENT_WATCH"

    def __init__(self):
        self._changed = threading.Condition()
        self.events = []  # (arrived at, event name, window id)
        self._ready = False
        self.proc = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure", "-event", "property"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        threading.Thread(target=self._read, daemon=True).start()
        # xev says nothing once it listens: a change of a root property it
        # then reports tells that it does.
        deadline = time.monotonic() + 30
        while True:
            run("xprop", "-root", "-f", self._ready_property, "8s", "-set", self._ready_property, "1")
            if self._wait(lambda: self._ready, 0.5):
                break
            code = self.proc.poll()
            check(code is None, f"the X event watcher (xev) ended with code {code} before it listened")
            check(time.monotonic() < deadline,
                  f"the X event watcher (xev) reported no change of the root property {self._ready_property} in 30 s")

    def _read(self):
        name = None
        for line in self.proc.stdout:
            header = re.match(r"(\w+) event, serial", line)
            if header:
                name = header.group(1)
                arrived = time.monotonic()
                continue
            if name is None:
                continue
            if name == "PropertyNotify":
                if self._ready_property in line:
                    with self._changed:
                        self._ready = True
                        self._changed.notify_all()
            else:
                window = re.search(r"\bwindow (0x[0-9a-f]+)", line)
                if window:
                    with self._changed:
                        self.events.append((arrived, name, window.group(1)))
                        self._changed.notify_all()
            name = None

    def _wait(self, condition, timeout):
        with self._changed:
            return self._changed.wait_for(condition, timeout)

    def of(self, wid):
        """The events of one window so far: [(arrived at, event name)]."""
        with self._changed:
            return [(t, e) for t, e, w in self.events if w == wid]

    def first(self, wid, event):
        """When the first such event of the window arrived, or None."""
        return next((t for t, e in self.of(wid) if e == event), None)

    def wait(self, wid, event, timeout, what, app=None):
        """Waits for an event of the window; returns when it arrived. A
        failure shows the window's events and the program's trace."""
        deadline = time.monotonic() + timeout
        while not self._wait(lambda: self.first(wid, event) is not None, 0.5):
            ended = app is not None and app.proc.poll() is not None
            if ended or time.monotonic() > deadline:
                reason = f"the program ended (code {app.proc.returncode})" if ended else f"{timeout} s passed"
                raise Failure(f"{reason} before {what}; events of {wid}: {self.describe(wid)}"
                              + (f"\n{app.stderr()}" if app else ""))
        return self.first(wid, event)

    def describe(self, wid):
        return ", ".join(f"{e} at {t:.3f}" for t, e in self.of(wid)) or "none"

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


def run(*cmd):
    return subprocess.run(cmd, capture_output=True, text=True).stdout


def toplevels():
    """The program's top-level windows (WM_CLASS instance "vorpin"): {id: name}."""
    out = {}
    for m in re.finditer(r'^\s+(0x[0-9a-f]+) "([^"]*)": \("vorpin" ', run("xwininfo", "-root", "-children"), re.M):
        out[m.group(1)] = m.group(2)
    return out


_roles = {}


def role(wid):
    """The WM_WINDOW_ROLE of a window: the shell sets it to the window's label."""
    if wid not in _roles:
        m = re.search(r'WM_WINDOW_ROLE\(STRING\) = "([^"]*)"', run("xprop", "-id", wid, "WM_WINDOW_ROLE"))
        if m is None:
            return None
        _roles[wid] = m.group(1)
    return _roles[wid]


def windows_by_label():
    """{label: window id} of the program's windows that exist now."""
    found = {}
    for wid in toplevels():
        label = role(wid)
        if label is not None:
            found[label] = wid
    return found


def position(wid):
    """(x, y, width, height) of a window on the screen."""
    info = run("xwininfo", "-id", wid)
    return (int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1)),
            int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1)),
            int(re.search(r"Width: (\d+)", info).group(1)), int(re.search(r"Height: (\d+)", info).group(1)))


def xdotool(*args):
    """Real X input (pointer and keys) on the test's display."""
    subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True)


def map_state(wid):
    """"IsViewable", "IsUnMapped" or None when the window is gone."""
    m = re.search(r"Map State: (\w+)", run("xwininfo", "-id", wid))
    return m.group(1) if m else None


def properties(wid):
    """Title, decorations, size hints and state of a window."""
    text = run("xprop", "-id", wid, "_NET_WM_NAME", "_MOTIF_WM_HINTS", "_NET_WM_STATE", "WM_NORMAL_HINTS")
    geometry = run("xwininfo", "-id", wid)

    def size(label, source):
        m = re.search(label + r": (\d+) by (\d+)", source)
        return (int(m.group(1)), int(m.group(2))) if m else None

    icon = re.search(r"Icon \((\d+) x (\d+)\)", run("xprop", "-id", wid, "_NET_WM_ICON"))
    motif = re.search(r"_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (.*)", text)
    fields = [int(v, 16) for v in motif.group(1).split(", ")] if motif else None
    title = re.search(r'_NET_WM_NAME\(UTF8_STRING\) = "([^"]*)"', text)
    return {
        "title": title.group(1) if title else None,
        # The Motif hints' second field holds the decorations when the first has bit 2.
        "decorated": not (fields and fields[0] & 2 and fields[2] == 0),
        "above": "_NET_WM_STATE_ABOVE" in text,
        "min_size": size("program specified minimum size", text),
        "max_size": size("program specified maximum size", text),
        "icon": (int(icon.group(1)), int(icon.group(2))) if icon else None,
        "size": (int(re.search(r"Width: (\d+)", geometry).group(1)), int(re.search(r"Height: (\d+)", geometry).group(1))),
    }


def main(test):
    """Runs `test(binary, sandbox)` and turns a Failure into exit code 1."""
    if len(sys.argv) < 2:
        sys.exit("usage: TEST.py PATH-TO-vorpin [more]")
    sandbox = Sandbox()
    try:
        test(sandbox, *sys.argv[1:])
    except Failure as failure:
        print(f"FAILED: {failure}")
        # Where in the test it failed: one wait or check can be reached from several steps.
        here = os.path.abspath(__file__)
        for frame in traceback.extract_tb(failure.__traceback__):
            if os.path.abspath(frame.filename) != here:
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


class WebDriver:
    """A WebKitWebDriver with sessions on the real program (automation on)."""

    def __init__(self, binary, sandbox, automation=True, **env):
        """`env`: more variables for the driver and the program it starts."""
        import socket

        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            self.port = s.getsockname()[1]
        self.binary = binary
        self.runtime_dir = sandbox.dirs["runtime"]
        self.storage_dirs = [sandbox.dirs["data"], sandbox.dirs["cache"]]
        self.log_path = os.path.join(sandbox.root, "webdriver.txt")
        self._log = open(self.log_path, "w")
        # The program inherits the driver's environment and standard error.
        env = sandbox.env(VORPIN_AUTOMATION="1", **env) if automation else sandbox.env(**env)
        self.proc = subprocess.Popen(["WebKitWebDriver", f"--port={self.port}"], env=env, stdout=self._log,
                                     stderr=subprocess.STDOUT)
        wait_for(self._ready, 10, "the WebDriver service")
        self.session = None

    def log(self):
        with open(self.log_path) as f:
            return f.read()

    def _ready(self):
        try:
            return self.request("GET", "/status", session=False)["ready"]
        except (OSError, Failure):
            return False

    def request(self, method, path, body=None, session=True, timeout=60):
        import json
        import urllib.error
        import urllib.request

        url = f"http://127.0.0.1:{self.port}" + (f"/session/{self.session}" if session else "") + path
        data = json.dumps(body).encode() if body is not None else None
        # A lookup races the page: a node it matched can leave the page
        # (a closing dialog or toast) before the driver makes its handle.
        # The lookup is then asked again; it has not changed anything.
        lookup = method == "POST" and path.endswith(("/element", "/elements"))
        for attempt in range(20):
            req = urllib.request.Request(url, data=data, method=method, headers={"Content-Type": "application/json"})
            try:
                with urllib.request.urlopen(req, timeout=timeout) as resp:
                    return json.loads(resp.read())["value"]
            except urllib.error.HTTPError as e:
                value = json.loads(e.read())["value"]
                if lookup and attempt < 19 and isinstance(value, dict) and value.get("error") == "stale element reference":
                    continue
                raise Failure(f"WebDriver {method} {path}: {value}\n{self.log()}")
            except TimeoutError:
                raise Failure(f"WebDriver {method} {path}: no answer within {timeout} s\n{self.log()}")

    def start(self, timeout=60, main_page=True):
        """A session: the driver starts the program and drives its main view;
        with `main_page` it returns once the main page has started loading."""
        caps = {"capabilities": {"alwaysMatch": {"webkitgtk:browserOptions": {"binary": self.binary, "args": []}}}}
        # A program of an earlier session is over only once its web
        # processes have written its storage and let go of its folders.
        wait_for(lambda: not any(holders(d) for d in self.storage_dirs), 60,
                 "the earlier program's web processes to end", interval=0.1)
        try:
            self.session = self.request("POST", "/session", caps, session=False, timeout=timeout)["sessionId"]
        except Failure as failure:
            raise Failure(f"{failure}\n{process_report(self.proc.pid)}\n"
                          f"holders of the run-time folder: {holders(self.runtime_dir)}")
        self.app_pids = children_of(self.proc.pid)
        check(self.app_pids, "the driver started no program")
        # The main window's page starts loading once the splash page has drawn.
        if main_page:
            wait_for(lambda: self.request("GET", "/url").startswith("vorpin://") and self.document_complete(), timeout,
                     "the main page loaded")

    def document_complete(self):
        """Whether the current view's document has loaded. A script that meets
        the view's navigation from its blank first document cannot answer;
        that counts as not yet."""
        try:
            return self.script("return document.readyState") == "complete"
        except Failure as failure:
            if "Could not parse script result" in str(failure):
                return False
            raise

    def end(self):
        """Ends the session and waits until the program has ended."""
        try:
            self.request("DELETE", "")
        except Failure:
            pass  # the program's windows may already be gone
        self.session = None
        wait_for(lambda: not any(alive(p) for p in self.app_pids), 10, "the program to end")

    def script(self, source, *args):
        return self.request("POST", "/execute/sync", {"script": source, "args": list(args)})

    def screenshot_png(self):
        """The current view's picture, PNG bytes. WebKit takes it from a frame
        the page paints after the request, which a still page drawn without a
        GPU never does: a transparent pixel changes colour while it is taken."""
        self.script("""
            const pixel = document.createElement("div");
            pixel.id = "__screenshotPaint";
            pixel.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;pointer-events:none";
            document.documentElement.append(pixel);
            let n = 0;
            pixel.dataset.timer = setInterval(() => { n = (n + 1) % 255; pixel.style.backgroundColor = `rgba(0, 0, ${n}, 0)`; }, 16);
            return null;""")
        try:
            return base64.b64decode(self.request("GET", "/screenshot"))
        finally:
            self.script("""
                const pixel = document.getElementById("__screenshotPaint");
                if (pixel) { clearInterval(Number(pixel.dataset.timer)); pixel.remove(); }
                return null;""")

    def invoke(self, command, args=None):
        """Calls a command through the page's bridge events, as bridge.ts does:
        returns {"id", "ok", "text"}."""
        source = """
            const [cmd, args, done] = arguments;
            const id = 1000000 + Math.floor(Math.random() * 1000000);
            window.addEventListener("vorpin:reply", function onReply(event) {
              const reply = JSON.parse(event.detail);
              if (reply.id !== id) return;
              window.removeEventListener("vorpin:reply", onReply);
              done(reply);
            });
            window.dispatchEvent(new CustomEvent("vorpin:call", { detail: JSON.stringify({ id, cmd, args }) }));
        """
        return self.request("POST", "/execute/async", {"script": source, "args": [command, args or {}]})

    def stop(self):
        if self.session is not None:
            try:
                self.end()
            except Failure:
                # The page may hold the close (unsaved changes ask first): the program is ended below,
                # and the test's own failure, if any, is the one reported.
                pass
        # A program the driver started but never drove, or one still asking, is ended the normal way.
        leftover = children_of(self.proc.pid)
        for pid in leftover:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass  # it ended meanwhile
        wait_for(lambda: not any(alive(p) for p in leftover), 10, "the program to end")
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self._log.close()
