#!/usr/bin/env python3
"""A scheduler restarted in the middle of a print, on a private scheduler of
this test's own (start.sh): at 30 points of a print, spread from its start to
past the hand-over of its jobs, cupsd is ended (SIGTERM) and started again
with the same settings. Half the prints are driver prints of 2 copies, half
raw ZPL jobs. For each point:

- a print of which a job is in the queue (with its document) answers no
  failure;
- a failure names its cause;
- no job is left without its document.

It prints one row a point: delay, road, answer, jobs in the queue.

usage: restart_test.py PATH-TO-vorpin-invoke
"""
import json
import os
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from answers_test import check, payload, run_on_own_harness  # noqa: E402

POINTS = 30
# The points of a print, seconds from its start: the program's start, the
# queue's lookup, the drawing and the hand-over lie within them.
STEP = 0.012


def restart_scheduler(h):
    """Ends cupsd and starts it again as start.sh did."""
    root = h.h["VORPIN_CUPS_ROOT"]
    pid_file = os.path.join(root, "run", "cupsd.pid")
    pid = int(open(pid_file).read())
    os.kill(pid, signal.SIGTERM)
    for _ in range(200):
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            break
        time.sleep(0.02)
    log = open(os.path.join(root, "log", "cupsd.out"), "a")
    started = subprocess.Popen(["setsid", "cupsd", "-f", "-c", os.path.join(root, "conf", "cupsd.conf"), "-s",
                                os.path.join(root, "conf", "cups-files.conf")], stdin=subprocess.DEVNULL,
                               stdout=log, stderr=log)
    with open(pid_file, "w") as f:
        f.write(f"{started.pid}\n")
    for _ in range(200):
        if "is running" in h.cups("lpstat", "-r").stdout:
            return
        time.sleep(0.05)
    check(False, "the scheduler came back")


def job_ids(h, queue):
    ids = []
    for line in h.cups("lpstat", "-W", "all", "-o", queue).stdout.splitlines():
        if line.strip():
            ids.append(int(line.split()[0].rsplit("-", 1)[1]))
    return ids


def restarts(h, _work):
    spool = h.h["VORPIN_CUPS_SPOOL"]
    for point in range(POINTS):
        driver = point % 2 == 0
        queue = h.h["VORPIN_CUPS_LABEL_QUEUE"] if driver else h.h["VORPIN_CUPS_RAW_QUEUE"]
        args = payload(queue, "windows_printing", 2) if driver else payload(queue, "ZPL")
        before = set(job_ids(h, queue))
        delay = (point // 2) * 2 * STEP + (STEP if not driver else 0)
        started = time.monotonic()
        run = subprocess.Popen([h.invoke, "print_label_protocol", json.dumps(args)], env=h.run_env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        time.sleep(max(0.0, delay - (time.monotonic() - started)))
        restart_scheduler(h)
        reply = run.communicate(timeout=60)[0].strip()
        code = run.returncode
        new = sorted(set(job_ids(h, queue)) - before)
        with_document = [j for j in new if os.path.exists(os.path.join(spool, f"d{j:05d}-001"))]
        road = "driver x2" if driver else "raw ZPL"
        print(f"| {delay:.3f} s | {road} | exit {code}: {reply} | jobs {len(new)}, "
              f"with their document {len(with_document)} |", flush=True)
        check(len(with_document) == len(new), f"point {point}: no job without its document")
        if with_document:
            check(code == 0, f"point {point}: a print that arrived answers no failure")
        else:
            check(code == 1 and ": " in reply, f"point {point}: a print that did not arrive names why")
        h.cups("cancel", "-a", queue)


if __name__ == "__main__":
    sys.exit(run_on_own_harness(sys.argv[1], "vorpin-restart.", restarts))
