"""The X server the tests run under: the program's top-level windows and
their state (xwininfo, xprop), the server's window events (xev), real
pointer and key input (xdotool), a window's pixels read straight from the
server (libX11), and close requests sent the way a window manager sends
them."""

import ctypes
import re
import subprocess
import tempfile
import threading
import time

from window.checks import Failure, check
from window.pictures import Picture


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
        # What xev says on stderr is kept for the failure text: it is the
        # only account of why it ended.
        self._errors = tempfile.TemporaryFile(mode="w+")
        self.proc = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure", "-event", "property"],
                                     stdout=subprocess.PIPE, stderr=self._errors, text=True)
        threading.Thread(target=self._read, daemon=True).start()
        # xev says nothing once it listens: a change of a root property it
        # then reports tells that it does.
        deadline = time.monotonic() + 30
        while True:
            run("xprop", "-root", "-f", self._ready_property, "8s", "-set", self._ready_property, "1")
            if self._wait(lambda: self._ready, 0.5):
                break
            code = self.proc.poll()
            check(code is None, f"the X event watcher (xev) ended with code {code} before it listened: {self._said()}")
            check(time.monotonic() < deadline,
                  f"the X event watcher (xev) reported no change of the root property {self._ready_property} in 30 s")

    def _said(self):
        self._errors.seek(0)
        return self._errors.read().strip() or "it said nothing"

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


def wait_window_property(wid, name, pattern, timeout, what):
    """Waits until the window's property `name` says something matching
    `pattern`, as the X server reports its changes (xprop -spy prints the
    property and then each change of it); returns the match. GTK writes
    some properties, such as the size hints, only once it has laid the
    window out, which can be after the window was shown."""
    spy = subprocess.Popen(["stdbuf", "-oL", "xprop", "-id", wid, "-spy", name], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
    said = []
    changed = threading.Condition()

    def read():
        for line in spy.stdout:
            with changed:
                said.append(line.strip())
                changed.notify_all()

    threading.Thread(target=read, daemon=True).start()
    try:
        with changed:
            found = changed.wait_for(lambda: next((m for line in said if (m := re.search(pattern, line))), None), timeout)
            check(found is not None, f"{what}: {name} of {wid} did not match {pattern!r} in {timeout} s; it said {said}")
            return found
    finally:
        spy.kill()
        spy.wait()


def properties(wid, min_size_hint=False):
    """Title, decorations, size hints and state of a window; with
    `min_size_hint`, once its size hints hold a minimum size."""
    if min_size_hint:
        wait_window_property(wid, "WM_NORMAL_HINTS", "program specified minimum size", 30, "the minimum size")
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
