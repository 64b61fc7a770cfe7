#!/usr/bin/env python3
"""The fatal start-up paths end with exit code 101 and one line on standard
error: no display to show the windows on, and a running instance (the lock
is held) that cannot be reached to hand over to."""

import fcntl
import os
import subprocess
import time

from window.checks import check
from window.program import main


def launch(binary, env):
    started = time.monotonic()
    done = subprocess.run([binary], env=env, capture_output=True, text=True, timeout=30)
    return done.returncode, done.stderr, time.monotonic() - started


def test(sandbox, binary):
    env = sandbox.env()
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    code, stderr, _ = launch(binary, env)
    check(code == 101, f"without a display: exit code {code}")
    check(stderr.endswith("vorpin: error while running application: cannot open the display\n"),
          f"without a display: {stderr!r}")

    # The lock held by a process that never listens: the launch must not
    # claim it handed over.
    lock_path = os.path.join(sandbox.dirs["runtime"], "com.kembu.vorpin.lock")
    with open(lock_path, "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        code, stderr, took = launch(binary, env)
    check(code == 101, f"with an unreachable instance: exit code {code}")
    check("the running instance could not be reached" in stderr, f"with an unreachable instance: {stderr!r}")
    check(took < 5, f"the launch gave up only after {took:.1f} s")


if __name__ == "__main__":
    main(test)
