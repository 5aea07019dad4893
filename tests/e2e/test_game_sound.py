"""Sound of the game page in the branded client on a real desktop (openbox with trayer's panel)
and a private PulseAudio whose null sink is recorded through its monitor. The client's game window
opens straight on a page of the test's own server (`firstUrl`) that plays a looped AAC tone of
440 Hz in an audio element and a 660 Hz Web Audio oscillator.

The engine can play AAC and H.264; both tones are heard; the boss key (F9, or its title-bar
button) silences them while the window is hidden behind the tray icon, and the icon's left click
brings the window back with its sound."""
import array
import configparser
import math
import os
import subprocess
import tempfile
import threading
import unittest
from unittest import mock

from desktop import Desktop, Panel, SoundServer, WindowManager, act_until, need, stop_process, wait_for
from page_site import PageSite

from demo_operator import branded_client
from test_game_commands import GameCommandsTest, viewable
from test_game_window import NAME, PANEL_HEIGHT, SCREEN

PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages")
TONES = {"audio element": 440, "Web Audio": 660}  # Hz: what sound.html plays
HEARD = 0.05     # a tone's amplitude (of full scale) that counts as heard; the page plays 0.5 and 0.25
SILENT = 0.002   # the loudness (RMS of full scale) under which the sink counts as silent
BOSS_KEY_BUTTON = 8  # the title-bar button type of the boss key


