#!/usr/bin/env python3
"""Whole-process launch benchmark: the branded client against Chromium in app mode.

Both open the demo operator's login page on a private Xvfb, one after the other, each from a
fresh home and profile. Measured per run:
  - time from exec to the login page's load, seen as the page's marker request
    (GET /marker/login-loaded) in demo-operator's request log; beside it the time to the page's
    own request (GET /login), which tells start-up from page work;
  - memory after the load: PSS summed over every process the browser started, read from
    /proc/PID/smaps_rollup.
Prints every run, the medians and the ratios client / Chromium.

    python3 bench/launch/launch_bench.py [--runs 5] [--build build]
"""
import argparse
import ctypes
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PAGE = "/login"
MARKER = "/marker/login-loaded"
PR_SET_CHILD_SUBREAPER = 36


def log(text):
    print(text, flush=True)


# --- processes --------------------------------------------------------------------------------

def become_subreaper():
    """Helpers that daemonise (Chromium's crash handler, for one) are re-parented to this
    process instead of init, so they stay in the tree that is measured and cleaned up."""
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")


def parent_map():
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # The command name may hold spaces and parentheses: fields follow the last ')'.
        fields = stat[stat.rindex(")") + 2:].split()
        parents[int(entry)] = int(fields[1])
    return parents


def descendants(root, exclude=()):
    """Every live process below `root`, leaving out the subtrees of `exclude`."""
    children = {}
    for pid, ppid in parent_map().items():
        children.setdefault(ppid, []).append(pid)
    found, stack = [], [p for p in children.get(root, []) if p not in exclude]
    while stack:
        pid = stack.pop()
        found.append(pid)
        stack.extend(p for p in children.get(pid, []) if p not in exclude)
    return found


def pss_kib(pid):
    """PSS of one process in KiB; 0 for a process that has gone or is a zombie."""
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def reap(pid):
    try:
        os.waitpid(pid, os.WNOHANG)
    except ChildProcessError:
        pass


def stop_tree(process, exclude):
    """Ends the browser under test and everything left of what it started, by process id."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    for sig in (signal.SIGTERM, signal.SIGKILL):
        left = descendants(os.getpid(), exclude)
        if not left:
            return
        for pid in left:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            for pid in left:
                reap(pid)
            if not descendants(os.getpid(), exclude):
                return
            time.sleep(0.05)
    raise RuntimeError("processes left over: " + " ".join(map(str, descendants(os.getpid(), exclude))))


# --- the desktop and the operator --------------------------------------------------------------

class Xvfb:
    def __init__(self, width=1366, height=768):
        read_fd, write_fd = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as r:
            number = r.readline().strip()
        if not number:
            self.stop()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Operator:
    """demo-operator on an ephemeral port; a reader thread stamps each logged request on arrival."""

    def __init__(self, program):
        self.process = subprocess.Popen([program, "--port", "0"], stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, bufsize=1)
        first = self.process.stdout.readline().strip()
        if not first.startswith("listening on "):
            self.stop()
            raise RuntimeError("demo-operator did not start: " + repr(first))
        self.base = first[len("listening on "):]
        self.requests = []  # (arrival time.monotonic(), path without query)
        self.lock = threading.Condition()
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        for line in self.process.stdout:
            now = time.monotonic()
            parts = line.split()
            if len(parts) >= 2 and parts[0] == "GET":
                with self.lock:
                    self.requests.append((now, parts[1].split("?")[0]))
                    self.lock.notify_all()

    def count(self):
        with self.lock:
            return len(self.requests)

    def wait_for(self, path, since, timeout):
        """Arrival time of the first request for `path` after the first `since` requests; None when
        none comes in time."""
        def find():
            return next((t for t, p in self.requests[since:] if p == path), None)
        with self.lock:
            self.lock.wait_for(lambda: find() is not None, timeout)
            return find()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.thread.join(5)
        self.process.stdout.close()


# --- the two contenders -----------------------------------------------------------------------

def ensure_chromium():
    path = shutil.which("chromium")
    if path:
        return path
    log("chromium is missing: installing it (apt-get install -y chromium)")
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True, env=env)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "chromium"], check=True, env=env)
    path = shutil.which("chromium")
    if not path:
        raise RuntimeError("chromium was installed but is not on PATH")
    return path


def brand_client(build, base, work):
    """The client with the demo skin for this operator's address appended."""
    skin = os.path.join(work, "skin")
    package = os.path.join(work, "skin.zip")
    client = os.path.join(work, "microclient-demo")
    tool = os.path.join(build, "tools", "skin", "microclient-skin")
    for command in ([os.path.join(build, "demo", "skingen", "demo-skingen"), skin, "--base-url", base],
                    [tool, "pack", skin, package],
                    [tool, "attach", os.path.join(build, "src", "app", "microclient"), package, client]):
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return client


