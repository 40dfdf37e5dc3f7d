#!/usr/bin/env python3
"""Draws the hand pointer of the capture aids into assets/Textures/HandCursor.png.

A 16 by 16 outline is filled from inside and doubled to 32 by 32 pixels: a black
outline, a white hand, the tip of the index finger at the top.
"""
import struct
import sys
import zlib
from pathlib import Path

OUTLINE = [
    ".....XX.........",
    "....X..X........",
    "....X..X........",
    "....X..X........",
    "....X..XXX......",
    "....X..X..XXX...",
    "....X..X..X..XX.",
    ".XX.X..X..X..X.X",
    "X..XX........X.X",
    "X...X..........X",
    ".X.............X",
    "..X............X",
    "..X...........X.",
    "...X..........X.",
    "....X........X..",
    ".....XXXXXXXX...",
]


def filled(outline):
    size = len(outline)
    inside = [[False] * size for _ in range(size)]
    # Everything the outside reaches is not the hand.
    outside = [[False] * size for _ in range(size)]
    stack = [(r, c) for r in range(size) for c in (0, size - 1)] + [(r, c) for c in range(size) for r in (0, size - 1)]
    while stack:
        r, c = stack.pop()
        if not (0 <= r < size and 0 <= c < size) or outside[r][c] or outline[r][c] == "X":
            continue
        outside[r][c] = True
        stack += [(r + 1, c), (r - 1, c), (r, c + 1), (r, c - 1)]
    for r in range(size):
        for c in range(size):
            inside[r][c] = outline[r][c] != "X" and not outside[r][c]
    return inside


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    inside = filled(OUTLINE)
    scale = 2
    size = len(OUTLINE) * scale
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            r, c = y // scale, x // scale
            if OUTLINE[r][c] == "X":
                row += [20, 20, 24, 255]
            elif inside[r][c]:
                row += [255, 255, 255, 255]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets/Textures/HandCursor.png"
    target.write_bytes(png(size, size, rows))


if __name__ == "__main__":
    main()
