#!/usr/bin/env python3
"""Whole-process launch benchmark: the branded client against its floor and Chromium in app mode.

The floor (bench/launch/floor, built as launch-floor) is the least a GTK 3 + WebKitGTK program
does to show the page: one window the size of the launcher's page area, one web view, the
client's environment and engine settings. The three open demo-operator's login page on a private
Xvfb, interleaved run by run, each from a fresh home and profile. Measured per run:
  - time from exec to the login page's load, seen as the page's marker request
    (GET /marker/login-loaded) in demo-operator's request log; beside it the time to the page's
    own request (GET /login), which tells start-up from page work;
  - memory after the load, over every process the program started: PSS summed from
    /proc/PID/smaps_rollup (only on a clean run: while a process outside the tree maps the
    engine, shared pages are split with it and PSS reads low), and the distinct physical pages
    that the tree maps, from /proc/PID/pagemap (a page shared inside the tree counts once);
  - CPU time of the tree while the page sits idle, over --idle seconds after the memory reading;
  - the client's and the floor's start-up timeline: the marks each writes into the file that
    MC_TIMELINE names, beside the page's request and load.
Prints every run, the medians, the ratios client / floor and client / Chromium, the targets and
the median timeline.

    python3 bench/launch/launch_bench.py [--runs 7] [--build build] [--client PROGRAM]
"""
import argparse
import array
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
PAGE_SIZE = os.sysconf("SC_PAGE_SIZE")
TICKS = os.sysconf("SC_CLK_TCK")
# The engine's helper processes, by the name the kernel gives them, and their timeline mark.
HELPERS = {"WebKitWebProces": "web process started", "WebKitNetworkPr": "network process started"}
PFN_MASK = (1 << 55) - 1
PAGE_PRESENT = 1 << 63
CONTENDERS = ("client", "floor", "chromium")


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


