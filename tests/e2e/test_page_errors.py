"""A game page whose server is down: the branded client shows its own page that says so in the
game window, in the operator's language, and loads the game page by itself once the server is
back."""
import os
import subprocess
import tempfile
import unittest

from desktop import Desktop, artifacts_dir, need, stop_process, wait_for

from demo_operator import branded_client
from page_site import PageSite, free_port

SCREEN = (1280, 800)
PAGE = b"<!doctype html><html><body style='margin:0;background:#2a6'>game</body></html>"
ERROR_PAGE_RGB = (0x20, 0x24, 0x2C)  # the error page's background
GAME_RGB = (0x22, 0xAA, 0x66)


class PageErrors(unittest.TestCase):
    def setUp(self):
        need("Xvfb", "xdotool", "xwd", "convert")
        home = tempfile.TemporaryDirectory()
        self.addCleanup(home.cleanup)
        self.home = home.name
        self.desktop = Desktop(*SCREEN).__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        with open(os.path.join(self.home, "game.html"), "wb") as f:
            f.write(PAGE)
        # Nothing listens on the site's port until the test starts it.
        self.site = PageSite(self.home, routes={"/play": "game.html"}, port=free_port(), start=False)
        self.addCleanup(self.site.close)
        url = self.site.base + "/play"
        client = branded_client(self.home, "http://127.0.0.1:1", global_keys={"firstUrl": url})
        env = self.desktop.env(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                               XDG_DATA_HOME=os.path.join(self.home, "data"),
                               XDG_CACHE_HOME=os.path.join(self.home, "cache"))
        self.client = subprocess.Popen([client], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(stop_process, self.client)

    def page_colour(self, name):
        """The colour in the middle of the game page, from a screenshot."""
        path = self.desktop.screenshot(os.path.join(artifacts_dir(), name))
        out = subprocess.run(["convert", path, "-crop", f"1x1+{SCREEN[0] // 2}+{SCREEN[1] // 2 + 100}", "-depth", "8",
                              "rgb:-"], check=True, capture_output=True).stdout
        return tuple(out[:3])

    def close_to(self, a, b, tolerance=6):
        return all(abs(p - q) <= tolerance for p, q in zip(a, b))

    def test_the_page_comes_by_itself_once_the_server_is_back(self):
        self.assertTrue(wait_for(lambda: self.close_to(self.page_colour("page-error-down.png"), ERROR_PAGE_RGB), 30),
                        "the error page did not show while the server was down")
        self.site.start()
        self.assertIsNotNone(self.site.wait_for_request("GET /play 200", 40), "the page was not tried again by itself")
        self.assertTrue(wait_for(lambda: self.close_to(self.page_colour("page-error-back.png"), GAME_RGB), 20),
                        "the game page did not take the error page's place")
        self.assertIsNone(self.client.poll())


if __name__ == "__main__":
    unittest.main()