def chromium_command(chromium, url, profile):
    command = [chromium, "--app=" + url, "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--disable-gpu", "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        command.append("--no-sandbox")  # Chromium refuses to start as root with its sandbox.
    return command


def outside_sharers(exclude_tree):
    """Processes outside the measured tree that map WebKitGTK's or Chromium's code. They share
    those pages with the tree under test and so lower its PSS."""
    found = 0
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) in exclude_tree or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/maps") as f:
                maps = f.read()
        except OSError:
            continue
        if "libwebkit2gtk-" in maps or "/usr/lib/chromium/chromium" in maps:
            found += 1
    return found


class Run:
    def __init__(self, page, load, mib, processes, sharers):
        self.page, self.load, self.mib, self.processes, self.sharers = page, load, mib, processes, sharers


def one_run(name, command, cwd, home, display, operator, exclude, timeout, settle):
    """Starts `command`, waits for the page's marker request, measures, stops everything it started."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("XDG_", "WAYLAND_", "DBUS_SESSION")) and k not in ("HOME", "DISPLAY")}
    env.update(HOME=home, DISPLAY=display, GDK_BACKEND="x11", NO_AT_BRIDGE="1")
    seen = operator.count()
    start = time.monotonic()
    process = subprocess.Popen(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        loaded = operator.wait_for(MARKER, seen, timeout)
        if loaded is None:
            raise RuntimeError(f"{name}: the login page did not load within {timeout:g} s "
                               f"(exit code {process.poll()})")
        requested = operator.wait_for(PAGE, seen, 0)
        # Let work that follows the load (painting, helpers starting) settle before counting pages.
        time.sleep(settle)
        if process.poll() is not None:
            raise RuntimeError(f"{name} exited with code {process.returncode} after the load")
        pids = descendants(os.getpid(), exclude)
        mib = sum(pss_kib(pid) for pid in pids) / 1024.0
        sharers = outside_sharers(set(pids) | set(exclude))
        return Run(requested - start if requested else float("nan"), loaded - start, mib, len(pids), sharers)
    finally:
        stop_tree(process, exclude)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=5, help="measured runs of each (default 5)")
    parser.add_argument("--warmup", type=int, default=1, help="unmeasured runs of each first (default 1)")
    parser.add_argument("--build", default=os.path.join(ROOT, "build"), help="build folder (default build/)")
    parser.add_argument("--settle", type=float, default=2.0,
                        help="seconds between the load and the memory reading (default 2)")
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds allowed for one load (default 60)")
    args = parser.parse_args()
    if args.runs < 1 or args.warmup < 0:
        parser.error("--runs must be at least 1 and --warmup not negative")

    build = os.path.abspath(args.build)
    programs = {name: os.path.join(build, *path) for name, path in (
        ("client", ("src", "app", "microclient")), ("operator", ("demo", "operator", "demo-operator")),
        ("skingen", ("demo", "skingen", "demo-skingen")), ("skin tool", ("tools", "skin", "microclient-skin")))}
    if not all(os.access(p, os.X_OK) for p in programs.values()):
        log(f"building into {build}")
        subprocess.run(["bash", os.path.join(ROOT, "scripts", "build.sh"), build], check=True)
    if shutil.which("Xvfb") is None:
        raise RuntimeError("Xvfb is missing: run scripts/install-deps.sh")
    chromium = ensure_chromium()
    become_subreaper()

    results = {"client": [], "chromium": []}
    with tempfile.TemporaryDirectory(prefix="launch-bench-") as work:
        xvfb = Xvfb()
        operator = None
        try:
            operator = Operator(programs["operator"])
            exclude = {xvfb.process.pid, operator.process.pid}
            client = brand_client(build, operator.base, work)
            url = operator.base + PAGE
            chromium_version = subprocess.run([chromium, "--version"], capture_output=True, text=True).stdout
            webkit_version = subprocess.run(["pkg-config", "--modversion", "webkit2gtk-4.1"], capture_output=True,
                                            text=True).stdout
            log(f"page {url} on Xvfb {xvfb.display}, {os.cpu_count()} CPUs; "
                f"{chromium_version.strip()}; WebKitGTK {webkit_version.strip()}")
            log(f"{args.warmup} warm-up and {args.runs} measured runs of each, alternating, each from a fresh "
                f"home and profile; memory read {args.settle:g} s after the load")
            log(f"  {'':8} {'':8} {'page request':>13} {'load':>9} {'PSS':>10}")

            for index in range(args.warmup + args.runs):
                measured = index >= args.warmup
                for name in ("client", "chromium"):
                    run_dir = tempfile.mkdtemp(prefix=f"{name}-", dir=work)
                    home = os.path.join(run_dir, "home")
                    os.makedirs(home)
                    if name == "client":
                        command = [client]
                    else:
                        command = chromium_command(chromium, url, os.path.join(run_dir, "profile"))
                    run = one_run(name, command, run_dir, home, xvfb.display, operator, exclude, args.timeout,
                                  args.settle)
                    label = f"run {index - args.warmup + 1}" if measured else "warm-up"
                    note = f"  ({run.sharers} outside processes share the engine)" if run.sharers else ""
                    log(f"  {label:8} {name:8} {run.page * 1000:10.0f} ms {run.load * 1000:6.0f} ms "
                        f"{run.mib:6.1f} MiB over {run.processes} processes{note}")
                    if measured:
                        results[name].append(run)
                    shutil.rmtree(run_dir, ignore_errors=True)
        finally:
            if operator:
                operator.stop()
            xvfb.stop()

    median = {name: {field: statistics.median(getattr(r, field) for r in runs) for field in ("page", "load", "mib")}
              for name, runs in results.items()}
    ratio = {field: median["client"][field] / median["chromium"][field] for field in ("page", "load", "mib")}
    log(f"\nmedians over {args.runs} runs")
    log(f"  {'':10}{'page request':>14}{'load':>10}{'PSS':>12}")
    for name in ("client", "chromium"):
        m = median[name]
        log(f"  {name:10}{m['page'] * 1000:11.0f} ms{m['load'] * 1000:7.0f} ms{m['mib']:8.1f} MiB")
    log(f"  {'ratio':10}{ratio['page']:14.2f}{ratio['load']:10.2f}{ratio['mib']:12.2f}   (client / chromium)")
    met = ratio["load"] <= 0.5 and ratio["mib"] <= 0.5
    log(f"target, load and memory each at most half of Chromium's: {'met' if met else 'not met'}")
    if any(r.sharers for runs in results.values() for r in runs):
        log("note: other processes mapped WebKitGTK or Chromium during some runs; shared pages are then split "
            "with them, so PSS reads lower than on a quiet machine")
    return 0


if __name__ == "__main__":
    sys.exit(main())
