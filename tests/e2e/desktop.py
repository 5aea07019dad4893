"""A private X display for end-to-end tests: Xvfb, window lookup, keys, screenshots."""
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time


class Desktop:
    def __init__(self, width=1280, height=800):
        self.size = (width, height)
        self.xvfb = None
        self.display = None

    def __enter__(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{self.size[0]}x{self.size[1]}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as r:
            number = r.readline().strip()
        if not number:
            self.xvfb.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        return self

    def __exit__(self, *exc):
        if self.xvfb:
            stop_process(self.xvfb)

    def env(self, **extra):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env.pop("WAYLAND_DISPLAY", None)
        env["GDK_BACKEND"] = "x11"
        env["NO_AT_BRIDGE"] = "1"
        env.update(extra)
        return env

    def run(self, *args, check=True):
        return subprocess.run(list(args), env=self.env(), capture_output=True, text=True, check=check)

    def find_window(self, name, timeout=20.0):
        """Id of the first visible window whose title is exactly `name`, waiting for it."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.run("xdotool", "search", "--onlyvisible", "--name", f"^{name}$", check=False)
            ids = found.stdout.split()
            if ids:
                return ids[0]
            time.sleep(0.1)
        return None

    def window_title(self, window):
        return self.run("xdotool", "getwindowname", window).stdout.rstrip("\n")

    def window_geometry(self, window):
        out = self.run("xdotool", "getwindowgeometry", "--shell", window).stdout
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def press(self, window, key):
        self.run("xdotool", "windowfocus", "--sync", window, check=False)
        self.run("xdotool", "key", "--clearmodifiers", key)

    def work_area(self):
        """The work area the window manager publishes (_NET_WORKAREA of the first desktop) as
        (x, y, width, height), or None while no window manager publishes one."""
        out = self.run("xprop", "-root", "_NET_WORKAREA", check=False).stdout
        if "=" not in out:
            return None
        values = [int(v) for v in out.split("=", 1)[1].replace(",", " ").split()[:4]]
        return tuple(values) if len(values) == 4 else None

    def root_property(self, name):
        """The text xprop shows for a property of the root window, or None when it is not set."""
        out = self.run("xprop", "-root", name, check=False).stdout.strip()
        return None if not out or "not found" in out or "no such atom" in out else out

    def window_property(self, window, name):
        """The text xprop shows for a property of `window`, or None when it is not set."""
        out = self.run("xprop", "-id", str(window), name, check=False).stdout.strip()
        return None if not out or "not found" in out or "no such atom" in out else out

    def screenshot(self, path, timeout=10.0):
        """Saves the whole screen as PNG at `path`. xwd walks the windows of other visuals than
        the root's (the ARGB ones) and fails with an X error when one goes during the walk, as
        windows do while the screen changes; it is then taken again."""
        deadline = time.monotonic() + timeout
        with tempfile.NamedTemporaryFile(suffix=".xwd") as xwd:
            while True:
                taken = self.run("xwd", "-root", "-silent", "-out", xwd.name, check=False)
                if taken.returncode == 0 or time.monotonic() >= deadline:
                    break
                time.sleep(0.05)
            taken.check_returncode()
            subprocess.run(["convert", xwd.name, path], check=True)
        return path


def wait_for(condition, timeout=20.0, interval=0.05):
    """The first true value of `condition()` within `timeout` seconds, else its last value."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(interval)
    return condition()


def act_until(action, effect, timeout=10.0, tries=3):
    """Gives an input (`action`) and waits for `effect()` to hold; gives it again, up to `tries`
    times in all, when the effect did not come: on a loaded desktop a click or a key can be
    lost while the window manager or the X server is busy. The effect's value, or None when it
    never came: then the product, not the input, is at fault."""
    for attempt in range(tries):
        if attempt:
            code = getattr(getattr(action, "__wrapped__", action), "__code__", None)
            where = f"{os.path.basename(code.co_filename)}:{code.co_firstlineno}" if code else repr(action)
            print(f"act_until: no effect within {timeout} s; the input of {where} is given again", file=sys.stderr)
        action()
        result = wait_for(effect, timeout)
        if result:
            return result
    return None


def act_until_done(action, done, timeout=10.0, tries=3):
    """act_until for an input whose repetition would change the outcome (a toggle, a key that
    answers a question, a logout): it is given only while `done()` does not hold yet, so an
    effect that came just after its wait is not undone by a second input."""
    def unless_done():
        if not done():
            action()
    unless_done.__wrapped__ = action
    return act_until(unless_done, done, timeout, tries)


class WindowManager:
    """openbox on a Desktop's display, from the start of a with block to its end. It manages
    windows as on a player's desktop: it publishes the work area, keeps docks above other
    windows and honours full-screen requests. Its own configuration is the system's default."""

    def __init__(self, desktop, timeout=20.0):
        self.desktop = desktop
        self.timeout = timeout
        self.process = None
        self._home = None

    def __enter__(self):
        need("openbox", "xprop")
        self._home = tempfile.TemporaryDirectory()
        env = self.desktop.env(HOME=self._home.name, XDG_CONFIG_HOME=os.path.join(self._home.name, ".config"))
        self.process = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        if not wait_for(lambda: self.desktop.root_property("_NET_SUPPORTING_WM_CHECK"), self.timeout):
            self.__exit__(None, None, None)
            raise RuntimeError("openbox did not start")
        return self

    def __exit__(self, *exc):
        if self.process:
            stop_process(self.process)
        if self._home:
            self._home.cleanup()


class Panel:
    """trayer docked at the bottom edge of a Desktop with a window manager, reserving `height`
    pixels of the screen with a partial strut, from the start of a with block to its end. The
    work area is the screen less the panel while it runs."""

    def __init__(self, desktop, height=40, timeout=20.0):
        self.desktop = desktop
        self.height = height
        self.timeout = timeout
        self.process = None

    def __enter__(self):
        need("trayer")
        width, height = self.desktop.size
        expected = (0, 0, width, height - self.height)
        # On a loaded machine trayer may come up before the window manager reads docks, and its
        # strut is then never counted: a panel that reserved nothing is started once more.
        for _ in range(2):
            self.process = subprocess.Popen(
                ["trayer", "--edge", "bottom", "--align", "center", "--widthtype", "percent", "--width", "100",
                 "--heighttype", "pixel", "--height", str(self.height), "--SetDockType", "true",
                 "--SetPartialStrut", "true", "--transparent", "false", "--tint", "0x404040", "--expand", "true"],
                env=self.desktop.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if wait_for(lambda: self.desktop.work_area() == expected, self.timeout) is True:
                return self
            found = self.desktop.work_area()
            self.__exit__(None, None, None)
        raise RuntimeError(f"the panel did not reserve its strip: work area {found}, expected {expected}")

    def __exit__(self, *exc):
        if self.process:
            stop_process(self.process)


def set_root_colour(display, rgb):
    """Gives the root window a colour of its own, so what shows through can be told apart."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSetWindowBackground.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
    x11.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError("cannot open " + display)
    root = x11.XDefaultRootWindow(connection)
    x11.XSetWindowBackground(connection, root, (rgb[0] << 16) | (rgb[1] << 8) | rgb[2])
    x11.XClearWindow(connection, root)
    x11.XSync(connection, 0)
    x11.XCloseDisplay(connection)


def stop_process(process):
    """Ends a process the test started: politely first, then for sure."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def artifacts_dir():
    """Where tests leave their screenshots for people to look at."""
    path = os.environ.get("MC_E2E_ARTIFACTS") or os.path.join(tempfile.gettempdir(), "microclient-e2e")
    os.makedirs(path, exist_ok=True)
    return path


def need(*programs):
    missing = [p for p in programs if shutil.which(p) is None]
    if missing:
        raise RuntimeError("missing programs: " + ", ".join(missing))


class SoundServer:
    """A private PulseAudio with one null sink (`sink`, recorded through `monitor`), from the start
    of a with block to its end. It loads nothing of the system's configuration; env() holds what
    a client needs to reach it (and an XDG runtime folder of its own). Nothing is heard: the sink
    drops what it plays, in real time."""

    def __init__(self, sink="game_sound", timeout=20.0):
        self.sink = sink
        self.monitor = sink + ".monitor"
        self.timeout = timeout
        self.process = None
        self._dir = None

    def env(self):
        return {"PULSE_SERVER": "unix:" + os.path.join(self._dir.name, "native"),
                "PULSE_RUNTIME_PATH": self._dir.name, "XDG_RUNTIME_DIR": self._dir.name}

    def __enter__(self):
        need("pulseaudio", "pactl")
        self._dir = tempfile.TemporaryDirectory()
        os.chmod(self._dir.name, 0o700)
        script = os.path.join(self._dir.name, "default.pa")
        with open(script, "w") as f:
            f.write(f"load-module module-native-protocol-unix socket={self._dir.name}/native auth-anonymous=1\n"
                    f"load-module module-null-sink sink_name={self.sink} rate=48000\n"
                    f"set-default-sink {self.sink}\n")
        env = dict(os.environ, HOME=self._dir.name, **self.env())
        self.process = subprocess.Popen(
            ["pulseaudio", "-n", "-F", script, "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--realtime=no", "--high-priority=no", "--no-cpu-limit", "--log-target=stderr"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_for(lambda: self.process.poll() is None and subprocess.run(
                ["pactl", "info"], env=env, capture_output=True).returncode == 0, self.timeout):
            self.__exit__(None, None, None)
            raise RuntimeError("pulseaudio did not start")
        return self

    def __exit__(self, *exc):
        if self.process:
            stop_process(self.process)
        if self._dir:
            self._dir.cleanup()


def descendants(pid):
    """Ids of every process below `pid`."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(ppid, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def web_processes(pid):
    """The web processes that the client `pid` started (through the engine's sandbox, if any)."""
    found = []
    for child in descendants(pid):
        try:
            with open(f"/proc/{child}/comm") as f:
                if f.read().strip() == "WebKitWebProces":
                    found.append(child)
        except OSError:
            pass
    return found
