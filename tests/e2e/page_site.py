"""A site of a test's own pages on 127.0.0.1: the files of a folder, served with byte ranges
(media players ask for them), and what the pages report back with `GET /report?key=value...`.

    site = PageSite(folder, routes={"/play": "play.html"})   # a free port, serving at once
    site.base, site.requests(), site.reports(), site.wait_for_report(lambda r: r["event"] == "load")
    later = PageSite(folder, port=free_port(), start=False)  # nothing listens until start()
"""
import http.server
import os
import re
import socket
import threading
import urllib.parse

from desktop import wait_for

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css", ".m4a": "audio/mp4"}


def free_port():
    """A port of 127.0.0.1 that nothing listened on a moment ago."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class PageSite:
    """Serves the files directly in `folder`, and `routes` (path → file name) besides. Keeps a
    request log in demo-operator's form ("GET /path?query STATUS") and the reports' fields, in
    order of arrival."""

    def __init__(self, folder, routes=None, port=0, start=True):
        self.folder = folder
        self.routes = dict(routes or {})
        self.port = port
        self._lock = threading.Lock()
        self._log = []
        self._reports = []
        self.httpd = None
        self._thread = None
        if start:
            self.start()

    @property
    def base(self):
        return f"http://127.0.0.1:{self.port}"

    def start(self):
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                status = site._answer(self)
                with site._lock:
                    site._log.append(f"GET {self.path} {status}")

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), Handler)
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        self._thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self._thread.start()

    def _answer(self, handler):
        url = urllib.parse.urlsplit(handler.path)
        if url.path == "/report":
            with self._lock:
                self._reports.append(dict(urllib.parse.parse_qsl(url.query)))
            handler.send_response(204)
            handler.end_headers()
            return 204
        name = self.routes.get(url.path, url.path.lstrip("/"))
        path = os.path.join(self.folder, name)
        if "/" in name or not os.path.isfile(path):
            handler.send_error(404)
            return 404
        with open(path, "rb") as f:
            body = f.read()
        first, last = 0, len(body) - 1
        asked = re.fullmatch(r"bytes=(\d+)-(\d*)", handler.headers.get("Range", ""))
        if asked:
            first, last = int(asked[1]), min(int(asked[2] or last), last)
        status = 206 if asked else 200
        handler.send_response(status)
        handler.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        handler.send_header("Cache-Control", "no-store")
        handler.send_header("Accept-Ranges", "bytes")
        if asked:
            handler.send_header("Content-Range", f"bytes {first}-{last}/{len(body)}")
        handler.send_header("Content-Length", str(last - first + 1))
        handler.end_headers()
        handler.wfile.write(body[first:last + 1])
        return status

    def requests(self):
        """Every request line so far."""
        with self._lock:
            return list(self._log)

    def reports(self, event=None):
        """The reports so far, as dicts; only those of `event` when given."""
        with self._lock:
            return [r for r in self._reports if event is None or r.get("event") == event]

    def wait_for_request(self, prefix, timeout=20.0, after=0):
        """The first request line after the first `after` that starts with `prefix`, or None."""
        return wait_for(lambda: next((r for r in self.requests()[after:] if r.startswith(prefix)), None), timeout)

    def wait_for_report(self, condition, timeout=20.0, after=0):
        """The first report after the first `after` for which `condition` holds, or None."""
        return wait_for(lambda: next((r for r in self.reports()[after:] if condition(r)), None), timeout)

    def close(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self._thread.join(5)
            self.httpd = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