def mapped_frames(pid, frames):
    """Adds to `frames` the physical page frame of every page that process `pid` has present in
    memory. Only areas with resident pages are read: the engine reserves gigabytes of address
    space that it never touches."""
    areas = []
    try:
        with open(f"/proc/{pid}/smaps") as f:
            area = None
            for line in f:
                if line[0] in "0123456789abcdef" and "-" in line.split(" ", 1)[0]:
                    start, end = line.split(" ", 1)[0].split("-")
                    area = (int(start, 16), int(end, 16))
                elif line.startswith("Rss:") and area is not None:
                    if int(line.split()[1]) > 0:
                        areas.append(area)
                    area = None
        with open(f"/proc/{pid}/pagemap", "rb") as f:
            for start, end in areas:
                f.seek(start // PAGE_SIZE * 8)
                entries = array.array("Q")
                entries.frombytes(f.read((end - start) // PAGE_SIZE * 8))
                frames.update(e & PFN_MASK for e in entries if e & PAGE_PRESENT)
    except OSError:
        pass  # gone meanwhile


def distinct_mib(pids):
    """Physical memory that the processes map, each page counted once however many of them map
    it. Page frame numbers need CAP_SYS_ADMIN: without it every frame reads 0 and this is None."""
    frames = set()
    for pid in pids:
        mapped_frames(pid, frames)
    frames.discard(0)
    return len(frames) * PAGE_SIZE / (1024.0 * 1024.0) if frames else None


def cpu_ns(pids):
    """Nanoseconds on a CPU of each live thread of `pids`, by (pid, thread id), from the
    scheduler's per-thread statistics (the clock-tick counts of /proc/PID/stat are too coarse for
    an idle page)."""
    times = {}
    for pid in pids:
        try:
            threads = os.listdir(f"/proc/{pid}/task")
        except OSError:
            continue
        for tid in threads:
            try:
                with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                    times[(pid, tid)] = int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass
    return times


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


# --- the contenders ---------------------------------------------------------------------------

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


def brand_client(build, base, work, program=None):
    """The client (`program`, else the build's) with the demo skin for this operator's address
    appended. The skin's folder is work/skin."""
    skin = os.path.join(work, "skin")
    package = os.path.join(work, "skin.zip")
    client = os.path.join(work, "microclient-demo")
    tool = os.path.join(build, "tools", "skin", "microclient-skin")
    program = program or os.path.join(build, "src", "app", "microclient")
    for command in ([os.path.join(build, "demo", "skingen", "demo-skingen"), skin, "--base-url", base],
                    [tool, "pack", skin, package],
                    [tool, "attach", program, package, client]):
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return client


def launcher_page_size(skin):
    """Width and height of the launcher's login page: the first link of type 4 in the skin's
    config/cg.txt."""
    with open(os.path.join(skin, "config", "cg.txt"), "rb") as f:
        text = f.read().decode("gbk")
    sections, current = {}, None
    for raw in text.splitlines():
        line = raw.strip()
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1].strip().lower(), {})
        elif current is not None and "=" in line and not line.startswith(";"):
            key, value = line.split("=", 1)
            current[key.strip()] = value.strip()
    count = int(sections.get("global", {}).get("linkCount", "0") or 0)
    for n in range(1, count + 1):
        link = sections.get(f"link{n}", {})
        if link.get("type") == "4":
            return int(link["width"]), int(link["height"])
    raise RuntimeError("the demo skin has no page link")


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
    """One measured start. Times are seconds from exec; `pss` is None on a run that was not clean."""

    def __init__(self, page, load, pss, distinct, cpu_ms, processes, sharers, marks):
        self.page, self.load, self.pss, self.distinct = page, load, pss, distinct
        self.cpu_ms, self.processes, self.sharers, self.marks = cpu_ms, processes, sharers, marks


def helper_starts(pids, boot_start):
    """When the engine's helper processes among `pids` started, as {mark: seconds from exec}, from
    their start time in /proc (clock ticks since boot: 10 ms steps)."""
    marks = {}
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        mark = HELPERS.get(stat[stat.index("(") + 1:stat.rindex(")")])
        if mark:
            started = int(stat[stat.rindex(")") + 2:].split()[19]) / TICKS - boot_start
            marks[mark] = min(marks.get(mark, started), started)
    return marks


def read_timeline(path, start):
    """The marks a program wrote into its MC_TIMELINE file, as {name: seconds from exec}; the
    first mark of each name counts."""
    marks = {}
    try:
        with open(path) as f:
            for line in f:
                stamp, _, name = line.rstrip("\n").partition(" ")
                if name and stamp.isdigit():
                    marks.setdefault(name, int(stamp) / 1e9 - start)
    except OSError:
        pass
    return marks


def one_run(name, command, cwd, home, display, operator, exclude, timeout, settle, idle=0.0):
    """Starts `command`, waits for the page's marker request, measures, stops everything it started."""
    timeline = os.path.join(cwd, "timeline")
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("XDG_", "WAYLAND_", "DBUS_SESSION")) and k not in ("HOME", "DISPLAY", "MC_TIMELINE")}
    env.update(HOME=home, DISPLAY=display, GDK_BACKEND="x11", NO_AT_BRIDGE="1", MC_TIMELINE=timeline)
    seen = operator.count()
    boot_start = time.clock_gettime(time.CLOCK_BOOTTIME)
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
        helpers = helper_starts(pids, boot_start)
        sharers = outside_sharers(set(pids) | set(exclude))
        pss = sum(pss_kib(pid) for pid in pids) / 1024.0 if sharers == 0 else None
        distinct = distinct_mib(pids)
        cpu_ms = None
        if idle > 0:
            before = cpu_ns(pids)
            time.sleep(idle)
            after = cpu_ns(descendants(os.getpid(), exclude))
            cpu_ms = sum(t - before.get(key, 0) for key, t in after.items()) / 1e6
        marks = read_timeline(timeline, start)
        marks.update(helpers)
        marks["page requested"] = requested - start if requested else float("nan")
        marks["page loaded"] = loaded - start
        return Run(marks["page requested"], loaded - start, pss, distinct, cpu_ms, len(pids), sharers, marks)
    finally:
        stop_tree(process, exclude)


def median_of(values):
    values = [v for v in values if v is not None and v == v]
    return statistics.median(values) if values else None


def rank_sum_p(a, b):
    """Two-sided p of the Mann-Whitney rank-sum test, exact by enumeration (small samples):
    how likely a difference at least this large between `a` and `b` is when both come from one
    distribution."""
    import itertools
    values = sorted(a + b)
    ranks = {}
    for v in set(values):
        positions = [i + 1 for i, w in enumerate(values) if w == v]
        ranks[v] = sum(positions) / len(positions)
    all_ranks = [ranks[v] for v in a + b]
    expected = len(a) * (len(all_ranks) + 1) / 2
    observed = abs(sum(ranks[v] for v in a) - expected)
    total = extreme = 0
    for chosen in itertools.combinations(range(len(all_ranks)), len(a)):
        total += 1
        if abs(sum(all_ranks[i] for i in chosen) - expected) >= observed - 1e-9:
            extreme += 1
    return extreme / total


def text(value, unit="", digits=0, width=8):
    if value is None or value != value:
        return f"{'—':>{width}}"
    return f"{value:{width}.{digits}f}{unit}"


