#!/usr/bin/env python3
"""Capture listener of the CUPS test harness: a stand-in for network label
printers. For each NAME it listens on 127.0.0.1 (a free port), writes the
port to DIR/NAME.port and the bytes of every connection to DIR/NAME/NNNNNN.bin.
A file appears under its final name only when its connection has ended, so a
reader never sees half a job. The listener's process id goes to DIR/capture.pid.

usage: capture.py DIR NAME [NAME...]
"""
import os
import socket
import sys
import threading


def serve(directory, name):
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
        with conn, open(part, "wb") as f:
            while True:
                chunk = conn.recv(65536)
                if not chunk:
                    break
                f.write(chunk)
        os.rename(part, os.path.join(out_dir, "%06d.bin" % seq))

    while True:
        conn, _ = server.accept()
        threading.Thread(target=take, args=(conn,), daemon=True).start()


def main():
    if len(sys.argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    directory = sys.argv[1]
    with open(os.path.join(directory, "capture.pid"), "w") as f:
        f.write("%d\n" % os.getpid())
    for name in sys.argv[2:]:
        threading.Thread(target=serve, args=(directory, name), daemon=True).start()
    threading.Event().wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
