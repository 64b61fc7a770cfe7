#!/usr/bin/env python3
"""A window that closes while a task it started still runs: the task's reply
finds its window gone, and the program goes on answering and ends normally.
The task is a printer listing that a scheduler of the test's own holds: it
accepts connections and answers none, until the test lets them go."""

import os
import socket
import threading

from window.checks import check, wait_for
from window.program import main
from window.views import MAIN_URL, SPLASH_URL, switch_to
from window.webdriver import WebDriver

# Sends a call from the current page without waiting for its reply; with a
# delay the call leaves after the script has returned (a call that closes the
# window must not overtake the script's result).
SEND = """
    const [cmd, args, delay] = arguments;
    const send = () =>
      window.dispatchEvent(new CustomEvent("vorpin:call", { detail: JSON.stringify({ id: 5000000, cmd, args }) }));
    if (delay) setTimeout(send, delay); else send();
    return null;
"""


class HeldScheduler:
    """Holds every connection until released; after that closes each at once."""

    def __init__(self):
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(16)
        self.port = self.sock.getsockname()[1]
        self.accepted = 0
        self.held = []
        self.released = False
        self.lock = threading.Lock()
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            with self.lock:
                self.accepted += 1
                if self.released:
                    conn.close()
                else:
                    self.held.append(conn)

    def release(self):
        with self.lock:
            self.released = True
            for conn in self.held:
                conn.close()
            self.held = []

    def close(self):
        self.release()
        self.sock.close()


def test(sandbox, binary):
    scheduler = HeldScheduler()
    os.environ["CUPS_SERVER"] = f"127.0.0.1:{scheduler.port}"
    driver = WebDriver(binary, sandbox)
    try:
        # The splash window goes once the main page has started: it is used before that page loads.
        driver.start(main_page=False)
        switch_to(driver, SPLASH_URL)
        wait_for(driver.document_complete, 15, "the splash page loaded")

        # The splash page starts a listing; once the scheduler holds it, the
        # page closes its own window.
        driver.script(SEND, "list_printers", {}, 0)
        wait_for(lambda: scheduler.accepted >= 1, 30, "the listing to reach the scheduler")
        driver.script(SEND, "close_window", {}, 50)
        wait_for(lambda: " destroyed splashscreen" in driver.log(), 15, "the splash window destroyed")

        # The scheduler lets go: the splash's task ends with its window gone,
        # and the main page's calls are answered as before.
        scheduler.release()
        switch_to(driver, MAIN_URL)
        wait_for(driver.document_complete, 15, "the main page loaded")
        listing = driver.invoke("list_printers", {})
        check(listing["id"] is not None, f"the main page's listing: {listing}")
        reply = driver.invoke("get_platform_info", {})
        check(reply["ok"] and reply["text"] == '"linux"', f"get_platform_info: {reply}")
        driver.end()
        log = driver.log()
        check("CRITICAL" not in log and "Segmentation" not in log, f"the program's log:\n{log}")
    finally:
        driver.stop()
        scheduler.close()


if __name__ == "__main__":
    main(test)
