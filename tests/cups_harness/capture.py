#!/usr/bin/env python3
"""Capture listener of the CUPS test harness: a stand-in for network label
printers. For each NAME it listens on 127.0.0.1 (a free port), writes the
port to DIR/NAME.port and the bytes of every connection to DIR/NAME/NNNNNN.bin.
A file appears under its final name only when its connection has ended, so a
reader never sees half a job. The listener's process id goes to DIR/capture.pid.

With --zpl-status the listener stands in for ZPL printers behind a printer
application, which asks its device for the printer's status (~HQES) between
jobs: such a query is answered as a ready printer does and kept as no job,
and neither is a connection that sent nothing.

usage: capture.py [--zpl-status] DIR NAME [NAME...]
"""
import os
import socket
import sys
import threading


STATUS_QUERY = b"~HQES"
# A ZPL printer's status answer: no errors, no warnings.
READY_STATUS = (b"\x02  PRINTER STATUS                            \x03\r\n"
                b"\x02   ERRORS:         0 00000000 00000000 \x03\r\n"
                b"\x02   WARNINGS:       0 00000000 00000000 \x03\r\n")


def serve(directory, name, zpl_status):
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
                    # The answer ends where the connection's sending side does.
                    conn.sendall(READY_STATUS)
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
    if len(args) < 2:
        sys.stderr.write(__doc__)
        return 2
    directory = args[0]
    with open(os.path.join(directory, "capture.pid"), "w") as f:
        f.write("%d\n" % os.getpid())
    for name in args[1:]:
        threading.Thread(target=serve, args=(directory, name, zpl_status), daemon=True).start()
    threading.Event().wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
