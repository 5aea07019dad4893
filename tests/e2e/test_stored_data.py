"""The pages' stored data of the real branded client, against a login page of our own on
127.0.0.1 that sets a cookie with an expiry, writes local storage and uses an IndexedDB
database: a damaged store is set aside and the next runs keep data again; a second copy on the
same data folder does not run, shows the first one's window, and nothing either wrote is lost."""
import glob
import http.server
import os
import sqlite3
import subprocess
import tempfile
import threading
import unittest
import urllib.parse

from desktop import Desktop, WindowManager, act_until, act_until_done, artifacts_dir, need, wait_for

from demo_operator import branded_client

SCREEN = (1280, 800)
NAME = "microclient-stored"  # the branded program's file name: its data folder and its captions
TITLE = "苍穹之城"              # the demo skin's title: the launcher's windows

# The login page: reports how many of its keys local storage kept and what its database holds,
# writes a batch of 20 keys, and writes a second batch once the test allows it.
PAGE = """<!doctype html><html><body>run RUN<script>
const run = RUN;
function kept() { return Object.keys(localStorage).filter(k => k.startsWith("key-")).length; }
function write(batch) { for (let i = 0; i < 20; i++) localStorage.setItem("key-" + run + batch + i, "x"); }
function report(what) { return fetch("/report?run=" + run + "&" + what); }
function database() {
  const open = indexedDB.open("game", 1);
  open.onupgradeneeded = () => open.result.createObjectStore("saves", {autoIncrement: true});
  open.onerror = () => report("idb=error");
  open.onsuccess = () => {
    const tx = open.result.transaction("saves", "readwrite");
    const counted = tx.objectStore("saves").count();
    counted.onsuccess = () => { tx.objectStore("saves").add({run: run}); };
    tx.oncomplete = () => report("idb=" + counted.result);
    tx.onerror = () => report("idb=error");
  };
}
function more() {
  fetch("/more").then(r => r.text()).then(t => {
    if (t === "yes") { write("b"); report("written=2"); } else { setTimeout(more, 200); }
  });
}
report("kept=" + kept()).then(() => { write("a"); return report("written=1"); }).then(() => { database(); more(); });
</script></body></html>"""


class Site:
    """The login page on 127.0.0.1: each load is a run, numbered from 1, and sets the cookie
    keep=RUN that lasts a day. Logs every request's path, query and Cookie header."""

    def __init__(self):
        self.lock = threading.Lock()
        self.log = []
        self.runs = 0
        self.more = False
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                path, _, query = self.path.partition("?")
                with site.lock:
                    site.log.append((path, urllib.parse.parse_qs(query), self.headers.get("Cookie", "")))
                    if path == "/login":
                        site.runs += 1
                        run = site.runs
                    more = site.more
                headers = {"Cache-Control": "no-store"}
                if path == "/login":
                    body = PAGE.replace("RUN", str(run)).encode()
                    headers["Content-Type"] = "text/html; charset=utf-8"
                    headers["Set-Cookie"] = f"keep={run}; Max-Age=86400; Path=/"
                elif path in ("/report", "/more"):
                    body = b"yes" if path == "/more" and more else b""
                    headers["Content-Type"] = "text/plain"
                else:
                    self.send_response(404)
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                self.send_response(200)
                for key, value in headers.items():
                    self.send_header(key, value)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                try:
                    self.wfile.write(body)
                except (BrokenPipeError, ConnectionResetError):
                    pass  # a client stopped in the middle of its page

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.base = f"http://127.0.0.1:{self.httpd.server_address[1]}"

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.thread.join(5)

    def logins(self):
        """The Cookie header of each page load, in order: entry i is run i + 1's."""
        with self.lock:
            return [cookie for path, _, cookie in self.log if path == "/login"]

    def report(self, run, key):
        """The values run `run`'s page reported for `key`, in order."""
        with self.lock:
            return [query[key][0] for path, query, _ in self.log
                    if path == "/report" and query.get("run") == [str(run)] and key in query]

    def first_report(self, run, key):
        """The first value run `run`'s page reported for `key`, or None while there is none."""
        found = self.report(run, key)
        return found[0] if found else None


def rows(database, query):
    """The first value of `query` in the SQLite file `database`, read-only; None while it cannot
    be read (missing, damaged, busy)."""
    try:
        connection = sqlite3.connect(f"file:{database}?mode=ro", uri=True, timeout=0.2)
    except sqlite3.Error:
        return None
    try:
        row = connection.execute(query).fetchone()
        return row[0] if row else None
    except sqlite3.Error:
        return None
    finally:
        connection.close()


