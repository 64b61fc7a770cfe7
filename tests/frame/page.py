"""The main page and the splash page as WebDriver tests see them: the two
pages' views, the start-up trace in the driver's log, close requests sent
the way a window manager sends them, and pictures read back into pixels
(the X server's own, and WebDriver's screenshots)."""

import ctypes
import os
import re
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shell"))

from harness import check, wait_for  # noqa: E402
from png_rows import decode_png_rows  # noqa: E402

SPLASH_URL = "vorpin://localhost/splashscreen.html"
MAIN_URL = "vorpin://localhost/index.html"
SETTINGS_KEY = "vorpin.labelSettings"


# ---------------------------------------------------------------------------
# Views and the start-up trace
# ---------------------------------------------------------------------------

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
    return [(float(m.group(1)), m.group(2), m.group(3) or "")
            for m in re.finditer(r"^vorpin-trace (\S+) (\S+)(?: (.*))?$", driver.log(), re.M)]


def trace_times(driver, event, detail=""):
    return [t for t, e, d in trace(driver) if e == event and d == detail]


# ---------------------------------------------------------------------------
# Close requests as a window manager sends them
# ---------------------------------------------------------------------------

class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


# X errors (a window unmapped or gone while it is read) make the read fail
# instead of ending the process, as Xlib's default handler would.
_X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, event: 0)
_x11 = None


def _xlib():
    """libX11 with the signatures used here."""
    global _x11
    if _x11 is not None:
        return _x11
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(_XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetPixel.restype = ctypes.c_ulong
    x11.XGetPixel.argtypes = [ctypes.POINTER(_XImage), ctypes.c_int, ctypes.c_int]
    x11.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_XWindowAttributes)]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSetErrorHandler(_X_ERROR_HANDLER)
    _x11 = x11
    return x11


class PixelWatch:
    """Reads a window straight from the X server: fast enough to follow a
    window's first frames (`import` takes a few hundred ms). A window that is
    not shown or gone reads as None. Without a window id it reads the screen."""

    def __init__(self, window_id=None):
        self.x11 = _xlib()
        self.display = self.x11.XOpenDisplay(None)
        check(self.display, "cannot open the X display")
        self.window = int(window_id, 16) if window_id else self.x11.XDefaultRootWindow(self.display)

    def _image(self, x, y, width, height):
        image = self.x11.XGetImage(self.display, self.window, x, y, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        return image if image else None

    def pixel(self, x, y):
        """The (r, g, b) at a point of the window, or None while it cannot be read."""
        image = self._image(x, y, 1, 1)
        if image is None:
            return None
        value = self.x11.XGetPixel(image, 0, 0)
        self.x11.XDestroyImage(image)
        return (value >> 16) & 255, (value >> 8) & 255, value & 255

    def viewable(self):
        """Whether the window is mapped and shown (its parents too)."""
        attributes = _XWindowAttributes()
        if not self.x11.XGetWindowAttributes(self.display, self.window, ctypes.byref(attributes)):
            return False
        return attributes.map_state == 2  # IsViewable

    def picture(self, box=None):
        """The window's pixels (or those of a box: left, top, width, height) as a
        Picture, or None while they cannot be read."""
        if box is None:
            attributes = _XWindowAttributes()
            if not self.x11.XGetWindowAttributes(self.display, self.window, ctypes.byref(attributes)):
                return None
            box = (0, 0, attributes.width, attributes.height)
        image = self._image(*box)
        if image is None:
            return None
        try:
            info = image.contents
            width, height, stride = info.width, info.height, info.bytes_per_line
            if info.bits_per_pixel != 32:
                return None
            raw = ctypes.string_at(info.data, stride * height)
        finally:
            self.x11.XDestroyImage(image)
        # 32-bit pixels B, G, R, unused (little-endian), rows padded to the stride.
        rgb = bytearray(3 * width * height)
        for y in range(height):
            row = raw[y * stride:y * stride + 4 * width]
            out = 3 * width * y
            rgb[out:out + 3 * width:3] = row[2::4]
            rgb[out + 1:out + 3 * width:3] = row[1::4]
            rgb[out + 2:out + 3 * width:3] = row[0::4]
        return Picture(width, height, bytes(rgb))

    def close(self):
        self.x11.XCloseDisplay(self.display)


def request_close(window_id):
    """Sends the window a WM_DELETE_WINDOW message, as a window manager's close button does."""
    x11 = _xlib()
    display = x11.XOpenDisplay(None)
    check(display, "cannot open the X display")
    try:
        event = _XEvent()
        message = event.xclient
        message.type = 33  # ClientMessage
        message.window = int(window_id, 16)
        message.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        message.format = 32
        message.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        message.data[1] = 0  # CurrentTime
        check(x11.XSendEvent(display, message.window, 0, 0, ctypes.byref(event)) != 0, "XSendEvent failed")
        x11.XFlush(display)
    finally:
        x11.XCloseDisplay(display)


# ---------------------------------------------------------------------------
# Pictures
# ---------------------------------------------------------------------------

class Picture:
    """RGB pixels, row by row."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def pixels(self, box=None):
        """The pixels of a box (left, top, width, height) in this picture, clipped to it."""
        left, top, w, h = box or (0, 0, self.width, self.height)
        for y in range(max(0, int(top)), min(self.height, int(top + h))):
            for x in range(max(0, int(left)), min(self.width, int(left + w))):
                yield self.pixel(x, y)

    def save_png(self, path):
        """Writes the picture as an 8-bit RGB PNG."""
        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        stride = 3 * self.width
        rows = b"".join(b"\0" + self.rgb[y * stride:(y + 1) * stride] for y in range(self.height))
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))

    def colours(self, box=None):
        return set(self.pixels(box))

    def mean(self, box=None):
        total, n = [0, 0, 0], 0
        for p in self.pixels(box):
            for c in range(3):
                total[c] += p[c]
            n += 1
        return tuple(t / max(n, 1) for t in total)


def grab_window(window_id, path=None):
    """The window as the X server shows it; kept as a PNG at `path` when given."""
    watch = PixelWatch(window_id)
    try:
        picture = watch.picture()
    finally:
        watch.close()
    check(picture is not None, f"the window {window_id} cannot be read (not shown)")
    if path:
        picture.save_png(path)
    return picture


def screenshot(driver, path=None):
    """WebDriver's screenshot of the current view; kept at `path` when given."""
    data = driver.screenshot_png()
    if path:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    return decode_png(data)


def decode_png(data):
    """An 8-bit RGB or RGBA, non-interlaced PNG as a Picture (alpha dropped)."""
    width, height, channels, rows = decode_png_rows(data)
    stride = width * channels
    rgb = bytearray()
    for line in rows:
        if channels == 3:
            rgb += line
        else:
            for i in range(0, stride, 4):
                rgb += line[i:i + 3]
    return Picture(width, height, bytes(rgb))


# ---------------------------------------------------------------------------
# The main page before its bundle runs
# ---------------------------------------------------------------------------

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
