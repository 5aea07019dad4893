"""The demo operator on 127.0.0.1 and clients branded for it, for end-to-end tests and the demo.

    with Operator() as site:                       # demo-operator --port 0
        client = branded_client(work_dir, site.base)
        ...
        site.wait_for_request("GET /update/version.txt")

Programs are found through MC_DEMO_OPERATOR, MC_DEMO_SKINGEN, MC_CLIENT and MC_SKIN_TOOL, or
given explicitly.

The standard library has a module of this name that Python loads before any script runs, so
`import operator` finds that one; load this file by its path (test_launcher.py shows how).
"""
import os
import queue
import subprocess
import threading
import time

from desktop import stop_process


def _program(name, given):
    path = given or os.environ.get(name)
    if not path:
        raise RuntimeError(f"{name} is not set")
    return path


class Operator:
    """A running demo-operator on a free port: its base address and its request log, one line
    per request ("GET /path?query STATUS"). Stopped on close or at the end of a with block."""

    def __init__(self, *args, program=None, timeout=20.0):
        self.process = subprocess.Popen([_program("MC_DEMO_OPERATOR", program), "--port", "0", *args],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self._lines = queue.Queue()
        self._log = []
        self._lock = threading.Lock()
        first = self.process.stdout.readline().strip()
        prefix = "listening on "
        if not first.startswith(prefix):
            self.close()
            raise RuntimeError(f"demo-operator did not start: {first!r}")
        self.base = first[len(prefix):]
        self.port = int(self.base.rsplit(":", 1)[1])
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in self.process.stdout:
            with self._lock:
                self._log.append(line.rstrip("\n"))

    def requests(self):
        """Every request line so far."""
        with self._lock:
            return list(self._log)

    def wait_for_request(self, prefix, timeout=20.0, after=0):
        """The first logged request line after the first `after` lines that starts with `prefix`,
        waiting for it; None if none came."""
        deadline = time.monotonic() + timeout
        while True:
            for line in self.requests()[after:]:
                if line.startswith(prefix):
                    return line
            if time.monotonic() >= deadline:
                return None
            time.sleep(0.05)

    def close(self):
        stop_process(self.process)
        if getattr(self, "_reader", None):
            self._reader.join(5)
        self.process.stdout.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def branded_client(work_dir, base_url, name="microclient-demo", client=None, skin_tool=None, skingen=None,
                   global_keys=None):
    """The client with the demo skin for `base_url` appended, as `work_dir`/`name`. The skin's
    folder and package stay beside it (`name`-skin, `name`-skin.zip). `global_keys` (a dict)
    sets keys of the skin's [global] section first (see set_global_keys)."""
    skin_dir = os.path.join(work_dir, name + "-skin")
    package = os.path.join(work_dir, name + "-skin.zip")
    out = os.path.join(work_dir, name)
    tool = _program("MC_SKIN_TOOL", skin_tool)
    subprocess.run([_program("MC_DEMO_SKINGEN", skingen), skin_dir, "--base-url", base_url],
                   check=True, capture_output=True)
    if global_keys:
        set_global_keys(skin_dir, global_keys)
    subprocess.run([tool, "pack", skin_dir, package], check=True, capture_output=True)
    subprocess.run([tool, "attach", _program("MC_CLIENT", client), package, out], check=True, capture_output=True)
    return out


def set_global_keys(skin_dir, keys):
    """Sets keys of the [global] section of `skin_dir`'s config/cg.txt (GBK, CRLF lines): a key
    there gets the new value in its place, a missing one is added at the section's end."""
    path = os.path.join(skin_dir, "config", "cg.txt")
    with open(path, encoding="gbk", newline="") as f:
        lines = f.read().split("\r\n")
    left = dict(keys)
    section = None
    out = []
    for line in lines:
        stripped = line.strip()
        if stripped.startswith("["):
            if section == "global":
                out += [f"{k}={v}" for k, v in left.items()]
                left = {}
            section = stripped.strip("[]").lower()
        elif section == "global" and "=" in line and line.split("=", 1)[0].strip() in left:
            key = line.split("=", 1)[0].strip()
            line = f"{key}={left.pop(key)}"
        out.append(line)
    if section == "global":
        out += [f"{k}={v}" for k, v in left.items()] + [""]
        left = {}
    if left:
        raise ValueError(f"no [global] section in {path}")
    with open(path, "w", encoding="gbk", newline="") as f:
        f.write("\r\n".join(out))
