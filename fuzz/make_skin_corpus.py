#!/usr/bin/env python3
"""Writes the seed corpora of the skin fuzz targets from a generated demo skin folder.

    fuzz/make_skin_corpus.py build/demo-skin fuzz/corpus

skin-config/: the demo skin's cg.txt and a few hostile or odd configurations.
skin-package/: small branded clients (a minimal ELF or PE image with a package appended), a
bare package and one with trailing bytes. Every file stays a few KiB, since the largest seed
sets the fuzzer's input size.
"""
import io
import os
import struct
import sys
import warnings
import zipfile


def elf_image(size=120):
    image = bytearray(size)
    image[0:7] = b"\x7fELF\x02\x01\x01"
    struct.pack_into("<Q", image, 32, 64)      # program headers after the header
    struct.pack_into("<HH", image, 54, 56, 1)  # one of 56 bytes
    struct.pack_into("<IIQQQQ", image, 64, 1, 0, 0, 0, 0, size)  # a segment covering the file
    return bytes(image)


def pe_image():
    image = bytearray(0x180)
    image[0:2] = b"MZ"
    struct.pack_into("<I", image, 60, 0x40)
    struct.pack_into("<I", image, 0x40, 0x4550)
    struct.pack_into("<H", image, 0x46, 1)               # one section
    struct.pack_into("<II", image, 0x40 + 248 + 16, 0x20, 0x160)  # raw size and pointer: ends the file
    return bytes(image)


def package(entries):
    buffer = io.BytesIO()
    warnings.simplefilter("ignore", UserWarning)  # a repeated name is meant
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in entries:
            archive.writestr(name, data)
    return buffer.getvalue()


def main():
    skin, out = sys.argv[1], sys.argv[2]
    read = lambda name: open(os.path.join(skin, "config", name), "rb").read()
    demo_cg = read("cg.txt")
    small_png, pressed_png = read("6_n.png"), read("6_d.png")
    gbk = lambda text: text.encode("gbk")

    configs = {
        "demo-cg.txt": demo_cg,
        "hostile.txt": gbk("[global]\nlinkCount=2\npicCount=1\ngameButtonCount=1\nshortcutName=../.config/autostart/x\n"
                           "[link1]\ntype=4\nx=2147483647\ny=-2147483648\nwidth=32767\nheight=32767\n"
                           "[link2]\ntype=1\nx=99999999999999999999\n[gamePic1]\nwidth=-1\nheight=2147483647\n"
                           "[gamebutton1]\ntitle=这是一个非常非常非常长的按钮标题文字\n"),
        "bom-section.txt": b"\xef\xbb\xbf[global]\nlinkCount=1\n[GLOBAL]\n MinGameWidth = 1\n; linkCount=9\n# x\n",
        "counts.txt": gbk("[global]\nlinkCount=40\nmenuCount=-3\npicCount=2\ngameButtonCount=+7\n"
                          "title=\x1b]0;t\x07\\苍穹\nedgeImage1=1\nedgeImage8=-9\n[link40]\nurl=\n"),
        # Half a GBK character before a whole one whose second byte is a backslash.
        "half-char.txt": b"[global]\r\nshortcutName=\xb2\x7f\xd4\x5c\r\ngameButtonCount=1\r\n",
    }
    cg = gbk("[global]\nlinkCount=1\nshortcutName=苍穹之城\n[link1]\ntype=2\nx=10\ny=10\n")
    skin_entries = [("config/cg.txt", cg), ("config/1_n.png", small_png), ("config/1_d.png", pressed_png)]
    packages = {
        "elf-appended.bin": elf_image() + package(skin_entries),
        "pe-appended.bin": pe_image() + package(skin_entries),
        "bare.zip": package([("config/", b""), ("config/cg.txt", demo_cg)]),
        "trailing.bin": elf_image() + package([("config/cg.txt", cg)]) + b"signature" * 20,
        # Names that are equal as C strings or cut at 255 bytes, and a name repeated.
        "odd-names.zip": package([("config/cg.txt?x", b"nul"), ("config/cg.txt", cg),
                                  ("config/" + "n" * 300 + ".png", small_png),
                                  ("config/1_n.png", small_png), ("config/1_n.png", pressed_png)])
                         .replace(b"config/cg.txt?x", b"config/cg.txt\0x"),
    }
    for folder, files in (("skin-config", configs), ("skin-package", packages)):
        os.makedirs(os.path.join(out, folder), exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(out, folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
