"""The program's two pages as the start-up sees them: the splash and main
pages' views in a session, the program's start-up trace in the driver's
log, and the main page's state before its bundle runs."""

from window.checks import check, wait_for
from window.program import trace_lines

SPLASH_URL = "vorpin://localhost/splashscreen.html"
MAIN_URL = "vorpin://localhost/index.html"


def switch_to(driver, url):
    """Makes the view showing `url` the session's current one, once there is
    one (the main page loads after the splash page has drawn); returns its handle."""
    def find():
        for handle in driver.request("GET", "/window/handles"):
            driver.request("POST", "/window", {"handle": handle})
            if driver.request("GET", "/url") == url:
                return handle
        return None
    return wait_for(find, 15, f"a view showing {url}")


def wait_main_page(driver):
    """Waits until the main page has loaded and its root shell is drawn."""
    wait_for(driver.document_complete, 15, "the main page loaded")
    wait_for(lambda: driver.script("return !!document.querySelector('#root > .app-root-shell')"), 15,
             "the root shell")


def trace(driver):
    """The program's start-up trace lines so far, from the driver's log, as (seconds, event, detail)."""
    return trace_lines(driver.log())


def trace_times(driver, event, detail=""):
    return [t for t, e, d in trace(driver) if e == event and d == detail]


# Loads the served main page into a frame without its module bundle and
# reads the frame once it has loaded: the head's inline script and style
# sheet have run, the bundle never does. (The pages' policy runs no script
# a test would add to the page, so the state is read from outside.)
_PROBE_SCRIPT = r"""
const done = arguments[0];
fetch("/index.html").then((r) => r.text()).then((html) => {
  const marked = html.replace(/<script type="module"[^>]*><\/script>/, "");
  if (marked === html) { done("the served page has no module bundle"); return; }
  const frame = document.createElement("iframe");
  frame.onload = () => {
    const doc = frame.contentDocument, win = frame.contentWindow;
    done({
      theme: doc.documentElement.getAttribute('data-theme'),
      scheme: doc.documentElement.style.colorScheme,
      htmlBackground: win.getComputedStyle(doc.documentElement).backgroundColor,
      bodyBackground: win.getComputedStyle(doc.body).backgroundColor,
      sheets: doc.styleSheets.length,
      bundleRan: typeof win.labelName !== 'undefined' || !!doc.querySelector('#root > *')});
    frame.remove();
  };
  frame.srcdoc = marked;
  document.body.append(frame);
}, (error) => done(String(error)));
"""


def before_bundle(driver):
    """What the main page shows before its bundle runs, as a record of the probe above."""
    result = driver.request("POST", "/execute/async", {"args": [], "script": _PROBE_SCRIPT})
    check(isinstance(result, dict), f"probe of the main page: {result}")
    return result
