"""The real web view under Xvfb, in a host window brought up as the client's windows do, against
pages served on 127.0.0.1: window.external from the page and from a frame of another origin,
the navigation events, no context menu, no scroll bars, messages a page posts on its own, and
hostile ones: oversized messages and floods of posts."""
import http.server
import json
import os
import subprocess
import tempfile
import threading
import time
import unittest
import urllib.parse

from desktop import Desktop, act_until, act_until_done, artifacts_dir, need, web_processes

HOST = os.environ["MC_BROWSER_HOST"]
PAGE_BLUE = (0x33, 0x66, 0xCC)
VIEW_SIZE = (640, 480)


class Site:
    """Pages on 127.0.0.1, one server per origin, with one log of every request."""

    def __init__(self, origins=2):
        self.pages = {}  # path -> html, the same on every origin
        self.log = []
        self.changed = threading.Condition()
        self.servers = []
        self.threads = []
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                with site.changed:
                    site.log.append(self.path)
                    site.changed.notify_all()
                path = urllib.parse.urlsplit(self.path).path
                body = site.pages.get(path)
                if body is None:
                    self.send_response(204 if path == "/report" else 404)
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                data = body.encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)

            def log_message(self, *args):
                pass

        for _ in range(origins):
            server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
            server.daemon_threads = True
            self.servers.append(server)

    def __enter__(self):
        for server in self.servers:
            thread = threading.Thread(target=server.serve_forever, daemon=True)
            thread.start()
            self.threads.append(thread)
        return self

    def __exit__(self, *exc):
        for server in self.servers:
            server.shutdown()
            server.server_close()
        for thread in self.threads:
            thread.join()

    def url(self, path, origin=0):
        return f"http://127.0.0.1:{self.servers[origin].server_address[1]}{path}"

    def requested(self, path):
        with self.changed:
            return any(urllib.parse.urlsplit(entry).path == path for entry in self.log)

    def reported(self, key, value=None):
        """The query of the first /report request so far that carries `key` (with `value`), else None."""
        with self.changed:
            for entry in self.log:
                parts = urllib.parse.urlsplit(entry)
                query = dict(urllib.parse.parse_qsl(parts.query, keep_blank_values=True))
                if parts.path == "/report" and key in query and value in (None, query[key]):
                    return query
        return None

    def report(self, key, value=None, timeout=30.0):
        """The query of the first /report request that carries `key` (with `value`), waiting for it."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                query = self.reported(key, value)
                if query is not None:
                    return query
                left = deadline - time.monotonic()
                if left <= 0:
                    raise AssertionError(f"no report with {key}={value}; requests: {self.log}")
                self.changed.wait(left)


class Host:
    """The browser-host program: its output lines, and commands to it."""

    def __init__(self, desktop, home, url, *options):
        self.lines = []
        self.changed = threading.Condition()
        self.stderr = open(os.path.join(artifacts_dir(), "browser-host.stderr.txt"), "a")
        # Classic scroll bars: overlay ones fade out after a moment, which would hide a failure.
        env = desktop.env(HOME=home, XDG_CACHE_HOME=os.path.join(home, "cache"),
                          XDG_DATA_HOME=os.path.join(home, "data"), XDG_CONFIG_HOME=os.path.join(home, "config"),
                          GTK_OVERLAY_SCROLLING="0")
        self.process = subprocess.Popen([HOST, *options, url], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self.stderr, env=env, text=True)
        self.reader = threading.Thread(target=self._read)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            with self.changed:
                self.lines.append(line.rstrip("\n"))
                self.changed.notify_all()

    def wait_for(self, predicate, timeout=30.0, what="a line"):
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                for line in self.lines:
                    if predicate(line):
                        return line
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None and not self.reader.is_alive():
                    raise AssertionError(f"host never printed {what}; it printed: {self.lines}")
                self.changed.wait(min(left, 0.5))

    def wait_until(self, condition, timeout=30.0, what="a condition"):
        """Waits until `condition()` holds, looking again at each new line of the host."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while not condition():
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None and not self.reader.is_alive():
                    raise AssertionError(f"never {what}; the host printed: {self.lines[-20:]}")
                self.changed.wait(min(left, 0.5))

    def request(self, command, prefix, timeout=30.0):
        """Sends `command` and waits for the first later line that starts with `prefix`."""
        with self.changed:
            start = len(self.lines)
        self.send(command)
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                for line in self.lines[start:]:
                    if line.startswith(prefix):
                        return line
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None and not self.reader.is_alive():
                    raise AssertionError(f"no {prefix!r} line within {timeout} s after {command!r}")
                self.changed.wait(min(left, 0.5))

    def own_memory_mib(self, timeout=30.0):
        """PSS of the host process itself (the window's side, not the web process), in MiB."""
        return int(self.request("memory", "MEMORY ", timeout).split()[3]) / 1024

    def counted(self, timeout=30.0):
        """Calls so far, the first argument of the last one, and how many came out of order."""
        return tuple(int(field) for field in self.request("counted", "COUNTED ", timeout).split()[1:])

    def ticks(self):
        """(worst timer gap, worst posted-message wait) of each TICK line so far, in milliseconds."""
        with self.changed:
            return [tuple(int(field) for field in line.split()[1:3])
                    for line in self.lines if line.startswith("TICK ")]

    def has_line(self, text):
        with self.changed:
            return text in self.lines

    def wait_line(self, text, timeout=30.0):
        return self.wait_for(lambda line: line == text, timeout, repr(text))

    def calls(self):
        with self.changed:
            return [json.loads(line[5:]) for line in self.lines if line.startswith("CALL ")]

    def wait_calls(self, count, timeout=30.0):
        self.wait_for(lambda _line: len(self.calls()) >= count, timeout, f"{count} calls")
        return self.calls()

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def close(self):
        try:
            if self.process.poll() is None:
                self.send("quit")
                self.process.wait(timeout=20)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()
        finally:
            self.process.stdin.close()
            self.reader.join()
            self.process.stdout.close()
            self.stderr.close()