class Monitor:
    """What the sink plays, recorded from its monitor (mono, 8 kHz) until close: the amplitude of
    a tone and the loudness over the last moments. Its small latency makes the null sink work in
    small blocks, as a sound card does; left to itself it works two seconds ahead, and a stream
    that starts then is first heard (and its clock first moves) up to two seconds later."""
    RATE = 8000

    def __init__(self, device):
        need("parec")
        self.process = subprocess.Popen(
            ["parec", "--device", device, "--raw", "--format=s16le", f"--rate={self.RATE}", "--channels=1",
             "--latency-msec=20"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self._samples = array.array("h")
        self._lock = threading.Lock()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        pending = b""
        while chunk := os.read(self.process.stdout.fileno(), 4096):
            pending += chunk
            whole = len(pending) // 2 * 2
            with self._lock:
                self._samples.frombytes(pending[:whole])
                del self._samples[:-10 * self.RATE]
            pending = pending[whole:]

    def last(self, seconds):
        """The last `seconds` of samples (as floats of full scale), or None before there are as many."""
        count = int(seconds * self.RATE)
        with self._lock:
            if len(self._samples) < count:
                return None
            return [s / 32768 for s in self._samples[-count:]]

    def tone(self, frequency, seconds=0.3):
        """The amplitude of `frequency` over the last `seconds` (Goertzel)."""
        samples = self.last(seconds) or []
        coefficient = 2 * math.cos(2 * math.pi * frequency / self.RATE)
        s1 = s2 = 0.0
        for sample in samples:
            s1, s2 = sample + coefficient * s1 - s2, s1
        power = max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2)
        return 2 * math.sqrt(power) / len(samples) if samples else 0.0

    def loudness(self, seconds):
        samples = self.last(seconds)
        return math.sqrt(sum(s * s for s in samples) / len(samples)) if samples else None

    def close(self):
        stop_process(self.process)
        self._reader.join(5)
        self.process.stdout.close()


class GameSound(GameCommandsTest):
    """The desktop, the sound server and its recorder, the page's server and a client whose game
    window opens on the sound page."""

    @classmethod
    def setUpClass(cls):
        need("Xvfb", "xdotool", "xprop", "xwininfo")
        home = tempfile.TemporaryDirectory()
        cls.addClassCleanup(home.cleanup)
        cls.home = home.name
        cls.desktop = Desktop(*SCREEN).__enter__()
        cls.addClassCleanup(cls.desktop.__exit__, None, None, None)
        manager = WindowManager(cls.desktop).__enter__()
        cls.addClassCleanup(manager.__exit__, None, None, None)
        panel = Panel(cls.desktop, PANEL_HEIGHT).__enter__()
        cls.addClassCleanup(panel.__exit__, None, None, None)
        cls.work_area = (0, 0, SCREEN[0], SCREEN[1] - PANEL_HEIGHT)
        sound = SoundServer().__enter__()
        cls.addClassCleanup(sound.__exit__, None, None, None)
        # The client, and the recorder below, find the sound server through the environment.
        environment = mock.patch.dict(os.environ, sound.env())
        environment.start()
        cls.addClassCleanup(environment.stop)
        cls.monitor = Monitor(sound.monitor)
        cls.addClassCleanup(cls.monitor.close)
        cls.site = PageSite(PAGES)  # the pages, their media and their reports
        cls.addClassCleanup(cls.site.close)
        cls.client_path = branded_client(cls.home, cls.site.base, NAME,
                                         global_keys={"firstUrl": cls.site.base + "/sound.html"})
        cls.config = configparser.ConfigParser(interpolation=None, strict=False)
        with open(os.path.join(cls.home, NAME + "-skin", "config", "cg.txt"), encoding="gbk") as f:
            cls.config.read_string(f.read())
        cls.title = cls.config["global"]["title"]

    def levels(self):
        """What the sink plays now and what the page said last, for failure messages."""
        tones = ", ".join(f"{name} {self.monitor.tone(hz):.3f}" for name, hz in TONES.items())
        state = (self.site.reports("state") or [None])[-1]
        return f"tone amplitudes: {tones}; loudness {self.monitor.loudness(0.3)}; the page's last state: {state}"

    def progress(self):
        """How far the page's newest report says each source has played, in seconds. The page
        reports every half second; a loaded machine may hold its first report back a while."""
        states = wait_for(lambda: self.site.reports("state"), 30)
        self.assertTrue(states, f"the page never reported its state; requests: {self.site.requests()[-10:]}")
        state = max(states, key=lambda r: int(r["n"]))
        return float(state["played"]), float(state["contextTime"])

    def heard(self):
        return all(self.monitor.tone(hz) > HEARD for hz in TONES.values())

    def silent(self):
        """Silent for the last second: a sound that the boss key only turned down, or that came
        back for a moment, is not silence."""
        loudness = self.monitor.loudness(1.0)
        return loudness is not None and loudness < SILENT

    def assert_heard(self, what):
        self.assertTrue(wait_for(self.heard, 30), f"{what}; {self.levels()}")

    def hide_with(self, game, boss_key):
        self.until_done(boss_key, lambda: not viewable(self.desktop, game), "the boss key did not hide the game window")
        icon = wait_for(self.icon)
        self.assertIsNotNone(icon, "no icon in the tray")
        hidden_at = self.progress()
        self.assertTrue(wait_for(self.silent), f"the game page was heard behind the tray icon; {self.levels()}")
        # Silenced, not stopped: the game's sound plays on, unheard.
        self.assertTrue(wait_for(lambda: all(now > then + 1 for now, then in zip(self.progress(), hidden_at))),
                        f"the game page's sound stopped while hidden; {self.levels()}")
        return icon

    def show_from(self, icon, game):
        x, y, width, height = self.desktop.window_geometry(icon)
        self.click_until((x + width // 2, y + height // 2), lambda: viewable(self.desktop, game),
                         "the icon's click did not show the window")
        self.assert_heard("the game page was not heard again when its window came back")

    def test_the_boss_key_silences_the_game_page_until_its_window_comes_back(self):
        self.start()
        game = wait_for(lambda: (lambda ids: ids[0] if len(ids) == 1 else None)(self.titled_windows()), 30)
        self.assertIsNotNone(game, "no game window")
        loaded = wait_for(lambda: self.site.reports("load"), 30)
        self.assertTrue(loaded, "the sound page did not load")
        for kind in ("aac", "h264"):
            self.assertIn(loaded[0][kind], ("probably", "maybe"), f"the engine cannot play {kind}")
        self.wait_geometry(game, self.work_area)

        # The engine may not let a page start its sound by itself: the player's first click does.
        # A click that was lost starts nothing: the page is clicked again while it is not heard.
        left, top, width, height = self.work_area
        self.assertTrue(act_until(lambda: self.click(left + width // 2, top + height // 2), self.heard, 15),
                        f"the game page was not heard; {self.levels()}")

        icon = self.hide_with(game, lambda: self.desktop.press(game, "F9"))
        self.show_from(icon, game)

        # The title-bar button hides and silences it again, and the icon brings it back again.
        icon = self.hide_with(game, lambda: self.click(*self.button_centre(BOSS_KEY_BUTTON, self.work_area)))
        self.show_from(icon, game)


if __name__ == "__main__":
    unittest.main()
