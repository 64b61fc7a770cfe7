#!/usr/bin/python3
"""The start-up benchmark's floor: a bare WebKitGTK window of the main page.

    /usr/bin/python3 bench/bare_window.py DIST_DIR

One GTK window of the main window's size (1200 x 800, centred, its
WM_CLASS instance "vorpin" and WM_WINDOW_ROLE "bare-main") holding one web view that loads the built page
(DIST_DIR/index.html) from vorpin://localhost/, served from the files as
they are; no back end, no splash, no bridge. Runs until it is ended.
"""

import mimetypes
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import Gio, GLib, Gtk, WebKit2  # noqa: E402


def serve(dist):
    def on_request(request):
        path = os.path.normpath(request.get_path() or "/").lstrip("/") or "index.html"
        try:
            with open(os.path.join(dist, path), "rb") as f:
                data = f.read()
        except OSError as e:
            request.finish_error(GLib.Error.new_literal(Gio.io_error_quark(), str(e), Gio.IOErrorEnum.NOT_FOUND))
            return
        stream = Gio.MemoryInputStream.new_from_bytes(GLib.Bytes.new(data))
        mime = mimetypes.guess_type(path)[0] or "application/octet-stream"
        request.finish(stream, len(data), mime)

    return on_request


def main():
    dist = os.path.abspath(sys.argv[1])
    # The window's WM_CLASS instance, as the program's, by which the
    # benchmark finds it.
    GLib.set_prgname("vorpin")
    # As the program does on a machine without a GPU render node.
    if not any(n.startswith("renderD") for n in (os.listdir("/dev/dri") if os.path.isdir("/dev/dri") else [])):
        os.environ.setdefault("WEBKIT_DISABLE_DMABUF_RENDERER", "1")
    context = WebKit2.WebContext.get_default()
    context.register_uri_scheme("vorpin", serve(dist))
    security = context.get_security_manager()
    security.register_uri_scheme_as_secure("vorpin")
    security.register_uri_scheme_as_cors_enabled("vorpin")
    window = Gtk.Window(title="Vorpin")
    window.set_role("bare-main")
    window.set_default_size(1200, 800)
    window.set_position(Gtk.WindowPosition.CENTER)
    view = WebKit2.WebView.new_with_context(context)
    window.add(view)
    window.connect("destroy", Gtk.main_quit)
    view.load_uri("vorpin://localhost/index.html")
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
