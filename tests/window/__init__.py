"""The window tests' helpers: the real program run under a private X server
(tests/with_display.sh) and driven through WebKit's WebDriver, and the pages
and dialogs as those tests meet them.

The tests and benchmarks import the modules by name (`from window.canvas
import CanvasPage`); whatever runs them puts tests/ on PYTHONPATH (the ctest
registrations in tests/*.cmake, the scripts in bench/).

    checks         Failure, check and wait_for
    program        the sandboxed user, the program's process and trace, a test's entry
    webdriver      the WebDriver service and its sessions on the program
    x11            the X server's windows, input and pixels; close requests
    pictures       PNG pictures (screenshots, grabbed windows) as pixels
    keys           WebDriver's key codes
    views          the splash and main pages' views at start-up
    page           finding, clicking and typing on a page; message boxes
    canvas         the editor's stores and Konva stage, native pointer input
    editor         the editor window's controls by their labels
    print_dialog   the print dialog
    files          the save and export dialogs, the native save dialog, the label store
    open_dialog    the open dialog
    label_jobs     ZPL and TSPL jobs read back into dots
    print_scheduler the private print scheduler's settings, client side and captured jobs
    code_reads     codes read back by zbarimg, zxing-cpp and zint's own modules
    driver_streams label printer drivers' device streams read back into dots
"""
