#!/usr/bin/env python3
"""The Windows program as an operator ships it: branded with a skin package by the Windows skin
tool, started under Wine on a display of its own, it shows its launcher with the skin's art.

Usage: branded_launcher_test.py --client microclient.exe --skin-tool microclient-skin.exe
           --skin SKIN.zip --wine-run WINE_RUN --wine-root DIR --out DIR

The skin tool attaches the package to the program; the branded program then starts to its
launcher: a window with the skin's title, as large as the launcher's background, showing that
picture (over black, as the layered window's premultiplied pixels are shown without a
compositor), and the page area filled with the skin's placeholder colour (Wine has no HTML
engine: no page ever arrives). Its first start leaves the desktop shortcut named by the skin.
It waits for conditions, with deadlines, never for a fixed time."""
import argparse
import os
import pathlib
import subprocess
import sys
import tempfile
import zipfile

from backend_test import Display, wait_for


def skin_config(package):
    """The skin's configuration as {section: {key: value}} (GBK text, `;` comments)."""
    with zipfile.ZipFile(package) as skin:
        text = skin.read("config/cg.txt").decode("gbk")
        config, section = {}, None
        for line in text.splitlines():
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                section = config.setdefault(line[1:-1], {})
            elif "=" in line and section is not None and not line.startswith(";"):
                key, value = line.split("=", 1)
                section[key.strip()] = value.strip()
        return config


def rgb_pixels(image, *options):
    """The image (a file, or bytes from a pipe) as (width, height, RGB bytes), through ImageMagick."""
    source = str(image) if isinstance(image, (str, pathlib.Path)) else "-"
    data = image if source == "-" else None
    size = subprocess.run(["identify", "-format", "%w %h", source + "[0]"], input=data, stdout=subprocess.PIPE,
                          check=True).stdout.split()
    raw = subprocess.run(["convert", source, *options, "-depth", "8", "rgb:-"], input=data, stdout=subprocess.PIPE,
                         check=True).stdout
    return int(size[0]), int(size[1]), raw


def wine(args, *command, **kwargs):
    env = dict(os.environ, MC_WINE_ROOT=args.wine_root)
    return subprocess.run([args.wine_run, *command], env=env, stdin=subprocess.DEVNULL, **kwargs)


def launcher_window(display, title, size):
    """(x, y) of the viewable top-level window called `title` of `size` (w, h), or None."""
    info = subprocess.run(["xwininfo", "-root", "-children", "-display", display.name], stdout=subprocess.PIPE,
                          check=True, text=True).stdout
    for line in info.splitlines():
        if f'"{title}"' not in line:
            continue
        geometry = line.split(")")[-1].split()[0]  # WxH+X+Y
        width, rest = geometry.split("x", 1)
        height, x, y = rest.replace("-", "+-").split("+")[:3]
        if (int(width), int(height)) != size:
            continue
        window_id = line.split()[0]
        state = subprocess.run(["xwininfo", "-id", window_id, "-display", display.name], stdout=subprocess.PIPE,
                               text=True).stdout
        if "IsViewable" in state:
            return int(x), int(y)
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    for option in ("--client", "--skin-tool", "--skin", "--wine-run", "--wine-root", "--out"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    config = skin_config(args.skin)
    title = config["global"]["title"]
    page = next(link for link in config.values() if link.get("type") == "4")  # the login page
    page_rect = tuple(int(page[k]) for k in ("x", "y", "width", "height"))
    placeholder = int(config["global"]["loginCenterColor"])  # a COLORREF: 0x00BBGGRR
    placeholder_rgb = (placeholder & 0xFF, (placeholder >> 8) & 0xFF, (placeholder >> 16) & 0xFF)

    with tempfile.TemporaryDirectory() as tmp:
        # Named as players see it, in the skin's language: the tool's arguments arrive whole.
        branded = pathlib.Path(tmp) / f"{config['global']['shortcutName']}.exe"
        attached = wine(args, args.skin_tool, "attach", args.client, args.skin, str(branded), stdout=subprocess.PIPE,
                        stderr=subprocess.STDOUT, text=True, errors="replace")
        assert attached.returncode == 0 and branded.exists(), f"attach failed: {attached.stdout}"

        with zipfile.ZipFile(args.skin) as skin:
            background = skin.read("config/main1.png")
        width, height, art = rgb_pixels(background, "-background", "black", "-flatten")

        display = Display(False)
        client = None
        try:
            client = subprocess.Popen([args.wine_run, str(branded)],
                                      env=dict(display.env(), MC_WINE_ROOT=args.wine_root), stdin=subprocess.DEVNULL,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            origin = wait_for(lambda: launcher_window(display, title, (width, height)), "the launcher window")
            shot = out / "branded_launcher.png"

            def art_shown():
                display.screen_as_seen(shot)
                return launcher_matches(shot, origin, (width, height), art, page_rect, placeholder_rgb)

            wait_for(art_shown, "the skin's art in the launcher", every=0.5)
            assert client.poll() is None, "the program ended"
            shortcut = pathlib.Path(args.wine_root) / "home" / f"{config['global']['shortcutName']}.lnk"
            wait_for(shortcut.exists, f"the desktop shortcut {shortcut.name}")
        finally:
            if client is not None and client.poll() is None:
                client.kill()
            # The prefix's wineserver is this test's alone (see CMakeLists.txt): ending it ends
            # the program's processes under Wine.
            env = dict(os.environ, WINEPREFIX=os.path.join(args.wine_root, "prefix"))
            subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if client is not None:
                client.wait(timeout=30)
            display.close()
    print("win32.branded_launcher: passed")


def launcher_matches(shot, origin, size, art, page_rect, placeholder):
    """Whether the screen shows the background picture at `origin`, with the page area in the
    placeholder colour. Sampled on a grid; the buttons drawn over the art are let off."""
    screen_width, _, screen = rgb_pixels(shot)
    width, height = size

    def at_screen(x, y):
        i = ((origin[1] + y) * screen_width + origin[0] + x) * 3
        return tuple(screen[i:i + 3])

    def in_page(x, y):
        return page_rect[0] <= x < page_rect[0] + page_rect[2] and page_rect[1] <= y < page_rect[1] + page_rect[3]

    art_points = page_points = art_same = page_same = 0
    for y in range(5, height - 5, 23):
        for x in range(5, width - 5, 29):
            seen = at_screen(x, y)
            if in_page(x, y):
                page_points += 1
                page_same += all(abs(s - p) <= 3 for s, p in zip(seen, placeholder))
            else:
                i = (y * width + x) * 3
                art_points += 1
                art_same += all(abs(s - a) <= 3 for s, a in zip(seen, art[i:i + 3]))
    return art_same >= 0.9 * art_points and page_same >= 0.9 * page_points


if __name__ == "__main__":
    sys.exit(main())