def report(results, names, idle):
    fields = (("page", "page request", 1000.0, " ms", 0), ("load", "load", 1000.0, " ms", 0),
              ("pss", "PSS", 1.0, " MiB", 1), ("distinct", "distinct", 1.0, " MiB", 1),
              ("cpu_ms", f"idle CPU/{idle:g}s", 1.0, " ms", 1))
    median = {name: {f: median_of([getattr(r, f) for r in results[name]]) for f, *_ in fields} for name in names}
    runs = len(next(iter(results.values())))
    log(f"\nmedians over {runs} runs (PSS over clean runs only)")
    log("  " + f"{'':10}" + "".join(f"{title:>17}" for _, title, *_ in fields))
    for name in names:
        log("  " + f"{name:10}" + "".join(
            text(median[name][f] * scale if median[name][f] is not None else None, unit, digits, 17 - len(unit))
            for f, _, scale, unit, digits in fields))
    for other in ("floor", "chromium"):
        if other not in names or "client" not in names:
            continue
        ratios = [median["client"][f] / median[other][f] if median["client"][f] and median[other][f] else None
                  for f, *_ in fields]
        log("  " + f"{'÷ ' + other:10}" + "".join(text(r, "", 2, 17) for r in ratios) + f"   (client ÷ {other})")

    if "client" in names and "floor" in names:
        c, f = median["client"], median["floor"]
        p = rank_sum_p([r.load for r in results["client"]], [r.load for r in results["floor"]])
        log(f"\nload, client against floor: rank-sum p = {p:.3f} over {runs} + {runs} runs")
        log("targets against the floor:")
        checks = (("exec → login page loaded ≤ 1.05 × floor", c["load"], f["load"],
                   lambda a, b: a <= 1.05 * b, lambda a, b: f"{a * 1000:.0f} ms ÷ {b * 1000:.0f} ms = {a / b:.3f}"),
                  ("distinct memory ≤ floor + 8 MiB", c["distinct"], f["distinct"],
                   lambda a, b: a <= b + 8, lambda a, b: f"{a:.1f} MiB − {b:.1f} MiB = {a - b:+.1f} MiB"),
                  ("idle CPU ≤ 1.5 × floor", c["cpu_ms"], f["cpu_ms"],
                   lambda a, b: a <= 1.5 * b, lambda a, b: f"{a:.1f} ms ÷ {b:.1f} ms = {a / b:.2f}"))
        for title, a, b, met, shown in checks:
            if a is None or b is None or b == 0:
                log(f"  {title}: not measured")
            else:
                log(f"  {title}: {shown(a, b)}  {'met' if met(a, b) else 'NOT met'}")

    timed = [n for n in names if n != "chromium"]
    marks = {n: {} for n in timed}
    for n in timed:
        for mark in {m for r in results[n] for m in r.marks}:
            marks[n][mark] = median_of([r.marks.get(mark) for r in results[n]])
    order = sorted({m for n in timed for m in marks[n]},
                   key=lambda m: next((marks[n][m] for n in timed if marks[n].get(m) is not None), 0))
    log("\nstart-up timeline, median ms after exec (step: since the mark above, same program)")
    log("  " + f"{'mark':28}" + "".join(f"{n:>10}{'step':>8}" for n in timed))
    last = {n: 0.0 for n in timed}
    log("  " + f"{'exec':28}" + "".join(f"{0:10.0f}{'':8}" for _ in timed))
    for mark in order:
        row = "  " + f"{mark:28}"
        for n in timed:
            at = marks[n].get(mark)
            if at is None:
                row += f"{'—':>10}{'':8}"
            else:
                row += f"{at * 1000:10.0f}{(at - last[n]) * 1000:+8.0f}"
                last[n] = at
        log(row)
    if any(r.sharers for runs in results.values() for r in runs):
        log("\nnote: other processes mapped WebKitGTK or Chromium during some runs; their PSS was not counted "
            "(distinct pages are counted whatever else runs)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=7, help="measured runs of each (default 7)")
    parser.add_argument("--warmup", type=int, default=1, help="unmeasured runs of each first (default 1)")
    parser.add_argument("--build", default=os.path.join(ROOT, "build"), help="build folder (default build/)")
    parser.add_argument("--client", help="the unbranded client to measure (default: the build's)")
    parser.add_argument("--baseline", help="a second unbranded client, measured in the same runs as 'baseline' "
                                           "(an earlier build, for a before and after)")
    parser.add_argument("--only", default=",".join(CONTENDERS),
                        help="contenders to run, comma-separated (default client,floor,chromium)")
    parser.add_argument("--settle", type=float, default=2.0,
                        help="seconds between the load and the memory reading (default 2)")
    parser.add_argument("--idle", type=float, default=10.0,
                        help="seconds of idle CPU counted after the memory reading; 0 skips it (default 10)")
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds allowed for one load (default 60)")
    args = parser.parse_args()
    if args.runs < 1 or args.warmup < 0:
        parser.error("--runs must be at least 1 and --warmup not negative")
    names = [n.strip() for n in args.only.split(",") if n.strip()]
    if not names or any(n not in CONTENDERS for n in names):
        parser.error("--only takes names out of " + ",".join(CONTENDERS))
    if args.baseline:
        names.insert(names.index("client") + 1 if "client" in names else 0, "baseline")

    build = os.path.abspath(args.build)
    programs = {name: os.path.join(build, *path) for name, path in (
        ("client", ("src", "app", "microclient")), ("operator", ("demo", "operator", "demo-operator")),
        ("skingen", ("demo", "skingen", "demo-skingen")), ("skin tool", ("tools", "skin", "microclient-skin")),
        ("floor", ("bench", "launch", "launch-floor")))}
    if not all(os.access(p, os.X_OK) for p in programs.values()):
        log(f"building into {build}")
        subprocess.run(["bash", os.path.join(ROOT, "scripts", "build.sh"), build, "-DMC_BENCH=ON"], check=True)
    if shutil.which("Xvfb") is None:
        raise RuntimeError("Xvfb is missing: run scripts/install-deps.sh")
    chromium = ensure_chromium() if "chromium" in names else None
    become_subreaper()

    results = {name: [] for name in names}
    with tempfile.TemporaryDirectory(prefix="launch-bench-") as work:
        xvfb = Xvfb()
        operator = None
        try:
            operator = Operator(programs["operator"])
            exclude = {xvfb.process.pid, operator.process.pid}
            client = brand_client(build, operator.base, work, args.client and os.path.abspath(args.client))
            baseline = None
            if args.baseline:
                baseline_dir = os.path.join(work, "baseline")
                os.makedirs(baseline_dir)
                baseline = brand_client(build, operator.base, baseline_dir, os.path.abspath(args.baseline))
            width, height = launcher_page_size(os.path.join(work, "skin"))
            url = operator.base + PAGE
            versions = [f"WebKitGTK {subprocess.run(['pkg-config', '--modversion', 'webkit2gtk-4.1'], capture_output=True, text=True).stdout.strip()}"]
            if chromium:
                versions.append(subprocess.run([chromium, "--version"], capture_output=True, text=True).stdout.strip())
            log(f"page {url} on Xvfb {xvfb.display}, {os.cpu_count()} CPUs, load average "
                f"{' '.join(f'{l:.2f}' for l in os.getloadavg())}; {'; '.join(versions)}; floor window {width}x{height}")
            log(f"{args.warmup} warm-up and {args.runs} measured runs of each, interleaved, each from a fresh "
                f"home and profile; memory read {args.settle:g} s after the load, then idle CPU over {args.idle:g} s")
            log(f"  {'':8} {'':9}{'page request':>13}{'load':>9}{'PSS':>11}{'distinct':>12}{'idle CPU':>11}")

            for index in range(args.warmup + args.runs):
                measured = index >= args.warmup
                for name in names:
                    run_dir = tempfile.mkdtemp(prefix=f"{name}-", dir=work)
                    home = os.path.join(run_dir, "home")
                    os.makedirs(home)
                    if name == "client":
                        command = [client]
                    elif name == "baseline":
                        command = [baseline]
                    elif name == "floor":
                        command = [programs["floor"], url, str(width), str(height)]
                    else:
                        command = chromium_command(chromium, url, os.path.join(run_dir, "profile"))
                    run = one_run(name, command, run_dir, home, xvfb.display, operator, exclude, args.timeout,
                                  args.settle, args.idle)
                    label = f"run {index - args.warmup + 1}" if measured else "warm-up"
                    note = f"  ({run.sharers} outside processes share the engine)" if run.sharers else ""
                    log(f"  {label:8} {name:9}{text(run.page * 1000, ' ms', 0, 10)}{text(run.load * 1000, ' ms', 0, 6)}"
                        f"{text(run.pss, ' MiB', 1, 7)}{text(run.distinct, ' MiB', 1, 8)}{text(run.cpu_ms, ' ms', 1, 8)}"
                        f"  {run.processes} processes{note}")
                    if measured:
                        results[name].append(run)
                    shutil.rmtree(run_dir, ignore_errors=True)
        finally:
            if operator:
                operator.stop()
            xvfb.stop()

    report(results, names, args.idle)
    return 0


if __name__ == "__main__":
    sys.exit(main())
