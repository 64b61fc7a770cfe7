"""The tests' private print scheduler (tests/cups_harness) as a window test
uses it: its settings file, the program's client side of it, and the jobs
its capture listeners keep."""

import os


def read_env(path):
    """The harness's KEY=VALUE settings."""
    with open(path) as f:
        return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)


def client_env(sandbox, env):
    """The program's environment for the scheduler: its socket, and a client folder of the sandbox's own."""
    client = os.path.join(sandbox.root, "cups-client")
    os.makedirs(client, exist_ok=True)
    return {"CUPS_SERVER": env["CUPS_SERVER"], "CUPS_SERVERROOT": client}


def whole_files(folder):
    """The jobs a capture listener has written whole, in order; a connection still open is a .part file."""
    return sorted(name for name in os.listdir(folder) if not name.endswith(".part"))