BRIDGE_SCRIPT = """
<script>
var out = [];
try {
  out.push('keys=' + Object.keys(window.external).join('+'));
  out.push('r1=' + typeof window.external.JsCallClient(7, '{"platform":"p"}'));
  out.push('r2=' + typeof window.external.JsCallClient(1.5));
  out.push('r3=' + typeof window.external.JsCallClient("12"));
  try { window.external.jscallclient(1); out.push('lower=called'); } catch (e) { out.push('lower=' + e.name); }
  alert('a silent browser shows no dialog');
  out.push('confirm=' + confirm('answered at once?'));
} catch (e) {
  out.push('failed=' + e.name);
}
fetch('/report?where=WHERE&' + out.join('&'));
</script>
"""

LONG_PAGE = """<!doctype html><html><head><style>html, body { margin: 0; background: #3366cc; }</style></head>
<body><div style="height: 5000px"></div>
<script>
fetch('/report?external=' + typeof window.external);
addEventListener('contextmenu', function () { fetch('/report?contextmenu=1'); });
addEventListener('scroll', function () { fetch('/report?scrolled=' + Math.round(scrollY)); }, {once: true});
</script></body></html>"""

# Posts without end, straight to the channel: numbered calls in between malformed messages. The
# page's own thread never comes back from the loop.
FLOOD_PAGE = """<!doctype html><html><body><script>
var channel = window.webkit.messageHandlers.mcExternal;
var junk = [null, 7, 'JsCallClient', [1], {name: 5, args: []}, {name: 'JsCallClient', args: 'x'},
            {name: 'jscallclient', args: [1]}, {name: 'JsCallClient', args: new Array(65)}];
setTimeout(function () {
  for (var seq = 1; ; seq++) {
    channel.postMessage({name: 'JsCallClient', args: [seq, 'flood']});
    channel.postMessage(junk[seq % junk.length]);
  }
}, 0);
</script></body></html>"""
FLOOD_SECONDS = 15
# What the window's thread may be kept from its idle work (posted messages, page calls) and from
# showing a question, at worst, under the flood; without a bound it is kept from them for good.
IDLE_WAIT_LIMIT_MS = 5000
OWN_MEMORY_LIMIT_MIB = 250

# Posts in bursts, letting its own thread breathe in between, until posting fails.
BURSTS_PAGE = """<!doctype html><html><body><script>
var seq = 0;
(function burst() {
  try {
    var channel = window.webkit.messageHandlers.mcExternal;
    for (var i = 0; i < 1000; i++) channel.postMessage({name: 'JsCallClient', args: [++seq]});
  } catch (e) {
    return fetch('/report?cut=' + e.name);
  }
  setTimeout(burst, 0);
})();
</script></body></html>"""

