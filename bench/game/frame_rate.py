#!/usr/bin/env python3
"""Frame rate of game pages: the branded client against its floor and Chromium in app mode.

The pages (bench/game/pages) move sprites every frame: canvas 2D with 500, 2,000 and 8,000
sprites of 64 x 64, 500 DOM elements moved by CSS transforms, and 10,000 instanced WebGL quads.
Each page counts its own requestAnimationFrame frames over --seconds after --warmup seconds and
reports fps, the 95th percentile of the time between frames and its real size to the small HTTP
server this script runs on 127.0.0.1, which also serves the pages. Contenders, interleaved run by
run on one private Xvfb, each from a fresh home and profile:
  - client: the branded client, its skin's firstUrl set to the page, so that the game window
    opens on it at once. The game window covers the screen (the work area without a window
    manager) with the page below its title band: the screen is sized so that the page has
    1280 x 768;
  - floor: game-floor (floor/GameFloor.cpp), one 1280 x 768 window with one web view and the
    client's rendering settings (MC_RENDERING chooses them for both);
  - chromium: Debian's chromium --app=URL, its window sized so that the page has 1280 x 768.
Beside each frame rate, the CPU time per counted frame of the program's processes and of the X
server. Prints every run, the medians per page and contender, the ratios client / Chromium and
client / floor, and the targets.

    python3 bench/game/frame_rate.py [--runs 5] [--pages canvas-500,webgl-10000] [--only client,floor]
                                     [--env KEY=VALUE]... [--seconds 10] [--build build]
"""
import argparse
import http.server
import importlib.util
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
PAGES_DIR = os.path.join(HERE, "pages")
WIDTH, HEIGHT = 1280, 768
CONTENDERS = ("client", "floor", "chromium")
# Page name: the page and its query, and whether Chromium runs it with its GPU process on. Chromium
# runs as the launch benchmark runs it (--disable-gpu: software compositing, its fastest path for
# 2D pages on a software GL), except on the WebGL page, where --disable-gpu leaves it no WebGL: there
# its GPU process runs on the machine's GL with the blocklist ignored.
PAGES = {
    "canvas-500": ("canvas.html?n=500", False),
    "canvas-2000": ("canvas.html?n=2000", False),
    "canvas-8000": ("canvas.html?n=8000", False),
    "dom-500": ("dom.html?n=500", False),
    "webgl-10000": ("webgl.html?n=10000", True),
}
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css"}


def load(name, path):
    found = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


# The launch benchmark's desktop and process-tree helpers; the idle benchmark's branding.
launch = load("launch_bench", os.path.join(ROOT, "bench", "launch", "launch_bench.py"))
idle = load("idle_cpu", os.path.join(HERE, "idle_cpu.py"))
log = launch.log


class PageServer:
    """Serves the pages folder on 127.0.0.1 and keeps what the pages send: the start of their
    counting (GET /mark) and their reports (GET /report), each with what `probe` read on arrival."""

    def __init__(self):
        self.reports, self.marks = [], []
        self.probe = lambda: None
        self.lock = threading.Condition()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                url = urllib.parse.urlsplit(self.path)
                if url.path in ("/report", "/mark"):
                    fields = {k: v[-1] for k, v in urllib.parse.parse_qs(url.query).items()}
                    fields["probe"] = server.probe()
                    with server.lock:
                        (server.reports if url.path == "/report" else server.marks).append(fields)
                        server.lock.notify_all()
                    self.send_response(204)
                    self.end_headers()
                    return
                name = url.path[len("/pages/"):] if url.path.startswith("/pages/") else ""
                path = os.path.join(PAGES_DIR, name)
                if not name or "/" in name or not os.path.isfile(path):
                    self.send_error(404)
                    return
                with open(path, "rb") as f:
                    body = f.read()
                self.send_response(200)
                self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.base = f"http://127.0.0.1:{self.httpd.server_address[1]}"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def count(self):
        with self.lock:
            return len(self.reports), len(self.marks)

    def mark(self, since):
        with self.lock:
            return self.marks[since] if len(self.marks) > since else None

    def wait_for_report(self, since, timeout, process):
        """The first report after the first `since`; None when none comes in time or `process` ends
        before one does."""
        deadline = time.monotonic() + timeout
        with self.lock:
            while len(self.reports) <= since:
                left = deadline - time.monotonic()
                if left <= 0 or process.poll() is not None:
                    return None
                self.lock.wait(min(left, 0.5))
            return self.reports[since]

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def page_url(base, page, warmup, seconds):
    return f"{base}/pages/{PAGES[page][0]}&warmup={warmup:g}&seconds={seconds:g}"


