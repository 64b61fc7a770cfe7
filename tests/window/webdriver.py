"""WebKit's WebDriver service (WebKitWebDriver) with sessions on the real
program, and the waits for that program's end."""

import base64
import contextlib
import json
import os
import signal
import socket
import subprocess
import urllib.error
import urllib.request

from window.checks import Failure, check, wait_for
from window.program import alive, children_of, holders, process_report

# The key under which the W3C protocol names an element.
ELEMENT = "element-6066-11e4-a52e-4f735466cecf"


class WebDriver:
    """A WebKitWebDriver with sessions on the real program (automation on)."""

    def __init__(self, binary, sandbox, automation=True, **env):
        """`env`: more variables for the driver and the program it starts."""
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


def program_ended(driver, code_file, what):
    """Waits until the program of the driver's session has ended by itself and
    returns its exit code, kept in `code_file` by a launcher of
    program.wrapper (the file is removed for the next run)."""
    wait_for(lambda: not any(alive(p) for p in driver.app_pids), 10, what)
    code = int(wait_for(lambda: os.path.exists(code_file) and open(code_file).read().strip(), 5, "the exit code"))
    os.remove(code_file)
    try:
        driver.request("DELETE", "")  # the program took the session with it
    except Failure:
        pass
    driver.session = None
    return code


def shell_caught_up(driver):
    """Returns once the shell has handled every call the page sent so far: the
    bridge answers a page's calls in the order they came."""
    reply = driver.invoke("plugin:window|is_maximized", {"label": "main"})
    check(reply["ok"], f"the shell refused a window query: {reply}")


@contextlib.contextmanager
def session(binary, sandbox, **env):
    """A WebDriver session on the program started for the block: ended when the block is through, and the
    service stopped however the block ends."""
    driver = WebDriver(binary, sandbox, **env)
    try:
        driver.start()
        yield driver
        driver.end()
    finally:
        driver.stop()
