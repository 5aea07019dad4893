"""The real client on a desktop: start-up messages as real dialogs, and the exit after them."""
import os
import subprocess
import sys
import tempfile
import unittest

from desktop import Desktop, act_until_done, artifacts_dir, need

CLIENT = os.environ["MC_CLIENT"]


class StartupMessages(unittest.TestCase):
    def test_no_package_anywhere_shows_three_warnings_then_open_zip_failed(self):
        need("Xvfb", "xdotool", "xwd", "convert")
        with Desktop() as desktop, tempfile.TemporaryDirectory() as home:
            run_dir = os.path.join(home, "run")
            os.makedirs(run_dir)
            client = subprocess.Popen(
                [CLIENT], cwd=run_dir, env=desktop.env(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config")),
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                expected = [
                    ("启动警告", "没有附加配置文件,调试模式下使用本地读取,要关闭本地调式模式，请关闭宏 USE_LOCAL_FILE"),
                    ("启动警告", "未找到config.zip文件"),
                    ("启动警告", "当前使用："),
                    ("启动失败", "OpenZip失败"),
                ]
                for index, (caption, _text) in enumerate(expected):
                    window = desktop.find_window(caption)
                    self.assertIsNotNone(window, f"dialog {index + 1} ({caption}) did not appear")
                    desktop.screenshot(os.path.join(artifacts_dir(), f"startup-message-{index + 1}.png"))
                    # The next dialog has the same caption; Enter is pressed until this one has
                    # gone, and only while it is there.
                    def gone(window=window, caption=caption):
                        return window not in desktop.run("xdotool", "search", "--onlyvisible", "--name",
                                                         f"^{caption}$", check=False).stdout.split()
                    self.assertTrue(act_until_done(lambda: desktop.press(window, "Return"), gone),
                                    f"dialog {index + 1} ({caption}) stayed after Enter")
                # A start that failed is no success: the exit code says so.
                self.assertEqual(client.wait(timeout=20), 1)
            finally:
                if client.poll() is None:
                    client.kill()
                    client.wait()


if __name__ == "__main__":
    unittest.main()