def global_number(skin, key):
    """A number of the [global] section of the skin's config/cg.txt."""
    with open(os.path.join(skin, "config", "cg.txt"), "rb") as f:
        text = f.read().decode("gbk")
    section = None
    for raw in text.splitlines():
        line = raw.strip()
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1].strip().lower()
        elif section == "global" and "=" in line and line.split("=", 1)[0].strip() == key:
            return int(line.split("=", 1)[1].strip())
    raise RuntimeError(f"the demo skin's cg.txt has no {key}")


def chromium_command(chromium, url, profile, gpu, window, position):
    command = launch.chromium_command(chromium, url, profile)
    if gpu:
        command.remove("--disable-gpu")
    return command + ["--ignore-gpu-blocklist", f"--window-size={window[0]},{window[1]}",
                      f"--window-position={position[0]},{position[1]}"]


def chromium_window_for_page(chromium, screen, server, work, timeout):
    """The window size at which Chromium's page has WIDTH x HEIGHT, and the page's size there.
    The window holds Chromium's own title bar (and, at some sizes, a border): the window is
    enlarged by what the page misses until the page fits, a few starts at most."""
    window, inner = (WIDTH, HEIGHT), None
    for _ in range(4):
        probe = tempfile.mkdtemp(prefix="chromium-size-", dir=work)
        os.makedirs(os.path.join(probe, "home"))
        url = f"{server.base}/pages/canvas.html?n=1&warmup=1&seconds=0.5"
        try:
            report = one_run("chromium", chromium_command(chromium, url, os.path.join(probe, "profile"), False,
                                                          window, (0, 0)),
                             run_env(os.path.join(probe, "home"), {}), probe, server, screen, timeout)
        finally:
            shutil.rmtree(probe, ignore_errors=True)
        inner = (int(report["w"]), int(report["h"]))
        if inner == (WIDTH, HEIGHT):
            break
        window = (window[0] + WIDTH - inner[0], window[1] + HEIGHT - inner[1])
    return window, inner


def run_env(home, extra):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("XDG_", "WAYLAND_", "DBUS_SESSION")) and k not in ("HOME", "DISPLAY")}
    env.update(HOME=home, GDK_BACKEND="x11", NO_AT_BRIDGE="1")
    env.update(extra)
    return env


class Failure(Exception):
    pass


def cpu_ms(before, after):
    """Milliseconds on a CPU between two readings of launch.cpu_ns (threads that ended between them
    are not counted)."""
    return sum(t - before.get(key, 0) for key, t in after.items()) / 1e6


class Display:
    """A private Xvfb of `screen` (width, height) for one run. Each run gets a new one: the X server
    keeps state from the programs it served. After a program that draws without GL (the software
    path) it spent 30 ms per frame copying a later GL program's frames, against 2 ms when a GL
    program came first, whatever ran in between."""

    def __init__(self, screen):
        self.xvfb = launch.Xvfb(*screen)
        self.display, self.pid = self.xvfb.display, self.xvfb.process.pid

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.xvfb.stop()


