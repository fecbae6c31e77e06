#!/usr/bin/env python3
"""Makes placeholder sprite sheets from frame lists.

Usage: make_sheets.py --out DIR LIST [LIST ...]

A list is a text file, one entry a line; blank lines and everything after
"#" are ignored:

    sheet ccbResources/ui001            starts a sheet: DIR/ccbResources/ui001.plist and .png
    btn_intro_play_short.png 200 80     a frame of it: name, width, height (points = pixels)
    world_border.png 320 300 ring       a border picture: only its edge is drawn

Each frame is a rectangle of a colour that stays the same for its name, with
a darker border and, where it fits, the name in small letters. A "ring" frame
is that colour's band of RING_WIDTH pixels around a transparent middle, for
pictures drawn over others (borders, frames). The property
list is the texture packer's format 2, which the engine's sprite-frame cache
reads. Files are only rewritten when their content changes. Python 3's
standard library only.
"""

import argparse
import os
import struct
import sys
import zlib
from xml.sax.saxutils import escape

PADDING = 2
RING_WIDTH = 12
MAX_WIDTH = 2048

# A 3x5 pixel font: five rows of three bits, top row first.
GLYPHS = {
    "A": "010101111101101", "B": "110101110101110", "C": "011100100100011", "D": "110101101101110",
    "E": "111100110100111", "F": "111100110100100", "G": "011100101101011", "H": "101101111101101",
    "I": "111010010010111", "J": "001001001101010", "K": "101101110101101", "L": "100100100100111",
    "M": "101111111101101", "N": "110101101101101", "O": "010101101101010", "P": "110101110100100",
    "Q": "010101101110011", "R": "110101110101101", "S": "011100010001110", "T": "111010010010010",
    "U": "101101101101111", "V": "101101101101010", "W": "101101111111101", "X": "101101010101101",
    "Y": "101101010010010", "Z": "111001010100111", "0": "111101101101111", "1": "010110010010111",
    "2": "110001010100111", "3": "110001010001110", "4": "101101111001001", "5": "111100110001110",
    "6": "011100111101111", "7": "111001010010010", "8": "111101111101111", "9": "111101111001110",
    "_": "000000000000111", "-": "000000111000000", ".": "000000000000010", " ": "000000000000000",
}


class ListError(Exception):
    pass


def parse_lists(paths):
    """[(sheet path, [(name, w, h)])] in list order."""
    sheets = []
    seen = {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                where = "%s:%d" % (path, number)
                line = raw.split("#", 1)[0].strip()
                if not line:
                    continue
                words = line.split()
                if words[0] == "sheet":
                    if len(words) != 2:
                        raise ListError(where + ": expected 'sheet <path without extension>'")
                    sheets.append((words[1], []))
                    continue
                if not sheets:
                    raise ListError(where + ": a frame before the first 'sheet' line")
                ring = len(words) >= 4 and words[-1] == "ring"
                if ring:
                    words = words[:-1]
                if len(words) < 3:
                    raise ListError(where + ": expected '<frame name> <width> <height> [ring]'")
                name = " ".join(words[:-2])
                try:
                    w, h = int(words[-2]), int(words[-1])
                except ValueError:
                    raise ListError(where + ": width and height are whole numbers")
                if w <= 0 or h <= 0 or w > MAX_WIDTH - 2 * PADDING or h > 4096:
                    raise ListError(where + ": size out of range")
                if name in seen:
                    raise ListError(where + ": frame '%s' is already in %s" % (name, seen[name]))
                seen[name] = where
                sheets[-1][1].append((name, w, h, ring))
    return sheets


def pack(frames):
    """Shelf packing, tallest first: {name: (x, y)} and the sheet's size."""
    order = sorted(frames, key=lambda f: (-f[2], -f[1], f[0]))
    width = max([f[1] for f in frames] + [1]) + 2 * PADDING
    width = max(width, min(MAX_WIDTH, 512))
    places = {}
    x = y = PADDING
    row_height = 0
    used_width = 0
    for name, w, h, _ in order:
        if x + w + PADDING > width:
            x = PADDING
            y += row_height + PADDING
            row_height = 0
        places[name] = (x, y)
        x += w + PADDING
        used_width = max(used_width, x)
        row_height = max(row_height, h)
    return places, (max(used_width, 1), y + row_height + PADDING)


def colour_of(name):
    """A stable, fairly bright colour for a name."""
    c = zlib.crc32(name.encode("utf-8"))
    h, s, v = (c % 360) / 60.0, 0.45 + (c >> 9) % 30 / 100.0, 0.80 + (c >> 17) % 15 / 100.0
    i = int(h) % 6
    f = h - int(h)
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]
    return int(r * 255), int(g * 255), int(b * 255)