def client_env(desktop, home):
    return desktop.env(HOME=home, XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                       XDG_CONFIG_HOME=os.path.join(home, "config"))


class StoredDataTest(unittest.TestCase):
    with_window_manager = False

    @classmethod
    def setUpClass(cls):
        need("Xvfb", "xdotool")
        work = tempfile.TemporaryDirectory()
        cls.addClassCleanup(work.cleanup)
        cls.work = work.name
        cls.desktop = Desktop(*SCREEN).__enter__()
        cls.addClassCleanup(cls.desktop.__exit__, None, None, None)
        if cls.with_window_manager:
            manager = WindowManager(cls.desktop).__enter__()
            cls.addClassCleanup(manager.__exit__, None, None, None)
        cls.site = Site()
        cls.addClassCleanup(cls.site.close)
        cls.client_path = branded_client(cls.work, cls.site.base, NAME)

    def new_home(self):
        home = tempfile.mkdtemp(dir=self.work)
        return home, os.path.join(home, "data", NAME)

    def start(self, home):
        """The client with `home` as its home and base folders; its standard error is kept in a
        file of the home. Stopped at the end of the test if it still runs."""
        run_dir = tempfile.mkdtemp(dir=home)
        errors = open(os.path.join(run_dir, "stderr"), "w+")
        self.addCleanup(errors.close)
        client = subprocess.Popen([self.client_path], cwd=run_dir, env=client_env(self.desktop, home),
                                  stdout=subprocess.DEVNULL, stderr=errors)
        client.errors = errors
        self.addCleanup(stop, client)
        return client

    def run_page(self, home):
        """Starts the client and waits until its page has written its first batch; the run's
        number and the client."""
        runs = len(self.site.logins())
        client = self.start(home)
        run = runs + 1
        self.assertTrue(wait_for(lambda: self.site.first_report(run, "written"), 60), "the login page did not run")
        return run, client

    def launcher_windows(self):
        return self.desktop.run("xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$",
                                check=False).stdout.split()


def helpers_of(pid):
    """The processes `pid` started: the web engine's network and web processes."""
    found = []
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue
        if fields[1] == str(pid):
            found.append(int(entry))
    return found