# A page that calls window.external with a text of 1 MiB, 100,000 times, a thousand calls a turn;
# it says how far it got, and where posting failed (a flood closes the bridge).
BIG_CALLS_PAGE = """<!doctype html><html><body><script>
var big = 'x'.repeat(1024 * 1024), done = 0;
(function chunk() {
  try {
    for (var i = 0; i < 1000; i++, done++) window.external.JsCallClient(big);
  } catch (e) {
    return fetch('/report?stopped=' + done);
  }
  if (done % 10000 == 0) fetch('/report?progress=' + done);
  if (done < 100000) setTimeout(chunk, 0); else fetch('/report?stopped=' + done);
})();
</script></body></html>"""
BIG_CALLS_GROWTH_LIMIT_MIB = 300


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


# Texts of 16 MiB: 64 of them in one message, and one through window.external; then calls that
# are within the limits.
OVERSIZED_PAGE = """<!doctype html><html><body><script>
var channel = window.webkit.messageHandlers.mcExternal;
var huge = 'x'.repeat(16 * 1024 * 1024);
channel.postMessage({name: 'JsCallClient', args: new Array(64).fill(huge)});
window.external.JsCallClient(huge);
window.external.JsCallClient('x'.repeat(4097), 'y'.repeat(4096));
window.external.JsCallClient(1);
fetch('/report?posted=1');
</script></body></html>"""


