#!/usr/bin/env python3
"""Bounded and true answers of the printer calls, on a private scheduler of
this test's own (start.sh): the scheduler is stopped here with SIGSTOP, and
other tests share theirs.

- raw ZPL reaches an lprint printer whose device reports its status only
  after 11 s (lprint answers Get-Printer-Attributes that late);
- a driverless queue whose printer accepts and never answers: the print says
  the printer did not answer within the bound;
- a paused queue (cupsdisable), on the raw and the driver road: the answer
  is {"waiting": ...} with "paused", and the job stays in the queue;
- a queue whose printer cannot be located: after the watch the answer gives
  the scheduler's reason;
- the scheduler stopped by SIGSTOP: list, dpi and print, all at once, each
  answer within 15 s and none with "Success" (SIGCONT on every way out).

usage: answers_test.py PATH-TO-vorpin-invoke
"""
import json
import os
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "invoke_table"))
from invoke_table import LABEL_PNG  # noqa: E402

failures = []


def check(ok, what):
    print(("ok: " if ok else "FAILED: ") + what, flush=True)
    if not ok:
        failures.append(what)


def read_env(path):
    with open(path) as f:
        return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)


class Harness:
    def __init__(self, invoke, work):
        self.invoke = invoke
        self.env_file = os.path.join(work, "cups.env")
        subprocess.run(["bash", os.path.join(HERE, "start.sh"), self.env_file], check=True)
        self.h = read_env(self.env_file)
        self.client = os.path.join(work, "client")
        os.makedirs(self.client)
        self.run_env = dict(os.environ, CUPS_SERVER=self.h["CUPS_SERVER"], CUPS_SERVERROOT=self.client,
                            HOME=self.client, XDG_CONFIG_HOME=self.client, LC_ALL="C.UTF-8")
        for name in ("LPDEST", "PRINTER"):
            self.run_env.pop(name, None)

    def stop(self):
        subprocess.run(["bash", os.path.join(HERE, "stop.sh"), self.env_file])

    def cups(self, *args):
        return subprocess.run(list(args), env=self.run_env, capture_output=True, text=True)

    def call(self, command, args):
        """(seconds, exit code, reply) of one call of vorpin-invoke."""
        started = time.monotonic()
        done = subprocess.run([self.invoke, command, json.dumps(args)], env=self.run_env, capture_output=True,
                              text=True, timeout=120)
        return time.monotonic() - started, done.returncode, done.stdout.strip()

    def as_lp(self, *args):
        lp_dir = os.path.join(self.h["VORPIN_CUPS_ROOT"], "lprint")
        return subprocess.run(["env", "-i", "PATH=/usr/bin:/bin", f"HOME={lp_dir}/home", f"TMPDIR={lp_dir}/tmp",
                               "setpriv", "--reuid=lp", "--regid=lp", "--init-groups"] + list(args),
                              capture_output=True, text=True)

    def jobs(self, queue):
        return [line for line in self.cups("lpstat", "-o", queue).stdout.splitlines() if line.strip()]


def payload(printer, protocol):
    return {"payload": {"printerName": printer, "imageData": LABEL_PNG, "width": 60, "height": 40, "offsetX": 0,
                        "offsetY": 0, "copies": 1, "dpi": 203, "protocol": protocol, "rotate90": None,
                        "printDepth": 12}}


def slow_printer(h, work):
    """lprint whose device answers its status query 11 s late."""
    folder = os.path.join(work, "capture-slow")
    os.makedirs(folder)
    listener = subprocess.Popen([sys.executable, os.path.join(HERE, "capture.py"), "--zpl-status", "--status-delay",
                                 "11", folder, "slow"], stdin=subprocess.DEVNULL)
    port_file = os.path.join(folder, "slow.port")
    while not os.path.exists(port_file):
        time.sleep(0.05)
    port = open(port_file).read().strip()
    added = h.as_lp("lprint", "add", "-d", "slow", "-m", "zpl_4inch-203dpi-dt", "-v", f"socket://127.0.0.1:{port}")
    check(added.returncode == 0, f"lprint add slow: {added.stderr.strip()}")
    made = h.cups("lpadmin", "-p", "vorpin-slow", "-E", "-v", h.h["VORPIN_CUPS_LPRINT_URI"] + "/slow", "-m",
                  "everywhere")
    check(made.returncode == 0, f"lpadmin vorpin-slow: {made.stderr.strip()}")
    return listener, os.path.join(folder, "slow")


def silent_listener():
    """A port that accepts connections and never answers."""
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    held = []

    def accept():
        while True:
            conn, _ = server.accept()
            held.append(conn)
    threading.Thread(target=accept, daemon=True).start()
    return server.getsockname()[1]


