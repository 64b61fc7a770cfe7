"""Failures, checks and waits: the waits are for events, polled, never a
fixed sleep."""

import time


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# The waits are for things to happen, not limits on how fast: on a loaded
# machine any of them may take many times as long as on an idle one, so
# none gives up sooner than this.
MIN_WAIT = 30


def wait_for(probe, timeout, what, app=None, interval=0.02):
    """Polls `probe` until it returns a true value; fails after `timeout` s
    (MIN_WAIT at the least). With `app` (a running process with stderr()), an
    end of that process fails the wait at once."""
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