def running(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def stop(client, kill=False):
    """Ends the client, and waits until the engine's processes it started have ended too: they
    close the stores after it, and may write them until then."""
    helpers = helpers_of(client.pid)
    if client.poll() is None:
        client.kill() if kill else client.terminate()
        try:
            client.wait(10)
        except subprocess.TimeoutExpired:
            client.kill()
            client.wait()
    if not wait_for(lambda: not any(running(pid) for pid in helpers), 20):
        raise AssertionError(f"the engine's processes {helpers} did not end")


def set_aside(store):
    """The copies of `store` set aside, without the journal files that went with them."""
    return [p for p in glob.glob(store + ".damaged-*") if not p.endswith(("-journal", "-wal", "-shm"))]


def error_lines(client):
    """The client's own lines on standard error (libraries' warnings left out)."""
    client.errors.seek(0)
    return [line for line in client.errors.read().splitlines() if line.startswith("microclient:")]


class DamagedStores(StoredDataTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # A sound cookie store as the client writes it, to damage in each case.
        home = tempfile.mkdtemp(dir=cls.work)
        client = subprocess.Popen([cls.client_path], cwd=home, env=client_env(cls.desktop, home),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        store = os.path.join(home, "data", NAME, "cookies.sqlite")
        try:
            if not wait_for(lambda: rows(store, "SELECT count(*) FROM moz_cookies WHERE name = 'keep'"), 60):
                raise RuntimeError("the client kept no cookie")
        finally:
            stop(client)
        with open(store, "rb") as f:
            cls.sound_cookies = f.read()

    def kept_cookie(self, store):
        return rows(store, "SELECT value FROM moz_cookies WHERE name = 'keep'")

    def test_a_damaged_cookie_store_is_set_aside_and_cookies_are_kept_again(self):
        def cut_in_half(path):
            with open(path, "wb") as f:
                f.write(self.sound_cookies[:len(self.sound_cookies) // 2])

        def random_bytes(path):
            with open(path, "wb") as f:
                f.write(os.urandom(len(self.sound_cookies)))

        def folder(path):
            os.makedirs(os.path.join(path, "inside"))

        for damage in (cut_in_half, random_bytes, folder):
            with self.subTest(damage.__name__):
                home, data = self.new_home()
                os.makedirs(data)
                store = os.path.join(data, "cookies.sqlite")
                damage(store)

                # The next run starts a new store and keeps its cookie there.
                run, client = self.run_page(home)
                self.assertEqual(self.site.logins()[run - 1], "", "the damaged store's cookie came back")
                self.assertEqual(wait_for(lambda: self.kept_cookie(store), 20), str(run), "no cookie was kept")
                aside = set_aside(store)
                self.assertEqual([os.path.basename(p)[:23] for p in aside], ["cookies.sqlite.damaged-"])
                self.assertEqual(os.path.isdir(aside[0]), damage is folder)
                lines = error_lines(client)
                self.assertEqual(len(lines), 1, lines)
                self.assertIn(store, lines[0])
                self.assertIn(aside[0], lines[0])
                stop(client)

                # And the run after sends it.
                next_run, client = self.run_page(home)
                self.assertEqual(self.site.logins()[next_run - 1], f"keep={run}")
                self.assertEqual(error_lines(client), [])
                stop(client)

    def test_a_damaged_indexeddb_database_is_set_aside_and_the_page_has_one_again(self):
        home, data = self.new_home()
        run, client = self.run_page(home)
        self.assertEqual(wait_for(lambda: self.site.first_report(run, "idb"), 20), "0")
        database = glob.glob(os.path.join(data, "databases", "indexeddb", "*", "*", "*", "IndexedDB.sqlite3"))
        self.assertEqual(len(database), 1, database)
        self.assertTrue(wait_for(lambda: rows(database[0], "SELECT count(*) FROM sqlite_master"), 20))
        stop(client)
        # Garbage in place of the file, and no log of changes beside it that SQLite could read
        # the database from instead.
        with open(database[0], "r+b") as f:
            f.write(os.urandom(os.path.getsize(database[0])))
        for companion in glob.glob(database[0] + "-*"):
            os.remove(companion)

        run, client = self.run_page(home)
        self.assertEqual(wait_for(lambda: self.site.first_report(run, "idb"), 20), "0", "the page has no database")
        self.assertEqual(len(set_aside(database[0])), 1)
        self.assertEqual(len(error_lines(client)), 1, error_lines(client))


class SecondCopy(StoredDataTest):
    with_window_manager = True

    def test_a_second_copy_shows_the_first_and_ends_and_no_key_is_lost(self):
        need("openbox")
        home, data = self.new_home()
        first_run, first = self.run_page(home)
        windows = wait_for(lambda: len(self.launcher_windows()) == 2 and self.launcher_windows())
        self.assertTrue(windows, "the launcher did not show")
        # The launcher's picture: the window the other one (its controls) lies over.
        picture = next(w for w in windows if self.desktop.window_property(w, "WM_TRANSIENT_FOR") is None)
        self.assertTrue(act_until(lambda: self.desktop.run("xdotool", "windowminimize", "--sync", picture, check=False),
                                  lambda: picture not in self.launcher_windows()), "the launcher was not minimised")

        # The second copy asks the first to show its window, tells the player, and ends.
        second = self.start(home)
        box = self.desktop.find_window(NAME, 30)
        self.assertIsNotNone(box, "the second copy showed no message")
        self.assertTrue(wait_for(lambda: sorted(self.launcher_windows()) == sorted(windows)),
                        "the first copy's window did not show")
        self.desktop.screenshot(os.path.join(artifacts_dir(), "stored-data-second-copy.png"))
        self.assertIsNone(second.poll(), "the message waits for the player")
        self.assertTrue(act_until_done(lambda: self.desktop.press(box, "Return"), lambda: second.poll() is not None,
                                       20),
                        "Enter did not end the second copy")
        self.assertEqual(second.wait(20), 0)
        self.assertEqual(len(self.site.logins()), first_run, "the second copy loaded a page")

        # The first copy goes on writing; all 40 of its keys reach its store.
        with self.site.lock:
            self.site.more = True
        self.assertTrue(wait_for(lambda: "2" in self.site.report(first_run, "written")), "no second batch")
        storage = glob.glob(os.path.join(data, "localstorage", "*.localstorage"))
        self.assertEqual(len(storage), 1, storage)
        self.assertEqual(wait_for(lambda: rows(storage[0], "SELECT count(*) FROM ItemTable") == 40, 20), True)

        # A copy that ended without a word (killed) leaves its lock behind it: the next one runs,
        # and its page finds every key.
        stop(first, kill=True)
        third_run, third = self.run_page(home)
        self.assertEqual(self.site.first_report(third_run, "kept"), "40")
        self.assertEqual(error_lines(third), [])


if __name__ == "__main__":
    unittest.main()
