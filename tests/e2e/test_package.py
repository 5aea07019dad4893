"""The player's downloads that `microclient-skin package` makes of the branded demo client.

The Debian package is installed with apt (its dependencies resolved by apt), started by a player
who is not root under Xvfb, updated against demo-operator and purged again; the archive's
install.sh is run on a machine that lacks a library, and on one that has them all. Installing a
package needs root: without it the package tests are skipped. Whatever a test installs is
purged when it ends, also when it fails."""
import hashlib
import importlib.util
import os
import pwd
import re
import shutil
import stat
import struct
import subprocess
import sys
import tarfile
import tempfile
import unittest

from desktop import Desktop, act_until_done, artifacts_dir, need, stop_process, wait_for

_spec = importlib.util.spec_from_file_location("demo_operator", os.path.join(os.path.dirname(__file__), "demo_operator.py"))
demo_operator = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(demo_operator)

TOOL = os.environ["MC_SKIN_TOOL"]
# The branded program's file name: the demo skin's shortcutName (苍穹之城) has no letters a
# package name can take, so the package is named after the file.
NAME = "mc-e2e-game"
TITLE = "苍穹之城"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
PLAYER_UID = 65534  # nobody: a player without any right to the system's folders
MAINTAINER = "Microclient Tests <tests@example.com>"


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def make_packages(work, site_base):
    """Brands the demo client for `site_base` and packages it; (deb, tarball, tool output)."""
    branded = demo_operator.branded_client(work, site_base, name=NAME)
    out = os.path.join(work, "out")
    made = subprocess.run([TOOL, "package", branded, out, "--maintainer", MAINTAINER],
                          capture_output=True, text=True)
    if made.returncode != 0:
        raise AssertionError(f"package failed: {made.stderr}")
    lines = made.stdout.splitlines()
    return lines[0].split("\t")[0], lines[1], made.stdout


def deb_field(deb, field):
    return subprocess.run(["dpkg-deb", "-f", deb, field], capture_output=True, text=True, check=True).stdout.strip()


def installed(package):
    shown = subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Status}", package], capture_output=True, text=True)
    return shown.returncode == 0 and shown.stdout.strip() == "installed"