def run_parallel(calls):
    results = [None] * len(calls)

    def one(i, call):
        results[i] = call()
    threads = [threading.Thread(target=one, args=(i, c)) for i, c in enumerate(calls)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return results


def slow_and_silent_printers(h, work):
    listener, capture = slow_printer(h, work)
    try:
        # lprint probes its device again once its status is some seconds old
        # (it did when the queue was made).
        time.sleep(25)
        seconds, code, reply = h.call("print_label_protocol", payload("vorpin-slow", "ZPL"))
        print(f"raw ZPL to the slow printer: {seconds:.1f} s, exit {code}: {reply}", flush=True)
        check(seconds > 10, f"the printer answered late ({seconds:.1f} s)")
        check(code == 0 and reply == "null", "raw ZPL prints on a printer that answers after 11 s")
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and not [n for n in os.listdir(capture) if n.endswith(".bin")]:
            time.sleep(0.2)
        check(any(n.endswith(".bin") for n in os.listdir(capture)), "the slow printer's device got the job")
    finally:
        listener.terminate()


def silent_printer(h):
    port = silent_listener()
    made = h.cups("lpadmin", "-p", "vorpin-silent", "-E", "-v", f"ipp://127.0.0.1:{port}/ipp/print", "-m",
                  "drv:///sample.drv/zebra.ppd")
    check(made.returncode == 0, f"lpadmin vorpin-silent: {made.stderr.strip()}")
    seconds, code, reply = h.call("print_label_protocol", payload("vorpin-silent", "ZPL"))
    print(f"raw ZPL to a printer that never answers: {seconds:.1f} s, exit {code}: {reply}", flush=True)
    check(code == 1 and f"ipp://127.0.0.1:{port}/ipp/print did not answer within 30 s" in reply,
          "the silent printer's error says it did not answer within the bound")


def paused_queues(h):
    for queue, protocol in ((h.h["VORPIN_CUPS_RAW_QUEUE"], "EPL"), (h.h["VORPIN_CUPS_LABEL_QUEUE"], "windows_printing")):
        check(h.cups("cupsdisable", queue).returncode == 0, f"cupsdisable {queue}")
        before = len(h.jobs(queue))
        seconds, code, reply = h.call("print_label_protocol", payload(queue, protocol))
        print(f"{protocol} to the paused {queue}: {seconds:.1f} s, exit {code}: {reply}", flush=True)
        waiting = json.loads(reply).get("waiting", "") if reply.startswith("{") else ""
        check(code == 0 and "paused" in waiting and "resumed" in waiting,
              f"the paused {queue} is said so on the {protocol} road")
        check(seconds < 15, f"the paused {queue} is said so at once ({seconds:.1f} s)")
        check(len(h.jobs(queue)) == before + 1, f"the job waits in {queue}")
        h.cups("cancel", "-a", queue)
        h.cups("cupsenable", queue)


def printer_not_located(h):
    made = h.cups("lpadmin", "-p", "vorpin-nowhere", "-E", "-v", "socket://nowhere.invalid:9100")
    check(made.returncode == 0, f"lpadmin vorpin-nowhere: {made.stderr.strip()}")
    seconds, code, reply = h.call("print_label_protocol", payload("vorpin-nowhere", "ZPL"))
    print(f"raw ZPL to a printer that cannot be located: {seconds:.1f} s, exit {code}: {reply}", flush=True)
    waiting = json.loads(reply).get("waiting", "") if reply.startswith("{") else ""
    check(code == 0 and "Unable to locate printer" in waiting, "the watch's end gives the scheduler's reason")
    h.cups("cancel", "-a", "vorpin-nowhere")


def hung_scheduler(h):
    pid = int(open(os.path.join(h.h["VORPIN_CUPS_ROOT"], "run", "cupsd.pid")).read())
    os.kill(pid, signal.SIGSTOP)
    try:
        calls = [("list_printers", {}), ("get_printer_dpi", {"printerName": h.h["VORPIN_CUPS_LABEL_QUEUE"]}),
                 ("print_label_protocol", payload(h.h["VORPIN_CUPS_RAW_QUEUE"], "ZPL")),
                 ("print_label_protocol", payload(h.h["VORPIN_CUPS_LABEL_QUEUE"], "windows_printing"))]
        results = run_parallel([lambda c=c: h.call(*c) for c in calls])
    finally:
        os.kill(pid, signal.SIGCONT)
    for (command, _), (seconds, code, reply) in zip(calls, results):
        print(f"{command} on a stopped scheduler: {seconds:.1f} s, exit {code}: {reply}", flush=True)
        check(seconds < 15, f"{command} answers within 15 s ({seconds:.1f} s)")
        check("Success" not in reply and "successful" not in reply, f"{command} does not answer 'Success'")
        if command != "get_printer_dpi":
            check(code == 1 and "did not answer within" in reply, f"{command} says the scheduler did not answer")


def main():
    invoke = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="vorpin-answers.") as work:
        os.chmod(work, 0o755)
        h = Harness(invoke, work)
        try:
            threads = [threading.Thread(target=f) for f in (lambda: slow_and_silent_printers(h, work),
                                                             lambda: silent_printer(h),
                                                             lambda: printer_not_located(h))]
            for t in threads:
                t.start()
            paused_queues(h)
            for t in threads:
                t.join()
            hung_scheduler(h)
        finally:
            h.stop()
    if failures:
        print(f"{len(failures)} checks failed", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