def one_run(name, command, env, cwd, server, screen, timeout):
    """Starts `command` on a display of its own, waits for its page's report and stops everything it
    started. Returns the report's fields, with the CPU time per counted frame of the program's
    processes ("cpu") and of the X server ("x_cpu"), in ms; raises Failure with the reason when there
    was no report or it held an error."""
    seen, marks_seen = server.count()
    output = os.path.join(cwd, "output.log")
    with Display(screen) as display, open(output, "wb") as out:
        exclude = {display.pid}
        server.probe = lambda: (launch.cpu_ns(launch.descendants(os.getpid(), exclude)), launch.cpu_ns([display.pid]))
        process = subprocess.Popen(command, cwd=cwd, env=dict(env, DISPLAY=display.display), stdin=subprocess.DEVNULL,
                                   stdout=out, stderr=out)
        try:
            report = server.wait_for_report(seen, timeout, process)
            mark = server.mark(marks_seen)
        finally:
            server.probe = lambda: None
            launch.stop_tree(process, exclude)
    if report is None or "error" in report:
        with open(output, errors="replace") as f:
            tail = "".join(f.readlines()[-5:]).rstrip()
        reason = (f"the page reported: {report['error']}" if report else
                  f"no report within {timeout:g} s (exit code {process.returncode})")
        raise Failure(f"{name}: {reason}" + (f"\n      {tail}" if tail else ""))
    frames = int(report.get("frames", 0))
    if mark and mark["probe"] and report["probe"] and frames > 0:
        report["cpu"] = cpu_ms(mark["probe"][0], report["probe"][0]) / frames
        report["x_cpu"] = cpu_ms(mark["probe"][1], report["probe"][1]) / frames
    return report


