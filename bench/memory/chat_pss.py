#!/usr/bin/env python3
"""Memory of the client with the game page and the chat page loaded, beside Chromium in app mode
showing the same two pages in two windows.

The client is branded for demo-operator with the game page as its start address, so it opens the
game window at once; the game page logs in and the client opens its hidden chat window on the
chat page the account service names. Chromium opens the game page with --app, then the chat page
with a second --app of the same (fresh) profile, which becomes a second window of the first
browser. Each run starts from a fresh home and profile on one private Xvfb, the two alternating;
memory is PSS summed over every process the program started, read a few seconds after the chat
page has loaded. Prints every run, the medians of the measured runs and the ratio client /
Chromium (target: at most 0.6).

    python3 bench/memory/chat_pss.py [--runs 5] [--build build]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "launch"))
sys.dont_write_bytecode = True  # leave no cache of the imported script in the source tree
import launch_bench as lb  # noqa: E402  (the process-tree, Xvfb, operator and Chromium helpers)

GAME = "/game"
CHAT = "/chat"
CHAT_LOADED = "/marker/chat"  # the chat page's first mark: it has loaded and named its agent
TARGET = 0.6


def game_url(base):
    return base + GAME + "?server=1&platform=demo&gkey=Player_7&skey=5f3a9c1d"


def chat_url(base):
    return base + CHAT + "?user=Player_7"


def brand_for_game(build, base, work):
    """The branded client of the launch benchmark, its skin's start address set to the game page
    so that it skips the launcher."""
    client = lb.brand_client(build, base, work)
    cg = os.path.join(work, "skin", "config", "cg.txt")
    with open(cg, "rb") as f:
        text = f.read()
    line = b"firstUrl=" + game_url(base).encode("ascii")
    patched = text.replace(b"firstUrl=\r\n", line + b"\r\n", 1).replace(b"firstUrl=\n", line + b"\n", 1)
    if patched == text:
        raise RuntimeError("no empty firstUrl line in the demo skin's cg.txt")
    with open(cg, "wb") as f:
        f.write(patched)
    tool = os.path.join(build, "tools", "skin", "microclient-skin")
    package = os.path.join(work, "skin.zip")
    for stale in (package, client):
        os.remove(stale)
    subprocess.run([tool, "pack", os.path.join(work, "skin"), package], check=True, stdout=subprocess.DEVNULL)
    subprocess.run([tool, "attach", os.path.join(build, "src", "app", "microclient"), package, client], check=True,
                   stdout=subprocess.DEVNULL)
    return client


class Run:
    def __init__(self, mib, processes, sharers):
        self.mib, self.processes, self.sharers = mib, processes, sharers


def one_run(name, commands, cwd, home, display, operator, exclude, timeout, settle):
    """Starts each of `commands` in turn, each after the page the one before it opens (GAME, then
    CHAT) has been requested; waits until the chat page has loaded, measures, stops everything."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("XDG_", "WAYLAND_", "DBUS_SESSION")) and k not in ("HOME", "DISPLAY")}
    env.update(HOME=home, DISPLAY=display, GDK_BACKEND="x11", NO_AT_BRIDGE="1")
    seen = operator.count()
    started = []
    try:
        for command, page in zip(commands, (GAME, CHAT)):
            started.append(subprocess.Popen(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            if operator.wait_for(page, seen, timeout) is None:
                raise RuntimeError(f"{name}: {page} was not requested within {timeout:g} s")
        if operator.wait_for(CHAT_LOADED, seen, timeout) is None:
            raise RuntimeError(f"{name}: the chat page did not load within {timeout:g} s")
        time.sleep(settle)  # painting and helpers that follow the load
        if started[0].poll() is not None:
            raise RuntimeError(f"{name} exited with code {started[0].returncode} after the load")
        pids = lb.descendants(os.getpid(), exclude)
        mib = sum(lb.pss_kib(pid) for pid in pids) / 1024.0
        return Run(mib, len(pids), lb.outside_sharers(set(pids) | set(exclude)))
    finally:
        for process in reversed(started):
            lb.stop_tree(process, exclude)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=5, help="measured runs of each (default 5)")
    parser.add_argument("--warmup", type=int, default=1, help="unmeasured runs of each first (default 1)")
    parser.add_argument("--build", default=os.path.join(lb.ROOT, "build"), help="build folder (default build/)")
    parser.add_argument("--settle", type=float, default=3.0,
                        help="seconds between the chat page's load and the memory reading (default 3)")
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds allowed for each page (default 60)")
    args = parser.parse_args()
    if args.runs < 1 or args.warmup < 0:
        parser.error("--runs must be at least 1 and --warmup not negative")

    build = os.path.abspath(args.build)
    needed = [("src", "app", "microclient"), ("demo", "operator", "demo-operator"), ("demo", "skingen", "demo-skingen"),
              ("tools", "skin", "microclient-skin")]
    if not all(os.access(os.path.join(build, *path), os.X_OK) for path in needed):
        lb.log(f"building into {build}")
        subprocess.run(["bash", os.path.join(lb.ROOT, "scripts", "build.sh"), build], check=True)
    if shutil.which("Xvfb") is None:
        raise RuntimeError("Xvfb is missing: run scripts/install-deps.sh")
    chromium = lb.ensure_chromium()
    lb.become_subreaper()

    results = {"client": [], "chromium": []}
    with tempfile.TemporaryDirectory(prefix="chat-pss-") as work:
        xvfb = lb.Xvfb()
        operator = None
        try:
            operator = lb.Operator(os.path.join(build, "demo", "operator", "demo-operator"))
            exclude = {xvfb.process.pid, operator.process.pid}
            client = brand_for_game(build, operator.base, work)
            chromium_version = subprocess.run([chromium, "--version"], capture_output=True, text=True).stdout
            webkit_version = subprocess.run(["pkg-config", "--modversion", "webkit2gtk-4.1"], capture_output=True,
                                            text=True).stdout
            lb.log(f"game and chat pages of {operator.base} on Xvfb {xvfb.display}, {os.cpu_count()} CPUs; "
                   f"{chromium_version.strip()}; WebKitGTK {webkit_version.strip()}")
            lb.log(f"{args.warmup} warm-up and {args.runs} measured runs of each, alternating, each from a fresh "
                   f"home and profile; memory read {args.settle:g} s after the chat page's load")

            for index in range(args.warmup + args.runs):
                measured = index >= args.warmup
                for name in ("client", "chromium"):
                    run_dir = tempfile.mkdtemp(prefix=f"{name}-", dir=work)
                    home = os.path.join(run_dir, "home")
                    os.makedirs(home)
                    if name == "client":
                        commands = [[client]]
                    else:
                        profile = os.path.join(run_dir, "profile")
                        commands = [lb.chromium_command(chromium, game_url(operator.base), profile),
                                    lb.chromium_command(chromium, chat_url(operator.base), profile)]
                    run = one_run(name, commands, run_dir, home, xvfb.display, operator, exclude, args.timeout,
                                  args.settle)
                    label = f"run {index - args.warmup + 1}" if measured else "warm-up"
                    note = f"  ({run.sharers} outside processes share the engine)" if run.sharers else ""
                    lb.log(f"  {label:8} {name:8} {run.mib:6.1f} MiB over {run.processes} processes{note}")
                    if measured:
                        results[name].append(run)
                    shutil.rmtree(run_dir, ignore_errors=True)
        finally:
            if operator:
                operator.stop()
            xvfb.stop()

    median = {name: statistics.median(r.mib for r in runs) for name, runs in results.items()}
    ratio = median["client"] / median["chromium"]
    lb.log(f"\nmedians over {args.runs} runs: client {median['client']:.1f} MiB, chromium {median['chromium']:.1f} MiB, "
           f"ratio {ratio:.2f} (client / chromium)")
    lb.log(f"target, at most {TARGET} of Chromium's: {'met' if ratio <= TARGET else 'not met'}")
    if any(r.sharers for runs in results.values() for r in runs):
        lb.log("note: other processes mapped WebKitGTK or Chromium during some runs; shared pages are then split "
               "with them, so PSS reads lower than on a quiet machine")
    return 0


if __name__ == "__main__":
    sys.exit(main())