class BrowserBridge(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        need("Xvfb", "xdotool", "xwd", "convert")
        cls.desktop = Desktop().__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.__exit__(None, None, None)

    def setUp(self):
        self.site = Site()
        self.site.__enter__()
        self.addCleanup(self.site.__exit__, None, None, None)
        home = tempfile.TemporaryDirectory()
        self.addCleanup(home.cleanup)
        self.home = home.name

    def poll(self, condition, what, timeout=30.0):
        """Asks `condition()` (which asks the host) every tenth of a second until it holds."""
        deadline = time.monotonic() + timeout
        while not condition():
            self.assertLess(time.monotonic(), deadline, f"never {what}")
            time.sleep(0.1)

    def start(self, path, *options):
        host = Host(self.desktop, self.home, self.site.url(path), *options)
        self.addCleanup(host.close)
        return host

    # Screen pixels of the host window's client area, as RGB bytes row by row.
    def view_pixels(self):
        window = self.desktop.find_window("browser-host")
        self.assertIsNotNone(window, "the host window is not on the screen")
        x, y, _w, _h = self.desktop.window_geometry(window)
        return self.grab(x, y, *VIEW_SIZE), (x, y)

    def grab(self, x, y, width, height):
        with tempfile.NamedTemporaryFile(suffix=".png") as shot:
            self.desktop.screenshot(shot.name)
            raw = subprocess.run(["convert", shot.name, "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                                  "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        self.assertEqual(len(raw), width * height * 3)
        return raw

    @staticmethod
    def pixel(raw, x, y, width=VIEW_SIZE[0]):
        offset = (y * width + x) * 3
        return tuple(raw[offset:offset + 3])

    def wait_for_page_colour(self, timeout=20.0):
        deadline = time.monotonic() + timeout
        while True:
            pixels, origin = self.view_pixels()
            if self.pixel(pixels, VIEW_SIZE[0] // 2, VIEW_SIZE[1] // 2) == PAGE_BLUE:
                return pixels, origin
            if time.monotonic() > deadline:
                self.fail("the page never showed")
            time.sleep(0.1)

    def right_edge_colours(self, pixels, columns=24):
        width, height = VIEW_SIZE
        return {self.pixel(pixels, x, y) for y in range(height) for x in range(width - columns, width)}

    def screenshot_after(self, name):
        self.desktop.screenshot(os.path.join(artifacts_dir(), f"browser-{name}.png"))

    def test_page_and_frame_calls_reach_the_client_with_their_kinds(self):
        self.site.pages["/bridge.html"] = (
            "<!doctype html><html><body>top" + BRIDGE_SCRIPT.replace("WHERE", "top")
            + f'<iframe src="{self.site.url("/frame.html", origin=1)}"></iframe></body></html>')
        self.site.pages["/frame.html"] = "<!doctype html><html><body>frame" + BRIDGE_SCRIPT.replace("WHERE", "frame")
        host = self.start("/bridge.html")

        for report in (self.site.report("where", "top"), self.site.report("where", "frame")):
            self.assertEqual(
                {k: report.get(k) for k in ("keys", "r1", "r2", "r3", "lower", "confirm", "failed")},
                {"keys": "JsCallClient", "r1": "undefined", "r2": "undefined", "r3": "undefined",
                 "lower": "TypeError", "confirm": "false", "failed": None}, report)
        one_page = [{"id": 100, "args": [["int", 7], ["string", '{"platform":"p"}']]},
                    {"id": 100, "args": [["real", 1.5]]},
                    {"id": 100, "args": [["string", "12"]]}]
        self.assertEqual(host.wait_calls(6), one_page + one_page)

        # The page document holder has the page's HTML document.
        host.send("document")
        self.assertEqual(host.wait_for(lambda line: line.startswith("HELD ")),
                         f"HELD {self.site.url('/bridge.html')} text/html 1")
        # Figures for people, not assertions: start to first page, and memory of every process.
        host.send("memory")
        host.wait_for(lambda line: line.startswith("MEMORY ") and "WebKitWebProces" in line)
        with open(os.path.join(artifacts_dir(), "browser-figures.txt"), "w") as figures:
            figures.write("\n".join(line for line in host.lines if line.startswith(("TIMING", "MEMORY"))) + "\n")
        self.assertEqual(host.calls(), one_page + one_page)

    def test_frame_navigations_are_seen_before_they_happen(self):
        self.site.pages["/frames.html"] = ('<!doctype html><html><body><iframe src="/stay.html"></iframe>'
                                           '<iframe src="/go.html"></iframe></body></html>')
        # The first frame asks to leave; the host cancels that before any request goes out.
        self.site.pages["/stay.html"] = """<script>
onload = function () {
  location.href = '/cancel-me.html';
  setTimeout(function () { fetch('/report?stayed=' + location.pathname); }, 500);
};</script>"""
        self.site.pages["/go.html"] = "<script>onload = function () { location.href = '/went.html'; };</script>"
        self.site.pages["/went.html"] = "<script>fetch('/report?went=1');</script>"
        host = self.start("/frames.html", "--cancel", "cancel-me")

        host.wait_line("BEFORE " + self.site.url("/cancel-me.html"))
        self.assertEqual(self.site.report("stayed")["stayed"], "/stay.html")
        self.assertFalse(self.site.requested("/cancel-me.html"))
        host.wait_line("BEFORE " + self.site.url("/went.html"))
        self.site.report("went")
        before = [line for line in host.lines if line.startswith("BEFORE ")]
        self.assertEqual(before[:2], ["BEFORE about:blank", "BEFORE " + self.site.url("/frames.html")])
        self.assertIn("BEFORE " + self.site.url("/stay.html"), before)
        self.assertIn("BEFORE " + self.site.url("/go.html"), before)

    def right_click_until_the_page_sees_it(self, x, y):
        """Right-clicks at (x, y) until the page reports its contextmenu event, and only while it
        has not: a second click would close a menu the first one opened."""
        self.assertTrue(act_until_done(
            lambda: self.desktop.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "3"),
            lambda: self.site.reported("contextmenu")), "the page saw no right click")

    def test_hosted_page_shows_no_context_menu_and_no_scroll_bar(self):
        self.site.pages["/long.html"] = LONG_PAGE
        self.start("/long.html")
        self.assertEqual(self.site.report("external")["external"], "object")
        pixels, (x, y) = self.wait_for_page_colour()
        self.assertEqual(self.right_edge_colours(pixels), {PAGE_BLUE}, "a scroll bar shows")

        before = self.grab(0, 0, *self.desktop.size)
        self.right_click_until_the_page_sees_it(x + 300, y + 200)
        for _ in range(10):  # a menu would be up within this time (see the unhosted case)
            time.sleep(0.1)
            self.assertTrue(self.grab(0, 0, *self.desktop.size) == before, "something appeared on a right click")
        self.screenshot_after("hosted-right-click")

        # Scrolling still works without scroll bars: the wheel is turned until the page reports it.
        scrolled = act_until(lambda: self.desktop.run("xdotool", "click", "5"), lambda: self.site.reported("scrolled"))
        self.assertIsNotNone(scrolled, "the page did not scroll")
        self.assertGreater(int(scrolled["scrolled"]), 0)

    def test_unhosted_page_keeps_the_browser_behaviour(self):
        # The control case for the test above: the same checks see a menu and a scroll bar.
        self.site.pages["/long.html"] = LONG_PAGE
        self.start("/long.html", "--no-host-ui")
        self.assertEqual(self.site.report("external")["external"], "undefined")
        pixels, (x, y) = self.wait_for_page_colour()
        self.assertNotEqual(self.right_edge_colours(pixels), {PAGE_BLUE}, "no scroll bar shows")

        before = self.grab(0, 0, *self.desktop.size)
        self.right_click_until_the_page_sees_it(x + 300, y + 200)
        for _ in range(50):
            if self.grab(0, 0, *self.desktop.size) != before:
                break
            time.sleep(0.1)
        else:
            self.fail("no context menu appeared")
        self.screenshot_after("unhosted-right-click")
        self.desktop.run("xdotool", "key", "Escape")

    def test_messages_a_page_posts_itself_are_checked(self):
        self.site.pages["/junk.html"] = """<script>
var channel = window.webkit.messageHandlers.mcExternal;
[null, 42, 'JsCallClient', [1, 2], {}, {name: 5, args: []}, {name: 'JsCallClient'},
 {name: 'JsCallClient', args: 'x'}, {name: 'JsCallClient', args: {length: 1, 0: 1}},
 {name: 'jscallclient', args: [1]}, {name: 'JsCallClient', args: new Array(65).fill(1)},
 {name: 'x'.repeat(300), args: []}, {name: '', args: []}
].forEach(function (message) { channel.postMessage(message); });
channel.postMessage({name: 'JsCallClient', args: [5]});
channel.postMessage({name: 'JsCallClient', args: ['x'.repeat(5000)]});
window.external.JsCallClient(function () {}, Symbol('s'), {a: 1}, [1, 2], 10n, null, undefined, true, -0,
                             2147483648, 'a\\u0000b\\u6e38');
fetch('/report?posted=1');
</script>"""
        host = self.start("/junk.html")
        self.site.report("posted")
        calls = host.wait_calls(3)
        self.assertEqual(calls, [
            {"id": 100, "args": [["int", 5]]},
            {"id": 100, "args": [["other"]]},
            {"id": 100, "args": [["other"], ["other"], ["other"], ["other"], ["other"], ["null"], ["undefined"],
                                 ["bool", True], ["int", 0], ["real", 2147483648], ["string", "a\u0000b\u6e38"]]},
        ])
        # Still answering after all that.
        host.send("document")
        host.wait_for(lambda line: line.startswith("HELD "))
        self.assertEqual(len(host.calls()), 3)

    def test_an_oversized_message_is_refused_before_its_texts_are_read(self):
        self.site.pages["/oversized.html"] = OVERSIZED_PAGE
        host = self.start("/oversized.html")
        self.site.report("posted")
        # The call through window.external arrives with its text as "other": the page cuts it
        # before posting. The message posted straight to the channel is refused whole.
        self.assertEqual(host.wait_calls(3), [
            {"id": 100, "args": [["other"]]},
            {"id": 100, "args": [["other"], ["string", "y" * 4096]]},
            {"id": 100, "args": [["int", 1]]},
        ])
        # The host's peak: the engine's own copy of the message and little more. Reading each of
        # the 64 texts would have taken gigabytes.
        peak_mib = int(host.request("memory", "MEMORY ").split()[4]) / 1024
        with open(os.path.join(artifacts_dir(), "browser-oversized.txt"), "w") as figures:
            figures.write(f"host peak resident memory: {peak_mib:.0f} MiB\n")
        self.assertLess(peak_mib, 400)
        self.assertEqual(len(host.calls()), 3)

    def test_a_flood_of_posts_leaves_the_window_responsive_and_memory_flat(self):
        self.site.pages["/flood.html"] = FLOOD_PAGE
        host = self.start("/flood.html", "--tick", "--count-calls")
        self.poll(lambda: host.counted()[0] > 0, "the first calls of the flood")

        # Every second: the host's memory and the calls so far, both asked through messages that
        # the window's thread handles at idle priority; TICK lines say how long the thread was
        # kept from its timer and from its idle work.
        ticks_before = len(host.ticks())
        samples = []  # seconds into the flood, own PSS in MiB, calls so far
        start = time.monotonic()
        while time.monotonic() - start < FLOOD_SECONDS:
            memory = host.own_memory_mib(timeout=IDLE_WAIT_LIMIT_MS / 1000)
            calls, _last, disordered = host.counted(timeout=IDLE_WAIT_LIMIT_MS / 1000)
            samples.append((round(time.monotonic() - start, 1), round(memory), calls))
            self.assertEqual(disordered, 0, "calls came out of order")
            ticks_seen = len(host.ticks())
            host.wait_until(lambda: len(host.ticks()) > ticks_seen, what="the next TICK")
        # The question a window asks before it closes shows up and can be answered.
        asked = time.monotonic()
        host.send("ask")
        question = self.desktop.find_window("browser-host question", timeout=IDLE_WAIT_LIMIT_MS / 1000)
        question_ms = round((time.monotonic() - asked) * 1000)
        self.assertIsNotNone(question, "the question did not show up")
        self.assertTrue(act_until_done(lambda: self.desktop.press(question, "Return"),
                                       lambda: host.has_line("ANSWER 6")),
                        f"Enter did not answer the question; the host printed {host.lines[-5:]}")
        self.assertEqual(host.counted()[2], 0)

        ticks = host.ticks()[ticks_before:]
        with open(os.path.join(artifacts_dir(), "browser-flood.txt"), "w") as figures:
            figures.write(f"worst timer gap and posted-message wait per second (ms): {ticks}\n")
            figures.write(f"question shown after {question_ms} ms\n")
            figures.write("seconds into the flood, host PSS MiB, calls so far:\n")
            figures.writelines(f"  {sample}\n" for sample in samples)
        self.assertGreaterEqual(len(ticks), FLOOD_SECONDS // 2, "the window's timer stalled")
        self.assertLess(max(timer for timer, _idle in ticks), IDLE_WAIT_LIMIT_MS)
        self.assertLess(max(idle for _timer, idle in ticks), IDLE_WAIT_LIMIT_MS)
        self.assertLess(max(memory for _s, memory, _c in samples), OWN_MEMORY_LIMIT_MIB)


    def test_long_texts_are_cut_in_the_page_so_neither_process_grows(self):
        self.site.pages["/big-calls.html"] = BIG_CALLS_PAGE
        host = self.start("/big-calls.html", "--count-calls")
        self.site.report("progress")
        engine = web_processes(host.process.pid)
        self.assertTrue(engine, "no web process")
        base = {pid: resident_mib(pid) for pid in [host.process.pid] + engine}
        peak = dict(base)
        deadline = time.monotonic() + 120
        while not any("/report?stopped=" in entry for entry in list(self.site.log)):
            for pid in peak:
                peak[pid] = max(peak[pid], resident_mib(pid))
            self.assertLess(time.monotonic(), deadline, "the page never got through its calls")
            time.sleep(0.2)
        stopped = int(self.site.report("stopped")["stopped"])
        with open(os.path.join(artifacts_dir(), "browser-big-calls.txt"), "w") as figures:
            figures.write(f"calls made: {stopped}; resident MiB at the first report and at most: "
                          f"{ {pid: (round(base[pid]), round(peak[pid])) for pid in base} }\n")
        for pid in base:
            self.assertLess(peak[pid] - base[pid], BIG_CALLS_GROWTH_LIMIT_MIB, f"process {pid} grew")
        self.assertGreater(host.counted()[0], 0, "calls arrived, their texts cut")

    def test_a_page_that_floods_loses_the_bridge_until_the_next_page(self):
        self.site.pages["/bursts.html"] = BURSTS_PAGE
        self.site.pages["/after.html"] = "<script>window.external.JsCallClient(1000000000);</script>"
        host = self.start("/bursts.html", "--count-calls")
        # The engine refuses the page's posts: the channel is gone from under it.
        self.assertIn(self.site.report("cut")["cut"], ("TypeError", "InvalidAccessError"))
        calls, last, disordered = host.counted()
        self.assertGreater(calls, 0)
        self.assertEqual(disordered, 0)
        self.assertLess(last, 1000000000)
        host.send("navigate " + self.site.url("/after.html"))
        self.poll(lambda: host.counted()[1] == 1000000000, "the next page's call")
        self.assertEqual(host.counted()[2], 0)


if __name__ == "__main__":
    unittest.main()