def median_of(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def text(value, digits=1, width=7):
    return f"{'—':>{width}}" if value is None else f"{value:{width}.{digits}f}"


def ratio(a, b):
    return a / b if a is not None and b else None


def report_medians(results, pages, names, runs):
    median = {(p, n): tuple(median_of([v[i] for v in results[p, n]]) for i in range(4))
              for p in pages for n in names}
    log(f"\nmedians over {runs} runs: fps, and the 95th percentile of the frame time in ms")
    header = "".join(f"{n:>20}" for n in names)
    shown = [other for other in ("chromium", "floor") if other in names and "client" in names]
    header += "".join(f"{'client ÷ ' + other:>20}" for other in shown)
    log(f"  {'page':12}{header}")
    log(f"  {'':12}" + "".join(f"{'fps':>11}{'p95':>9}" for _ in names + shown))
    for p in pages:
        row = "".join(f"{text(median[p, n][0], 1, 11)}{text(median[p, n][1], 1, 9)}" for n in names)
        row += "".join(f"{text(ratio(median[p, 'client'][0], median[p, o][0]), 2, 11)}"
                       f"{text(ratio(median[p, 'client'][1], median[p, o][1]), 2, 9)}" for o in shown)
        log(f"  {p:12}{row}")
    log("\nCPU time per counted frame in ms, medians: the program's processes + the X server")
    log(f"  {'page':12}" + "".join(f"{n:>20}" for n in names))
    for p in pages:
        log(f"  {p:12}" + "".join(f"{text(median[p, n][2], 1, 11)} +{text(median[p, n][3], 1, 6)} " for n in names))
    if not ("client" in names and "chromium" in names):
        return
    log("\ntargets: client ÷ Chromium fps ≥ 1.0 on every page; where the engine is the limit (the floor "
        "below Chromium), client ÷ floor fps ≥ 1.0")
    for p in pages:
        client, chromium = median[p, "client"][0], median[p, "chromium"][0]
        floor = median[p, "floor"][0] if "floor" in names else None
        against_chromium = ratio(client, chromium)
        if against_chromium is None:
            log(f"  {p:12} not measured")
        elif against_chromium >= 1.0:
            log(f"  {p:12} met: {client:.1f} ÷ {chromium:.1f} fps = {against_chromium:.2f} of Chromium")
        elif floor is not None and chromium and floor < chromium:
            against_floor = ratio(client, floor)
            verdict = "met against the floor" if against_floor >= 1.0 else "NOT met"
            log(f"  {p:12} {verdict}: {against_chromium:.2f} of Chromium ({chromium:.1f} fps), the engine is the "
                f"limit: floor {floor:.1f} fps, client ÷ floor = {against_floor:.2f}")
        else:
            log(f"  {p:12} NOT met: {client:.1f} ÷ {chromium:.1f} fps = {against_chromium:.2f} of Chromium"
                + (f" (floor {floor:.1f} fps)" if floor is not None else ""))


def gpu_info(floor, screen, env, work):
    """What webkit://gpu says in the floor under the same settings, from its hardware-acceleration
    part on; long lists (extensions) cut."""
    home = tempfile.mkdtemp(prefix="gpu-", dir=work)
    try:
        with Display(screen) as display:
            out = subprocess.run([floor, "--print-text", "webkit://gpu", str(WIDTH), str(HEIGHT)],
                                 env=dict(run_env(home, env), DISPLAY=display.display), capture_output=True, text=True,
                                 timeout=60).stdout
    except subprocess.TimeoutExpired:
        return ["(webkit://gpu did not load within 60 s)"]
    lines = out.splitlines()
    start = next((i for i, l in enumerate(lines) if l.startswith("Hardware Acceleration")), 0)
    return [l if len(l) <= 100 else l[:97] + "..." for l in lines[start:]]


def gl_renderer(screen):
    if shutil.which("glxinfo") is None:
        return "glxinfo missing (mesa-utils)"
    with Display(screen) as display:
        out = subprocess.run(["glxinfo", "-B"], env=dict(os.environ, DISPLAY=display.display), capture_output=True,
                             text=True).stdout
    found = [l.split(":", 1)[1].strip() for l in out.splitlines()
             if l.strip().startswith(("OpenGL renderer string", "OpenGL core profile version string"))]
    return "; ".join(found) or "no GLX renderer"


def key_value(text):
    key, equals, value = text.partition("=")
    if not key or not equals:
        raise argparse.ArgumentTypeError(f"KEY=VALUE expected, not '{text}'")
    return key, value


def variant(text):
    """LABEL:ITEM,... : a further floor with ITEMs, each KEY=VALUE (environment) or set:NAME=VALUE
    (a WebKitSettings property or engine feature), as (label, environment, settings)."""
    label, colon, items = text.partition(":")
    if not label or not colon or label in CONTENDERS or len(label) > 9:
        raise argparse.ArgumentTypeError(f"LABEL:ITEM,... with a new label of at most 9 letters, not '{text}'")
    env, settings = {}, []
    for item in filter(None, items.split(",")):
        if item.startswith("set:"):
            settings.append("=".join(key_value(item[len("set:"):])))
        else:
            env.update([key_value(item)])
    return label, env, settings


def subset(text, allowed, option):
    chosen = [n.strip() for n in text.split(",") if n.strip()]
    if not chosen or any(n not in allowed for n in chosen):
        raise SystemExit(f"{option} takes names out of {','.join(allowed)}")
    return chosen


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=5, help="measured runs of each page and contender (default 5)")
    parser.add_argument("--pages", default=",".join(PAGES), help="pages, comma-separated (default: all)")
    parser.add_argument("--only", default=",".join(CONTENDERS),
                        help="contenders, comma-separated (default client,floor,chromium)")
    parser.add_argument("--build", default=os.path.join(ROOT, "build"), help="build folder (default build/)")
    parser.add_argument("--client", help="the unbranded client to measure (default: the build's)")
    parser.add_argument("--baseline", help="a second unbranded client measured in the same runs as 'baseline' "
                                           "(an earlier build, for a before and after)")
    parser.add_argument("--env", type=key_value, action="append", default=[], metavar="KEY=VALUE",
                        help="environment for the client and the floor (engine settings to try); repeatable")
    parser.add_argument("--floor-set", action="append", default=[], metavar="NAME=VALUE",
                        help="a WebKitSettings property or engine feature for the floor only; repeatable")
    parser.add_argument("--variant", type=variant, action="append", default=[], metavar="LABEL:ITEM,...",
                        help="a further floor in the same runs, named LABEL, with ITEMs KEY=VALUE (environment, "
                             "beside --env) and set:NAME=VALUE (settings, instead of --floor-set); repeatable")
    parser.add_argument("--chromium-gpu", choices=("page", "on", "off"), default="page",
                        help="Chromium's GPU process: as the page needs (on for WebGL only; default), on or off")
    parser.add_argument("--seconds", type=float, default=10.0, help="seconds of frames counted (default 10)")
    parser.add_argument("--warmup", type=float, default=3.0, help="seconds each page runs before (default 3)")
    parser.add_argument("--timeout", type=float, default=60.0,
                        help="seconds allowed for a start, beyond warm-up and count (default 60)")
    parser.add_argument("--gpu-info", action="store_true", help="print what webkit://gpu says in the floor first")
    args = parser.parse_args()
    if args.runs < 1 or args.seconds <= 0 or args.warmup <= 0:
        parser.error("--runs must be at least 1, --seconds and --warmup positive")
    pages = subset(args.pages, PAGES, "--pages")
    names = subset(args.only, CONTENDERS, "--only")
    if args.baseline:
        names.insert(names.index("client") + 1 if "client" in names else 0, "baseline")
    variants = {label: (variant_env, settings) for label, variant_env, settings in args.variant}
    if len(variants) < len(args.variant):
        parser.error("each --variant needs a label of its own")
    names[names.index("floor") + 1 if "floor" in names else len(names):0] = list(variants)
    env = dict(args.env)

    build = os.path.abspath(args.build)
    programs = {name: os.path.join(build, *path) for name, path in (
        ("client", ("src", "app", "microclient")), ("skingen", ("demo", "skingen", "demo-skingen")),
        ("skin tool", ("tools", "skin", "microclient-skin")), ("floor", ("bench", "game", "game-floor")))}
    needed = [programs["floor"]] if "floor" in names or variants else []
    if {"client", "baseline"} & set(names):
        needed += [programs["skingen"], programs["skin tool"]] + ([] if args.client else [programs["client"]])
    if not all(os.access(p, os.X_OK) for p in needed):
        log(f"building into {build}")
        subprocess.run(["bash", os.path.join(ROOT, "scripts", "build.sh"), build, "-DMC_BENCH=ON"], check=True)
    if shutil.which("Xvfb") is None:
        raise RuntimeError("Xvfb is missing: run scripts/install-deps.sh")
    chromium = launch.ensure_chromium() if "chromium" in names else None
    launch.become_subreaper()

    results = {(p, n): [] for p in pages for n in names}
    failures = 0
    with tempfile.TemporaryDirectory(prefix="frame-rate-") as work:
        server = PageServer()
        try:
            # One branded client per page and client program: the page is the skin's firstUrl.
            clients = {}
            for name, program in (("client", args.client), ("baseline", args.baseline)):
                if name not in names:
                    continue
                for p in pages:
                    folder = os.path.join(work, f"{name}-{p}")
                    os.makedirs(folder)
                    clients[name, p] = idle.brand_client_on(build, server.base,
                                                            page_url(server.base, p, args.warmup, args.seconds),
                                                            folder, program and os.path.abspath(program))
            band = 0
            if clients:
                band = global_number(os.path.join(os.path.dirname(next(iter(clients.values()))), "skin"), "top")
            # The game window covers the work area, which without a window manager is the screen.
            screen = (WIDTH, HEIGHT + band)
            versions = [f"WebKitGTK {subprocess.run(['pkg-config', '--modversion', 'webkit2gtk-4.1'], capture_output=True, text=True).stdout.strip()}"]
            chromium_window, chromium_at = (WIDTH, HEIGHT), (0, band)
            if chromium:
                versions.append(subprocess.run([chromium, "--version"], capture_output=True, text=True).stdout.strip())
                chromium_window, inner = chromium_window_for_page(chromium, screen, server, work, args.timeout)
                chromium_at = (0, band - (chromium_window[1] - HEIGHT))
            log(f"Xvfb {WIDTH}x{HEIGHT + band}, a new one for each run, GL {gl_renderer(screen)}; {os.cpu_count()} CPUs, "
                f"load average {' '.join(f'{l:.2f}' for l in os.getloadavg())}")
            log(f"{'; '.join(versions)}; pages at {server.base}/pages/")
            log(f"environment of client and floor: {' '.join(f'{k}={v}' for k, v in env.items()) or '(none added)'}"
                + (f"; floor settings: {' '.join(args.floor_set)}" if args.floor_set else ""))
            for label, (variant_env, settings) in variants.items():
                log(f"{label}: the floor with {' '.join(f'{k}={v}' for k, v in variant_env.items()) or 'no more environment'}"
                    + (f", settings {' '.join(settings)}" if settings else ""))
            if chromium:
                log(f"chromium window {chromium_window[0]}x{chromium_window[1]} at {chromium_at[0]},{chromium_at[1]} "
                    f"(page {inner[0]}x{inner[1]} in it); GPU process {args.chromium_gpu}")
            if args.gpu_info and "floor" in names:
                log("webkit://gpu in the floor:")
                for line in gpu_info(programs["floor"], screen, env, work):
                    log("    " + line)
            log(f"{args.runs} runs of each page and contender, interleaved, each from a fresh home and profile; "
                f"{args.warmup:g} s warm-up, then frames counted over {args.seconds:g} s")

            # Each contender's environment beside --env and its settings (the floor and its variants).
            floors = dict({"floor": ({}, args.floor_set)}, **variants)
            timeout = args.warmup + args.seconds + args.timeout
            for index in range(args.runs):
                for p in pages:
                    url = page_url(server.base, p, args.warmup, args.seconds)
                    gpu = {"page": PAGES[p][1], "on": True, "off": False}[args.chromium_gpu]
                    for name in names:
                        run_dir = tempfile.mkdtemp(prefix=f"{name}-", dir=work)
                        home = os.path.join(run_dir, "home")
                        os.makedirs(home)
                        if name in ("client", "baseline"):
                            command, extra_env = [clients[name, p]], env
                        elif name in floors:
                            floor_env, settings = floors[name]
                            command = [programs["floor"]] + [a for s in settings for a in ("--set", s)] + [
                                url, str(WIDTH), str(HEIGHT)]
                            extra_env = dict(env, **floor_env)
                        else:
                            command = chromium_command(chromium, url, os.path.join(run_dir, "profile"), gpu,
                                                       chromium_window, chromium_at)
                            extra_env = {}
                        try:
                            report = one_run(name, command, run_env(home, extra_env), run_dir, server, screen,
                                             timeout)
                        except Failure as failure:
                            failures += 1
                            log(f"  run {index + 1} {p:12} {name:9} failed: {failure}")
                            continue
                        finally:
                            shutil.rmtree(run_dir, ignore_errors=True)
                        fps, p95 = float(report["fps"]), float(report["p95"])
                        results[p, name].append((fps, p95, report.get("cpu"), report.get("x_cpu")))
                        note = f"  {report['api']}: {report.get('renderer', '')}" if "api" in report else ""
                        log(f"  run {index + 1} {p:12} {name:9}{fps:7.1f} fps  p95 {p95:6.1f} ms  "
                            f"max {float(report.get('max', 'nan')):6.1f} ms  "
                            f"CPU{text(report.get('cpu'), 1, 6)} + X{text(report.get('x_cpu'), 1, 5)} ms/frame  "
                            f"{report.get('w', '?')}x{report.get('h', '?')}{note}")
        finally:
            server.stop()

    log(f"\nload average at the end {' '.join(f'{l:.2f}' for l in os.getloadavg())}"
        + (f"; {failures} runs failed" if failures else ""))
    report_medians(results, pages, names, args.runs)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
