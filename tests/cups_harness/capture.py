#!/usr/bin/env python3
"""Capture listener of the CUPS test harness: a stand-in for network label
printers. For each NAME it listens on 127.0.0.1 (a free port), writes the
port to DIR/NAME.port and the bytes of every connection to DIR/NAME/NNNNNN.bin.
A file appears under its final name only when its connection has ended, so a
reader never sees half a job. The listener's process id goes to DIR/capture.pid.

With --zpl-status the listener stands in for ZPL printers behind a printer
application, which asks its device for the printer's status (~HQES) between
jobs: such a query is answered as a ready printer does and kept as no job,
and neither is a connection that sent nothing. With --status-delay SECONDS
as well, each status answer comes that many seconds late (a printer slow to
report), with "never" it never comes (the connection is held open).

usage: capture.py [--zpl-status [--status-delay SECONDS|never]] DIR NAME [NAME...]
"""
import os
import socket
import sys
import threading
import time


STATUS_QUERY = b"~HQES"
# A ZPL printer's status answer: no errors, no warnings.
READY_STATUS = (b"\x02  PRINTER STATUS                            \x03\r\n"
                b"\x02   ERRORS:         0 00000000 00000000 \x03\r\n"
                b"\x02   WARNINGS:       0 00000000 00000000 \x03\r\n")


def serve(directory, name, zpl_status, status_delay):
    out_dir = os.path.join(directory, name)
    os.makedirs(out_dir, exist_ok=True)
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    port_file = os.path.join(directory, name + ".port")
    with open(port_file + ".tmp", "w") as f:
        f.write("%d\n" % server.getsockname()[1])
    os.rename(port_file + ".tmp", port_file)

    counter = [0]
    lock = threading.Lock()

    def take(conn):
        with lock:
            counter[0] += 1
            seq = counter[0]
        part = os.path.join(out_dir, "%06d.part" % seq)
        received = 0
        status_query = False
        with conn, open(part, "wb") as f:
            while True:
                chunk = conn.recv(65536)
                if not chunk:
                    break
                if zpl_status and received == 0 and chunk.startswith(STATUS_QUERY):
                    status_query = True
                    if status_delay is None:
                        threading.Event().wait()
                    # A late answer comes in two halves, so that no wait
                    # for its next bytes is longer than half the delay:
                    # its first line, then the rest.
                    first, rest = READY_STATUS.split(b"\n", 1)
                    time.sleep(status_delay / 2)
                    conn.sendall(first + b"\n")
                    time.sleep(status_delay / 2)
                    conn.sendall(rest)
                    # The answer ends where the connection's sending side does.
                    conn.shutdown(socket.SHUT_WR)
                received += len(chunk)
                f.write(chunk)
        if zpl_status and (status_query or received == 0):
            os.remove(part)
        else:
            os.rename(part, os.path.join(out_dir, "%06d.bin" % seq))

    while True:
        conn, _ = server.accept()
        threading.Thread(target=take, args=(conn,), daemon=True).start()


def main():
    args = sys.argv[1:]
    zpl_status = bool(args) and args[0] == "--zpl-status"
    if zpl_status:
        args = args[1:]
    status_delay = 0.0
    if zpl_status and args and args[0] == "--status-delay" and len(args) > 1:
        status_delay = None if args[1] == "never" else float(args[1])
        args = args[2:]
    if len(args) < 2:
        sys.stderr.write(__doc__)
        return 2
    directory = args[0]
    with open(os.path.join(directory, "capture.pid"), "w") as f:
        f.write("%d\n" % os.getpid())
    for name in args[1:]:
        threading.Thread(target=serve, args=(directory, name, zpl_status, status_delay), daemon=True).start()
    threading.Event().wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