def draw(pixels, width, name, x0, y0, w, h, ring=False):
    fill = colour_of(name)
    dark = tuple(int(c * 0.55) for c in fill)
    border = 2 if w >= 8 and h >= 8 else 1
    band = min(RING_WIDTH, w // 2, h // 2)
    for y in range(y0, y0 + h):
        row = y * width
        for x in range(x0, x0 + w):
            near = min(x - x0, x0 + w - 1 - x, y - y0, y0 + h - 1 - y)
            i = (row + x) * 4
            if ring and near >= band:
                continue  # the middle stays transparent
            pixels[i:i + 4] = bytes((*(dark if near < border else fill), 255))
    # The name, upper case, from the top left inside the border, cut to fit.
    text = os.path.splitext(name)[0].upper()
    room = (w - 2 * border - 2 + 1) // 4
    if h - 2 * border - 2 < 5 or room <= 0:
        return
    tx, ty = x0 + border + 1, y0 + border + 1
    for ch in text[:room]:
        glyph = GLYPHS.get(ch, GLYPHS["-"])
        for gy in range(5):
            for gx in range(3):
                if glyph[gy * 3 + gx] == "1":
                    i = ((ty + gy) * width + tx + gx) * 4
                    pixels[i:i + 4] = bytes((*dark, 255))
        tx += 4


def png(width, height, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    stride = width * 4
    raw = b"".join(b"\x00" + bytes(pixels[y * stride:(y + 1) * stride]) for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def plist(texture, size, frames, places):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>", "    <key>frames</key>", "    <dict>"]
    for name, w, h, _ in frames:
        x, y = places[name]
        out += ["        <key>%s</key>" % escape(name), "        <dict>",
                "            <key>frame</key>", "            <string>{{%d,%d},{%d,%d}}</string>" % (x, y, w, h),
                "            <key>offset</key>", "            <string>{0,0}</string>",
                "            <key>rotated</key>", "            <false/>",
                "            <key>sourceColorRect</key>", "            <string>{{0,0},{%d,%d}}</string>" % (w, h),
                "            <key>sourceSize</key>", "            <string>{%d,%d}</string>" % (w, h),
                "        </dict>"]
    out += ["    </dict>", "    <key>metadata</key>", "    <dict>",
            "        <key>format</key>", "        <integer>2</integer>",
            "        <key>realTextureFileName</key>", "        <string>%s</string>" % escape(texture),
            "        <key>size</key>", "        <string>{%d,%d}</string>" % size,
            "        <key>textureFileName</key>", "        <string>%s</string>" % escape(texture),
            "    </dict>", "</dict>", "</plist>", ""]
    return "\n".join(out).encode("utf-8")


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def make(out_dir, sheet, frames):
    places, (width, height) = pack(frames)
    pixels = bytearray(width * height * 4)
    for name, w, h, ring in frames:
        draw(pixels, width, name, places[name][0], places[name][1], w, h, ring)
    base = os.path.join(out_dir, sheet)
    texture = os.path.basename(sheet) + ".png"
    write_if_changed(base + ".png", png(width, height, pixels))
    write_if_changed(base + ".plist", plist(texture, (width, height), frames, places))


def main(argv):
    parser = argparse.ArgumentParser(description="Makes placeholder sprite sheets from frame lists.")
    parser.add_argument("--out", required=True, help="the folder the sheets go to")
    parser.add_argument("lists", nargs="+", help="frame lists")
    args = parser.parse_args(argv)
    try:
        sheets = parse_lists(args.lists)
    except (ListError, OSError) as e:
        print("make_sheets: %s" % e, file=sys.stderr)
        return 1
    for sheet, frames in sheets:
        if frames:
            make(args.out, sheet, frames)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
