#!/usr/bin/env python3
"""Bounded and true answers of the printer calls, on a private scheduler of
this test's own (start.sh): the scheduler is stopped here with SIGSTOP, and
other tests share theirs.

- raw ZPL and a driver print reach an lprint printer whose device reports
  its status only after 11 s (lprint answers Get-Printer-Attributes that
  late);
- a driverless queue whose printer accepts and never answers: the print says
  the printer did not answer within the bound;
- a paused queue (cupsdisable), on the raw and the driver road: the answer
  is {"waiting": ...} with "paused", and the job stays in the queue;
- a queue whose printer cannot be located: after the watch the answer gives
  the scheduler's reason;
- queues whose socket printer is off, whose IPP printer is down, and whose
  IPP printer hangs, on the driver and the raw road with 1 and 3 copies:
  the waiting reply within 15 s, counting the copies, the jobs kept in the
  queue (a raw job straight to the IPP printer that is down fails at once,
  leaving none);
- a listener that sends a byte every 0.2 s, as the scheduler (list, dpi,
  paper, print) and as a driverless printer (print): each answers within its
  bound plus 2 s;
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


def payload(printer, protocol, copies=1):
    return {"payload": {"printerName": printer, "imageData": LABEL_PNG, "width": 60, "height": 40, "offsetX": 0,
                        "offsetY": 0, "copies": copies, "dpi": 203, "protocol": protocol, "rotate90": None,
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


def closed_port():
    """A loopback port no one listens on."""
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def trickle_listener():
    """A port whose every connection is answered one byte every 0.2 s: an
    HTTP answer whose headers never end."""
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(16)

    def trickle(conn):
        words = b"HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nX-Slow: "
        try:
            for i in range(100000):
                conn.sendall(words[i:i + 1] if i < len(words) else b"a")
                time.sleep(0.2)
        except OSError:
            pass
        conn.close()

    def accept():
        while True:
            conn, _ = server.accept()
            threading.Thread(target=trickle, args=(conn,), daemon=True).start()
    threading.Thread(target=accept, daemon=True).start()
    return server.getsockname()[1]


def waiting_of(reply):
    return json.loads(reply).get("waiting", "") if reply.startswith("{") else ""


def unreachable_printers(h):
    """The off, down and hung printers, one thread a queue."""
    closed = closed_port()
    hung = silent_listener()
    zebra = ["-m", "drv:///sample.drv/zebra.ppd"]
    queues = {
        "vorpin-off": ([f"socket://127.0.0.1:{closed}"] + zebra, ("windows_printing", "ZPL")),
        "vorpin-down": ([f"ipp://127.0.0.1:{closed}/ipp/print"] + zebra, ("windows_printing", "ZPL")),
        "vorpin-down-raw": ([f"ipp://127.0.0.1:{closed}/ipp/print"], ("EPL",)),
        "vorpin-hung": ([f"ipp://127.0.0.1:{hung}/ipp/print"] + zebra, ("windows_printing",)),
    }
    for queue, (device, _) in queues.items():
        made = h.cups("lpadmin", "-p", queue, "-E", "-v", *device)
        check(made.returncode == 0, f"lpadmin {queue}: {made.stderr.strip()}")

    def one_queue(queue, protocols):
        for protocol in protocols:
            for copies in (1, 3):
                before = len(h.jobs(queue))
                seconds, code, reply = h.call("print_label_protocol", payload(queue, protocol, copies))
                print(f"{protocol} x{copies} to {queue}: {seconds:.1f} s, exit {code}: {reply}", flush=True)
                jobs = len(h.jobs(queue)) - before
                if queue == "vorpin-down" and protocol == "ZPL":
                    # Straight to the printer, which is not there: nothing waits.
                    check(code == 1 and "cannot reach the printer at" in reply and seconds < 15,
                          f"{protocol} x{copies} to {queue} says the printer cannot be reached")
                    check(jobs == 0, f"no job is left in {queue}")
                    continue
                waiting = waiting_of(reply)
                wanted = "3 copies of the label wait" if copies == 3 and protocol == "windows_printing" \
                    else "The label waits"
                check(code == 0 and waiting.startswith(wanted) and "until the printer can be reached: " in waiting,
                      f"{protocol} x{copies} to {queue} answers the waiting reply")
                check(seconds < 15, f"{protocol} x{copies} to {queue} answers within 15 s ({seconds:.1f} s)")
                want_jobs = copies if protocol == "windows_printing" else 1
                check(jobs == want_jobs, f"{want_jobs} jobs of {protocol} x{copies} wait in {queue} ({jobs})")
        h.cups("cancel", "-a", queue)

    threads = [threading.Thread(target=one_queue, args=(q, p)) for q, (_, p) in queues.items()]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


def trickling_scheduler(h):
    """A scheduler that answers a byte every 0.2 s: list (5 s), dpi, paper
    and print (10 s) each answer within their bound plus 2 s."""
    port = trickle_listener()
    env = dict(h.run_env, CUPS_SERVER=f"127.0.0.1:{port}")
    queue = h.h["VORPIN_CUPS_LABEL_QUEUE"]
    calls = [("list_printers", {}, 5), ("get_printer_dpi", {"printerName": queue}, 10),
             ("get_label_paper", {"printerName": queue, "width": 60, "height": 40}, 10),
             ("print_label_protocol", payload(queue, "windows_printing"), 10),
             ("print_label_protocol", payload(h.h["VORPIN_CUPS_RAW_QUEUE"], "ZPL"), 10)]

    def one(command, args):
        started = time.monotonic()
        done = subprocess.run([h.invoke, command, json.dumps(args)], env=env, capture_output=True, text=True,
                              timeout=120)
        return time.monotonic() - started, done.returncode, done.stdout.strip()
    results = run_parallel([lambda c=c: one(c[0], c[1]) for c in calls])
    for (command, _, bound), (seconds, code, reply) in zip(calls, results):
        print(f"{command} on a trickling scheduler: {seconds:.1f} s, exit {code}: {reply}", flush=True)
        check(seconds < bound + 2, f"{command} answers within {bound + 2} s ({seconds:.1f} s)")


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


def slow_printer_prints(h, work):
    """Raw ZPL straight to the slow printer, and a driver print through the
    scheduler to it, each once lprint asks its device afresh: both print."""
    listener, capture = slow_printer(h, work)

    def jobs_captured():
        return len([n for n in os.listdir(capture) if n.endswith(".bin")])
    try:
        for count, protocol in enumerate(("ZPL", "windows_printing"), start=1):
            # lprint probes its device again once its status is some seconds
            # old (it did when the queue was made, and at the last job).
            time.sleep(25)
            seconds, code, reply = h.call("print_label_protocol", payload("vorpin-slow", protocol))
            print(f"{protocol} to the slow printer: {seconds:.1f} s, exit {code}: {reply}", flush=True)
            check(seconds < 15, f"{protocol} to the slow printer answers within 15 s ({seconds:.1f} s)")
            if protocol == "ZPL":
                check(seconds > 10, f"the printer answered late ({seconds:.1f} s)")
                check(code == 0 and reply == "null", "raw ZPL prints on a printer that answers after 11 s")
            else:
                check(code == 0, "the driver print to a printer that answers after 11 s is taken")
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline and jobs_captured() < count:
                time.sleep(0.2)
            check(jobs_captured() == count, f"the slow printer's device got the {protocol} job")
    finally:
        listener.terminate()


def unanswering_printer(h, queue, port, what):
    """A raw print straight to a driverless printer at `port` that gives no
    answer: it says so within its bound (30 s) plus 2 s."""
    made = h.cups("lpadmin", "-p", queue, "-E", "-v", f"ipp://127.0.0.1:{port}/ipp/print", "-m",
                  "drv:///sample.drv/zebra.ppd")
    check(made.returncode == 0, f"lpadmin {queue}: {made.stderr.strip()}")
    seconds, code, reply = h.call("print_label_protocol", payload(queue, "ZPL"))
    print(f"raw ZPL to a printer that {what}: {seconds:.1f} s, exit {code}: {reply}", flush=True)
    check(code == 1 and f"ipp://127.0.0.1:{port}/ipp/print did not answer within 30 s" in reply,
          f"the error of the printer that {what} says it did not answer within the bound")
    check(seconds < 32, f"the raw print to the printer that {what} answers within 32 s ({seconds:.1f} s)")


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


def run_on_own_harness(invoke, prefix, body):
    """body(h) on a harness of the test's own; the exit code of the checks."""
    with tempfile.TemporaryDirectory(prefix=prefix) as work:
        os.chmod(work, 0o755)
        h = Harness(invoke, work)
        try:
            body(h, work)
        finally:
            h.stop()
    if failures:
        print(f"{len(failures)} checks failed", flush=True)
        return 1
    return 0


def all_cases(h, work):
    threads = [threading.Thread(target=f) for f in (lambda: slow_printer_prints(h, work),
                                                     lambda: unanswering_printer(
                                                         h, "vorpin-silent", silent_listener(), "never answers"),
                                                     lambda: printer_not_located(h),
                                                     lambda: unreachable_printers(h),
                                                     lambda: unanswering_printer(
                                                         h, "vorpin-trickle", trickle_listener(), "trickles"),
                                                     lambda: trickling_scheduler(h))]
    for t in threads:
        t.start()
    paused_queues(h)
    for t in threads:
        t.join()
    hung_scheduler(h)


if __name__ == "__main__":
    sys.exit(run_on_own_harness(sys.argv[1], "vorpin-answers.", all_cases))
