#!/usr/bin/env python3
"""Memory of the client over many logins in one game window: the game page logs in again every
interval (JsCallClient(7, ...)), each login answered by demo-operator, whose answer names the
chat page that the client loads in its chat window. Prints the client's resident memory (its own
process, and with its web processes) after the first and the last batch of logins, and the growth
per login between them: a client that makes something per login and never frees it grows.

    python3 bench/memory/relogin_rss.py [--logins 300] [--build build]
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.dont_write_bytecode = True
from demo_operator import Operator, branded_client  # noqa: E402
from desktop import Desktop, descendants, stop_process, wait_for  # noqa: E402
from page_site import PageSite  # noqa: E402

PAGE = """<!doctype html><meta charset="utf-8"><title>relogin</title><script>
const login = JSON.stringify({platform: "demo", gkey: "Player_7", skey: "5f3a9c1d"});
let n = 0;
function again() {
  if (n >= %d) return;
  window.external.JsCallClient(7, login);
  fetch("/report?event=login&n=" + (++n), {cache: "no-store"}).catch(() => {});
  setTimeout(again, %d);
}
window.addEventListener("load", again);
</script>"""


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--logins", type=int, default=300)
    parser.add_argument("--first", type=int, default=30, help="the logins before the first reading")
    parser.add_argument("--interval", type=int, default=150, help="ms between logins")
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    args = parser.parse_args()
    os.environ.setdefault("MC_CLIENT", os.path.join(args.build, "src", "app", "microclient"))
    os.environ.setdefault("MC_SKIN_TOOL", os.path.join(args.build, "tools", "skin", "microclient-skin"))
    os.environ.setdefault("MC_DEMO_SKINGEN", os.path.join(args.build, "demo", "skingen", "demo-skingen"))
    os.environ.setdefault("MC_DEMO_OPERATOR", os.path.join(args.build, "demo", "operator", "demo-operator"))

    with tempfile.TemporaryDirectory() as work, Operator() as operator, Desktop() as desktop:
        pages = os.path.join(work, "pages")
        os.mkdir(pages)
        with open(os.path.join(pages, "relogin.html"), "w") as f:
            f.write(PAGE % (args.logins, args.interval))
        with PageSite(pages) as site:
            client = branded_client(work, operator.base, "relogin-client",
                                    global_keys={"firstUrl": site.base + "/relogin.html"})
            home = os.path.join(work, "home")
            os.mkdir(home)
            process = subprocess.Popen([client], env=desktop.env(HOME=home), stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            try:
                readings = []
                for count in (args.first, args.logins):
                    if not site.wait_for_report(lambda r: int(r.get("n", 0)) >= count, timeout=count * 2 + 60):
                        sys.exit(f"the page did not reach {count} logins")
                    # The last login's chat page has been asked for once its answer is in.
                    wait_for(lambda: sum(1 for r in operator.requests() if r.startswith("GET /chat")) >= count, 60)
                    pids = [process.pid] + descendants(process.pid)
                    readings.append((count, rss_kib(process.pid), sum(rss_kib(p) for p in pids)))
                    print(f"after {count} logins: client {readings[-1][1] / 1024:.1f} MiB, "
                          f"with its web processes {readings[-1][2] / 1024:.1f} MiB", flush=True)
                (n0, own0, all0), (n1, own1, all1) = readings
                print(f"growth per login: client {(own1 - own0) / (n1 - n0):.1f} KiB, "
                      f"with its web processes {(all1 - all0) / (n1 - n0):.1f} KiB")
            finally:
                stop_process(process)


if __name__ == "__main__":
    main()