def apt(*args):
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    return subprocess.run(["apt-get", "-y", "-q", *args], capture_output=True, text=True, env=env, timeout=600)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if os.geteuid() != 0:
            raise unittest.SkipTest("installing a Debian package needs root")
        need("apt-get", "dpkg-deb", "dpkg-shlibdeps", "setpriv", "Xvfb", "xdotool", "xprop", "xwd", "convert")
        if installed(NAME):
            raise unittest.SkipTest(f"a package {NAME} is installed already; this test leaves it alone")

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="mc-package-")
        self.addCleanup(shutil.rmtree, self.work, True)
        # The player's home: theirs alone, as on a player's machine.
        self.home = os.path.join(self.work, "home")
        os.makedirs(os.path.join(self.home, "Desktop"))
        for root, dirs, _files in os.walk(self.home):
            for d in [root] + [os.path.join(root, x) for x in dirs]:
                os.chown(d, PLAYER_UID, PLAYER_UID)
        os.chmod(self.work, 0o755)

    def purge(self):
        if installed(NAME) or subprocess.run(["dpkg", "-s", NAME], capture_output=True).returncode == 0:
            purged = apt("purge", NAME)
            self.assertEqual(purged.returncode, 0, purged.stdout + purged.stderr)

    def test_the_package_installs_starts_updates_honestly_and_purges_cleanly(self):
        with demo_operator.Operator("--version", "1.35") as site:
            deb, _tarball, report = make_packages(self.work, site.base)
            self.assertEqual(os.path.basename(deb).split("_")[:2], [NAME, "1.34"])
            self.assertEqual(deb_field(deb, "Section"), "games")
            self.assertEqual(deb_field(deb, "Description").splitlines()[0], f"{TITLE} game client")
            depends = deb_field(deb, "Depends")
            for needed in ("libwebkit2gtk-4.1-0", "libgtk-3-0", "libcurl3-gnutls | libcurl4", "gstreamer1.0-libav",
                           "gstreamer1.0-plugins-bad", "gstreamer1.0-plugins-good", "gstreamer1.0-plugins-base"):
                self.assertIn(needed, depends)
            contents = subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, text=True, check=True).stdout
            paths = [line.split()[5][1:] for line in contents.splitlines()]
            with open(os.path.join(artifacts_dir(), "package-sizes.txt"), "w") as f:
                f.write(f"{report}package {os.path.getsize(deb)} bytes, Installed-Size "
                        f"{deb_field(deb, 'Installed-Size')} KiB\n")

            self.addCleanup(self.purge)
            added = apt("install", os.path.abspath(deb))
            self.assertEqual(added.returncode, 0, added.stdout + added.stderr)
            self.assertTrue(installed(NAME))

            program = f"/usr/lib/{NAME}/{NAME}"
            self.assertEqual(os.path.realpath(f"/usr/bin/{NAME}"), program)
            entry_path = f"/usr/share/applications/{NAME}.desktop"
            with open(entry_path, encoding="utf-8") as f:
                entry = dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)
            self.assertEqual(entry["Name"], TITLE)
            self.assertEqual(entry["Exec"], f"/usr/bin/{NAME}")
            self.assertEqual(entry["Icon"], NAME)
            self.assertEqual(entry["Categories"], "Game;")
            for size in ICON_SIZES:
                self.assertEqual(png_size(f"/usr/share/icons/hicolor/{size}x{size}/apps/{NAME}.png"), (size, size))
            with open(program, "rb") as f:
                before = hashlib.sha256(f.read()).hexdigest()
            program_folder = sorted(os.listdir(os.path.dirname(program)))

            self.run_as_player(site, entry["StartupWMClass"])

            # Nothing of the update reached the installed program or its folder.
            with open(program, "rb") as f:
                self.assertEqual(hashlib.sha256(f.read()).hexdigest(), before)
            self.assertEqual(sorted(os.listdir(os.path.dirname(program))), program_folder)
            self.assertIsNone(site.wait_for_request("GET /update/microclient", timeout=0))
            # The package's menu entry is the game's shortcut: none on the player's desktop.
            self.assertEqual(os.listdir(os.path.join(self.home, "Desktop")), [])

        self.purge()
        self.assertFalse(installed(NAME))
        left = [p for p in paths if NAME in p and os.path.lexists(p)]
        self.assertEqual(left, [], "the purge left these behind")
        for folder in (f"/usr/lib/{NAME}", f"/usr/share/doc/{NAME}"):
            self.assertFalse(os.path.lexists(folder))
        # The player's own data stays theirs, in their home.
        self.assertTrue(os.path.isdir(os.path.join(self.home, ".local", "share", NAME)))

    def run_as_player(self, site, window_class):
        """Starts the installed command as the player up to the launcher, waits for the update
        check's message and ends the program."""
        with Desktop() as desktop:
            env = desktop.env(HOME=self.home, USER="nobody", LOGNAME="nobody")
            for key in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_DIRS"):
                env.pop(key, None)
            client = subprocess.Popen(
                ["setpriv", f"--reuid={PLAYER_UID}", f"--regid={PLAYER_UID}", "--clear-groups", NAME],
                cwd=self.home, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            try:
                def windows():
                    """The visible windows titled as the game: the launcher's two and any message box."""
                    found = desktop.run("xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$", check=False)
                    return found.stdout.split()

                launcher = wait_for(lambda: windows(), timeout=60)
                self.assertTrue(launcher, "the launcher did not show")
                self.assertIsNone(client.poll())
                classes = re.findall(r'"([^"]*)"', desktop.window_property(launcher[0], "WM_CLASS") or "")
                self.assertEqual(classes, [NAME, window_class], "StartupWMClass must be the windows' class")

                # The update server offers 1.35; the player cannot write the program's folder.
                self.assertIsNotNone(site.wait_for_request("GET /update/version.txt", timeout=30))

                def notice():
                    for window in windows():
                        kind = desktop.window_property(window, "_NET_WM_WINDOW_TYPE") or ""
                        if "_NET_WM_WINDOW_TYPE_DIALOG" in kind:
                            return window
                    return None

                box = wait_for(notice, timeout=30)
                self.assertTrue(box, "no message about the new version")
                self.assertEqual(desktop.window_title(box), TITLE)
                desktop.screenshot(os.path.join(artifacts_dir(), "package-update-notice.png"))
                self.assertTrue(act_until_done(lambda: desktop.press(box, "Return"), lambda: notice() is None, 20),
                                "the message did not close")
                self.assertIsNone(client.poll(), "the program must go on after the message")
            finally:
                stop_process(client)
                client.stderr.close()


class InstallScript(unittest.TestCase):
    def setUp(self):
        need("dpkg-shlibdeps", "dpkg-deb", "objdump", "tar")
        self.work = tempfile.mkdtemp(prefix="mc-install-")
        self.addCleanup(shutil.rmtree, self.work, True)
        client = demo_operator.branded_client(self.work, "http://127.0.0.1:9", name=NAME)
        made = subprocess.run([TOOL, "package", client, os.path.join(self.work, "out")],
                              capture_output=True, text=True)
        self.assertEqual(made.returncode, 0, made.stderr)
        with tarfile.open(made.stdout.splitlines()[1]) as archive:
            archive.extractall(os.path.join(self.work, "unpacked"), filter="data")
        (self.folder,) = os.listdir(os.path.join(self.work, "unpacked"))
        self.folder = os.path.join(self.work, "unpacked", self.folder)
        self.home = os.path.join(self.work, "home")
        os.makedirs(self.home)

    def install(self, *args):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home}
        return subprocess.run(["sh", os.path.join(self.folder, "install.sh"), *args], capture_output=True, text=True,
                              env=env, cwd=self.work, timeout=120)

    def test_a_missing_library_is_named_and_nothing_is_installed(self):
        with open(os.path.join(self.folder, "needed-libraries"), "a") as f:
            f.write("libmc-e2e-missing.so.7\nlibmc-e2e-gone.so.1 | libcurl.so.4\nlibmc-e2e-absent.so.2 | libmc-e2e-other.so.3\n")
        done = self.install()
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("libmc-e2e-missing.so.7", done.stderr)
        self.assertIn("libmc-e2e-absent.so.2 | libmc-e2e-other.so.3", done.stderr)
        self.assertNotIn("libmc-e2e-gone.so.1", done.stderr, "an alternative that is there satisfies it")
        self.assertEqual(os.listdir(self.home), [], "nothing may be copied")

    def test_with_every_library_it_installs_per_user_and_uninstalls(self):
        done = self.install()
        self.assertEqual(done.returncode, 0, done.stderr)
        program = os.path.join(self.home, ".local", "lib", NAME, NAME)
        self.assertTrue(os.stat(program).st_mode & stat.S_IXUSR)
        self.assertEqual(os.path.realpath(os.path.join(self.home, ".local", "bin", NAME)), program)
        with open(os.path.join(self.home, ".local", "share", "applications", f"{NAME}.desktop"), encoding="utf-8") as f:
            entry = f.read()
        self.assertIn(f'\nExec="{program}"\n', entry)
        self.assertIn(f"\nName={TITLE}\n", entry)
        for size in ICON_SIZES:
            icon = os.path.join(self.home, ".local", "share", "icons", "hicolor", f"{size}x{size}", "apps", f"{NAME}.png")
            self.assertEqual(png_size(icon), (size, size))
        # The game's own data is the player's: uninstalling leaves it.
        data = os.path.join(self.home, ".local", "share", NAME)
        os.makedirs(data)
        done = self.install("--uninstall")
        self.assertEqual(done.returncode, 0, done.stderr)
        left = [os.path.relpath(os.path.join(root, name), self.home)
                for root, _dirs, files in os.walk(self.home) for name in files]
        self.assertEqual(left, [])
        self.assertTrue(os.path.isdir(data))


if __name__ == "__main__":
    unittest.main()
