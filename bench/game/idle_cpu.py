#!/usr/bin/env python3
"""Idle cost of the running game window: the branded client against Chromium in app mode.

Both show the same static page of the demo operator (its forum page) on a private Xvfb, one
after the other, each from a fresh home and profile: the client in its game window (a skin whose
firstUrl is the page, so it opens the game window at once), Chromium with --app. After the page's
request and a settling time, the CPU time (user + system) of every process each started is
counted over a fixed interval. Prints every run, the medians and the ratio client / Chromium.

    python3 bench/game/idle_cpu.py [--runs 3] [--build build] [--interval 10]
"""
import argparse
import importlib.util
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PAGE = "/forum"

# The launch benchmark's desktop, operator and process-tree helpers.
_spec = importlib.util.spec_from_file_location("launch_bench", os.path.join(ROOT, "bench", "launch", "launch_bench.py"))
launch = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(launch)


def brand_client_on(build, base, page, work, program=None):
    """The client (`program`, else the build's) with the demo skin appended, its firstUrl set to
    `page` so that it opens the game window on it without the launcher."""
    skin = os.path.join(work, "skin")
    package = os.path.join(work, "skin.zip")
    client = os.path.join(work, "microclient-demo")
    tool = os.path.join(build, "tools", "skin", "microclient-skin")
    subprocess.run([os.path.join(build, "demo", "skingen", "demo-skingen"), skin, "--base-url", base], check=True,
                   stdout=subprocess.DEVNULL)
    cg = os.path.join(skin, "config", "cg.txt")
    with open(cg, "rb") as f:
        text = f.read()
    text = text.replace(b"firstUrl=\r\n", b"firstUrl=" + page.encode() + b"\r\n", 1)
    if page.encode() not in text:
        raise RuntimeError("the demo skin has no empty firstUrl to set")
    with open(cg, "wb") as f:
        f.write(text)
    subprocess.run([tool, "pack", skin, package], check=True, stdout=subprocess.DEVNULL)
    subprocess.run([tool, "attach", program or os.path.join(build, "src", "app", "microclient"), package, client],
                   check=True, stdout=subprocess.DEVNULL)
    return client


def one_run(name, command, cwd, home, display, operator, exclude, timeout, settle, interval):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("XDG_", "WAYLAND_", "DBUS_SESSION")) and k not in ("HOME", "DISPLAY")}
    env.update(HOME=home, DISPLAY=display, GDK_BACKEND="x11", NO_AT_BRIDGE="1")
    seen = operator.count()
    process = subprocess.Popen(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        if operator.wait_for(PAGE, seen, timeout) is None:
            raise RuntimeError(f"{name}: the page was not requested within {timeout:g} s (exit code {process.poll()})")
        time.sleep(settle)  # the load, the first paints and helpers starting up
        # Per thread from the scheduler's statistics: clock ticks are too coarse for an idle page.
        before = launch.cpu_ns(launch.descendants(os.getpid(), exclude))
        time.sleep(interval)
        pids = launch.descendants(os.getpid(), exclude)
        after = launch.cpu_ns(pids)
        if process.poll() is not None:
            raise RuntimeError(f"{name} exited with code {process.returncode} while idle")
        return sum(t - before.get(key, 0) for key, t in after.items()) / 1e9, len(pids)
    finally:
        launch.stop_tree(process, exclude)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=3, help="measured runs of each (default 3)")
    parser.add_argument("--build", default=os.path.join(ROOT, "build"), help="build folder (default build/)")
    parser.add_argument("--settle", type=float, default=5.0, help="seconds from the page's request to the count")
    parser.add_argument("--interval", type=float, default=10.0, help="seconds counted (default 10)")
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds allowed for the page to be asked for")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    if shutil.which("Xvfb") is None:
        raise RuntimeError("Xvfb is missing: run scripts/install-deps.sh")
    chromium = launch.ensure_chromium()
    launch.become_subreaper()

    results = {"client": [], "chromium": []}
    with tempfile.TemporaryDirectory(prefix="idle-cpu-") as work:
        xvfb = launch.Xvfb()
        operator = None
        try:
            operator = launch.Operator(os.path.join(build, "demo", "operator", "demo-operator"))
            exclude = {xvfb.process.pid, operator.process.pid}
            url = operator.base + PAGE
            client = brand_client_on(build, operator.base, url, work)
            launch.log(f"page {url} on Xvfb {xvfb.display}; CPU time of each program's processes over "
                       f"{args.interval:g} s, {args.settle:g} s after the page's request")
            for index in range(args.runs):
                for name in ("client", "chromium"):
                    run_dir = tempfile.mkdtemp(prefix=f"{name}-", dir=work)
                    home = os.path.join(run_dir, "home")
                    os.makedirs(home)
                    command = [client] if name == "client" else launch.chromium_command(
                        chromium, url, os.path.join(run_dir, "profile"))
                    seconds, processes = one_run(name, command, run_dir, home, xvfb.display, operator, exclude,
                                                 args.timeout, args.settle, args.interval)
                    launch.log(f"  run {index + 1} {name:8} {seconds * 1000:7.1f} ms CPU over {processes} processes")
                    results[name].append(seconds)
                    shutil.rmtree(run_dir, ignore_errors=True)
        finally:
            if operator:
                operator.stop()
            xvfb.stop()

    median = {name: statistics.median(values) for name, values in results.items()}
    ratio = median["client"] / median["chromium"] if median["chromium"] > 0 else float("inf")
    launch.log(f"\nmedians over {args.runs} runs: client {median['client'] * 1000:.1f} ms, "
               f"chromium {median['chromium'] * 1000:.1f} ms of CPU in {args.interval:g} s; ratio {ratio:.2f}")
    launch.log(f"target, at most half of Chromium's: {'met' if ratio <= 0.5 else 'not met'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
