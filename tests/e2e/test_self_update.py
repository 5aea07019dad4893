"""A real self-update: a client configured with 1.34 finds 1.35 on a local update server, fetches
the new executable, runs the generated script and the new executable starts from the same path;
that start deletes what the update left behind."""
import http.server
import os
import signal
import stat
import struct
import subprocess
import tempfile
import threading
import time
import unittest
import zlib

from desktop import Desktop, need

SKIN_TOOL = os.environ["MC_SKIN_TOOL"]
# The small client of this test is built beside the other end-to-end programs.
PROBE = os.environ.get("MC_UPDATE_PROBE") or os.path.join(
    os.path.dirname(os.environ["MC_E2E_ARTIFACTS"]), "tests", "e2e", "update-probe")


def png(width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\x00" + b"\x20\x60\xa0\xff" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def branded_client(work, name, port, version, extra=""):
    """The probe with a skin package appended whose configuration names `version`."""
    skin = os.path.join(work, name + "-skin")
    os.makedirs(os.path.join(skin, "config"))
    with open(os.path.join(skin, "config", "cg.txt"), "w", encoding="ascii", newline="\r\n") as f:
        f.write("[global]\nlinkCount=1\nshortcutName=probe\n"
                f"version={version}\nserver=127.0.0.1\nport={port}\n"
                "versionUrl=/update/version.txt\nexeUrl=/update/game.bin\n" + extra + "[link1]\ntype=1\n")
    with open(os.path.join(skin, "config", "main1.png"), "wb") as f:
        f.write(png(40, 30))
    package = os.path.join(work, name + ".zip")
    out = os.path.join(work, name)
    subprocess.run([SKIN_TOOL, "pack", skin, package], check=True, capture_output=True)
    subprocess.run([SKIN_TOOL, "attach", PROBE, package, out], check=True, capture_output=True)
    return out


class UpdateServer:
    """The operator's update server on 127.0.0.1: serves `files` and keeps every request."""

    def __init__(self):
        self.files = {}
        self.requests = []
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                outer.requests.append((self.path, self.headers.get("User-Agent")))
                body = outer.files.get(self.path)
                self.send_response(200 if body is not None else 404)
                self.send_header("Content-Length", str(len(body or b"")))
                self.end_headers()
                self.wfile.write(body or b"")

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.thread.join()


def read_log(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def fields(line):
    return dict(part.split("=", 1) for part in line.split()[1:])


class SelfUpdate(unittest.TestCase):
    def test_version_134_replaces_itself_with_135_and_the_next_start_cleans_up(self):
        need("Xvfb")
        self.assertTrue(os.access(PROBE, os.X_OK), f"update probe not built: {PROBE}")
        with Desktop() as desktop, tempfile.TemporaryDirectory() as home, UpdateServer() as server:
            work = os.path.join(home, "work")
            game_dir = os.path.join(home, "game")
            os.makedirs(work)
            os.makedirs(game_dir)
            old = branded_client(work, "game-1.34", server.port, "1.34")
            new = branded_client(work, "game-1.35", server.port, "1.35", extra="closeMsg=new release\n")
            installed = os.path.join(game_dir, "game")
            os.rename(old, installed)
            with open(new, "rb") as f:
                new_bytes = f.read()
            old_size = os.path.getsize(installed)
            self.assertNotEqual(old_size, len(new_bytes))
            server.files["/update/version.txt"] = b"1.35\r\n"
            server.files["/update/game.bin"] = new_bytes

            log_path = os.path.join(game_dir, "update-probe.log")
            env = desktop.env(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
            client = subprocess.Popen([installed], cwd=game_dir, env=env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            lines = []
            try:
                # The old client ends itself with 0 once the script runs.
                self.assertEqual(client.wait(timeout=60), 0)
                # The script waits a second, swaps the files and starts the new client, which
                # checks again, finds itself current and ends.
                deadline = time.monotonic() + 60
                while time.monotonic() < deadline:
                    lines = read_log(log_path)
                    if any(line.startswith("outcome") for line in lines):
                        break
                    time.sleep(0.1)
            finally:
                if client.poll() is None:
                    client.kill()
                    client.wait()
                for line in read_log(log_path)[1:]:
                    if line.startswith("start"):
                        try:
                            os.kill(int(fields(line)["pid"]), signal.SIGKILL)
                        except ProcessLookupError:
                            pass

            self.assertEqual(len(lines), 3, lines)
            first, second = fields(lines[0]), fields(lines[1])
            self.assertEqual((first["version"], first["exe"], first["backup"], first["script"]),
                             ("1.34", installed, "-1", "-1"))
            # The new client runs from the same path and finds the old one kept as the backup.
            self.assertEqual((second["version"], second["exe"]), ("1.35", installed))
            self.assertEqual(int(second["backup"]), old_size)
            self.assertGreater(int(second["script"]), 0)
            self.assertEqual(lines[2], "outcome 0")

            # Its start deleted the backup and the script; the download became the program.
            self.assertEqual(sorted(os.listdir(game_dir)), ["game", "update-probe.log"])
            with open(installed, "rb") as f:
                self.assertEqual(f.read(), new_bytes)
            self.assertTrue(os.stat(installed).st_mode & stat.S_IXUSR)
            self.assertEqual(server.requests, [("/update/version.txt", "game"), ("/update/game.bin", "game"),
                                               ("/update/version.txt", "game")])


if __name__ == "__main__":
    unittest.main()
