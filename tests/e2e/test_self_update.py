"""A real self-update: a client configured with 1.34 finds 1.35 on a local update server, fetches
the new executable, asks it its version, runs the generated script and the new executable starts
from the same path; that start deletes what the update left behind. A download cut short or a
program that is no client of the new version is refused and changes nothing; a start from
another folder updates the program in its own folder. An update found while the player is in
the game waits for the program's end and opens at the next start; a new program that hangs in
its place gives way to the old one."""
import http.server
import os
import shutil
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
CLIENT = os.environ["MC_CLIENT"]
# The small client of this test is built beside the other end-to-end programs.
PROBE = os.environ.get("MC_UPDATE_PROBE") or os.path.join(
    os.path.dirname(os.environ["MC_E2E_ARTIFACTS"]), "tests", "e2e", "update-probe")


def png(width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\x00" + b"\x20\x60\xa0\xff" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def branded_client(work, name, port, version, extra="", program=None):
    """The probe (or `program`) with a skin package appended whose configuration names `version`."""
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
    subprocess.run([SKIN_TOOL, "attach", program or PROBE, package, out], check=True, capture_output=True)
    return out


class UpdateServer:
    """The operator's update server on 127.0.0.1: serves `files` and keeps every request. A file
    given as a list is answered with its items in turn, the last one from then on. A path in
    `cut` gets half its body and no length, then the connection ends, as when it drops."""

    def __init__(self):
        self.files = {}
        self.cut = set()
        self.requests = []
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                outer.requests.append((self.path, self.headers.get("User-Agent")))
                body = outer.files.get(self.path)
                if isinstance(body, list):
                    body = body.pop(0) if len(body) > 1 else body[0]
                self.send_response(200 if body is not None else 404)
                if self.path in outer.cut:
                    self.end_headers()
                    self.wfile.write(body[:len(body) // 2])
                    return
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


def read(path):
    with open(path, "rb") as f:
        return f.read()


def processes():
    """(pid, arguments) of every process that can be read."""
    found = []
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open(f"/proc/{name}/cmdline", "rb") as f:
                    found.append((int(name), f.read().split(b"\0")[:-1]))
            except OSError:
                pass
    return found


def ended(pid):
    """Whether the process has ended; one that its parent has not collected yet counts as ended."""
    try:
        with open(f"/proc/{pid}/stat", encoding="utf-8", errors="replace") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except (OSError, IndexError):
        return True


def wait_for(condition, timeout=60):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.1)
    return True


class SelfUpdate(unittest.TestCase):
    def setUp(self):
        need("Xvfb")
        self.assertTrue(os.access(PROBE, os.X_OK), f"update probe not built: {PROBE}")
        self.home = tempfile.TemporaryDirectory()
        self.addCleanup(self.home.cleanup)
        self.server = UpdateServer().__enter__()
        self.addCleanup(self.server.__exit__)
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__)
        home = self.home.name
        self.work = os.path.join(home, "work")
        self.game_dir = os.path.join(home, "game")
        os.makedirs(self.work)
        os.makedirs(self.game_dir)
        self.installed = os.path.join(self.game_dir, "game")
        os.rename(branded_client(self.work, "game-1.34", self.server.port, "1.34"), self.installed)
        self.old_bytes = read(self.installed)
        self.new_bytes = read(branded_client(self.work, "game-1.35", self.server.port, "1.35",
                                             extra="closeMsg=new release\n"))
        self.assertNotEqual(len(self.old_bytes), len(self.new_bytes))
        self.server.files["/update/version.txt"] = b"1.35\r\n"
        self.server.files["/update/game.bin"] = self.new_bytes
        self.addCleanup(self.stop_what_the_updates_started)

    def stop_what_the_updates_started(self):
        """Whatever runs a file of this test's folder: probes, scripts, programs checked."""
        for pid, args in processes():
            if any(self.home.name.encode() in arg for arg in args):
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass

    def env(self, **extra):
        return self.desktop.env(HOME=self.home.name, XDG_CONFIG_HOME=os.path.join(self.home.name, ".config"),
                                **extra)

    def run_client(self, cwd, **extra_env):
        """Starts the installed client from `cwd` and waits for the first outcome in the log there
        (every probe started meanwhile is stopped at the end); returns the log's lines."""
        log_path = os.path.join(cwd, "update-probe.log")
        client = subprocess.Popen([self.installed], cwd=cwd, env=self.env(**extra_env),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        lines = []
        try:
            # The old client ends itself with 0 after its outcome, or once the script runs.
            self.assertEqual(client.wait(timeout=60), 0)
            wait_for(lambda: any(line.startswith("outcome") for line in read_log(log_path)))
            lines = read_log(log_path)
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
        return lines

    def assert_updated(self, lines):
        self.assertEqual(len(lines), 3, lines)
        first, second = fields(lines[0]), fields(lines[1])
        self.assertEqual((first["version"], first["exe"], first["backup"], first["script"]),
                         ("1.34", self.installed, "-1", "-1"))
        # The new client runs from the same path and finds the old one kept as the backup.
        self.assertEqual((second["version"], second["exe"]), ("1.35", self.installed))
        self.assertEqual(int(second["backup"]), len(self.old_bytes))
        self.assertGreater(int(second["script"]), 0)
        self.assertEqual(lines[2], "outcome 0")

    def test_version_134_replaces_itself_with_135_and_the_next_start_cleans_up(self):
        lines = self.run_client(self.game_dir)
        self.assert_updated(lines)
        # Its start deleted the backup and the script; the download became the program.
        self.assertEqual(sorted(os.listdir(self.game_dir)), ["game", "update-probe.log"])
        self.assertEqual(read(self.installed), self.new_bytes)
        self.assertTrue(os.stat(self.installed).st_mode & stat.S_IXUSR)
        self.assertEqual(self.server.requests, [("/update/version.txt", "game"), ("/update/game.bin", "game"),
                                                ("/update/version.txt", "game")])

    def test_a_start_from_another_folder_updates_the_program_in_its_own_folder(self):
        elsewhere = os.path.join(self.home.name, "elsewhere")
        os.makedirs(elsewhere)
        lines = self.run_client(elsewhere)
        self.assert_updated(lines)
        self.assertEqual(os.listdir(self.game_dir), ["game"])
        self.assertEqual(os.listdir(elsewhere), ["update-probe.log"])
        self.assertEqual(read(self.installed), self.new_bytes)

    def test_a_download_cut_short_or_another_program_changes_nothing(self):
        true_program = shutil.which("true")
        self.assertIsNotNone(true_program)
        cases = [("cut short without a length", self.new_bytes, True),
                 ("another program", read(true_program), False)]
        for what, served, cut in cases:
            with self.subTest(what):
                self.server.files["/update/game.bin"] = served
                if cut:
                    self.server.cut.add("/update/game.bin")
                else:
                    self.server.cut.discard("/update/game.bin")
                cwd = os.path.join(self.home.name, "run-" + what.replace(" ", "-"))
                os.makedirs(cwd)
                lines = self.run_client(cwd)
                self.assertEqual(len(lines), 2, lines)
                self.assertEqual(fields(lines[0])["version"], "1.34")
                self.assertEqual(lines[1], "outcome 10011")
                self.assertEqual(os.listdir(self.game_dir), ["game"])
                self.assertEqual(read(self.installed), self.old_bytes)

    def test_an_update_found_during_play_waits_for_the_program_to_end(self):
        elsewhere = os.path.join(self.home.name, "elsewhere")
        os.makedirs(elsewhere)
        log_path = os.path.join(elsewhere, "update-probe.log")
        script = os.path.join(self.game_dir, "Launcher_update.sh")
        game = subprocess.Popen([self.installed], cwd=elsewhere, env=self.env(UPDATE_PROBE_PLAY="1"),
                                stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self.assertTrue(wait_for(lambda: "check ended" in read_log(log_path)), read_log(log_path))
            # The game goes on, on the old program; the download waits beside it, and the script
            # for the program's end.
            self.assertIsNone(game.poll())
            self.assertEqual(read(self.installed), self.old_bytes)
            downloads = [name for name in os.listdir(self.game_dir) if name.endswith("game.bin")]
            self.assertEqual(len(downloads), 1, os.listdir(self.game_dir))
            self.assertEqual(read(os.path.join(self.game_dir, downloads[0])), self.new_bytes)
            steps = [pid for pid, args in processes()
                     if args[1:] == [script.encode(), str(game.pid).encode()]]
            self.assertEqual(len(steps), 1)

            game.stdin.close()  # the player closes the game
            self.assertEqual(game.wait(timeout=60), 0)
            self.assertTrue(wait_for(lambda: ended(steps[0])))
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()
        # In place once the program had ended, and nothing was started.
        self.assertEqual(read(self.installed), self.new_bytes)
        self.assertEqual(sorted(os.listdir(self.game_dir)), ["Launcher_back_up", "Launcher_update.sh", "game"])
        self.assertEqual([line.split()[0] for line in read_log(log_path)], ["start", "check", "end"])

        # The next start is the new version's, and it cleans up.
        lines = self.run_client(self.game_dir)
        self.assertEqual(len(lines), 2, lines)
        start = fields(lines[0])
        self.assertEqual((start["version"], start["exe"]), ("1.35", self.installed))
        self.assertEqual(int(start["backup"]), len(self.old_bytes))
        self.assertEqual(lines[1], "outcome 0")
        self.assertEqual(sorted(os.listdir(self.game_dir)), ["game", "update-probe.log"])

    def test_a_new_program_that_hangs_in_its_place_gives_way_to_the_old(self):
        # The old program, back in place, is told that it is current.
        self.server.files["/update/version.txt"] = [b"1.35\r\n", b"1.34\r\n"]
        lines = self.run_client(self.game_dir, UPDATE_PROBE_HANG_AT=self.installed)
        self.assertEqual(len(lines), 3, lines)
        self.assertEqual(fields(lines[0])["version"], "1.34")
        again = fields(lines[1])
        self.assertEqual((again["version"], again["exe"], again["backup"]), ("1.34", self.installed, "-1"))
        self.assertGreater(int(again["script"]), 0)
        self.assertEqual(lines[2], "outcome 0")
        self.assertEqual(read(self.installed), self.old_bytes)
        self.assertEqual(sorted(os.listdir(self.game_dir)), ["game", "update-probe.log"])
        # The hanging program was not left behind.
        self.assertEqual([pid for pid, args in processes() if args == [self.installed.encode(), b"--version"]], [])

    def test_the_branded_client_answers_its_version_without_a_display(self):
        branded = branded_client(self.work, "client-1.35", self.server.port, "1.35", program=CLIENT)
        env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        answer = subprocess.run([branded, "--version"], cwd=self.work, env=env, capture_output=True, timeout=30)
        self.assertEqual((answer.returncode, answer.stdout), (0, b"microclient 1.35\n"))
        # Without a skin there is no version to give, and the client would not start either.
        bare = subprocess.run([CLIENT, "--version"], cwd=self.work, env=env, capture_output=True, timeout=30)
        self.assertEqual((bare.returncode, bare.stdout), (1, b""))


if __name__ == "__main__":
    unittest.main()
