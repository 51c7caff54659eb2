#!/usr/bin/env python3
# Draws the pictures of the slideshow bar's GO and HALT buttons in four states
# each (U normal, D pressed, F focused, X disabled): a green play triangle and
# a red stop square on magenta, which the program replaces by the button face.
import os, struct, zlib

W, H = 36, 26
MAGENTA = (255, 0, 255)
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bitmaps")

def png(path, pixels):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))

def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))

def grey(c):
    v = int(0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2])
    v = 150 + v // 4
    return (v, v, v)

def inside_go(x, y):
    # A triangle pointing right, 14 wide and 16 high, centred.
    x0, y0 = 12, 5
    dx, dy = x - x0, y - y0
    return 0 <= dx <= 14 and abs(dy - 8) <= 8 - dx * 8 / 14

def inside_halt(x, y):
    return 11 <= x <= 25 and 6 <= y <= 20

def draw(shape, base, state):
    light, dark = mix(base, (255, 255, 255), 0.45), mix(base, (0, 0, 0), 0.45)
    off = 1 if state == "D" else 0
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            c = MAGENTA
            # The button's frame: raised, or sunken when pressed.
            edge_tl = x == 0 or y == 0
            edge_br = x == W - 1 or y == H - 1
            if edge_tl:
                c = (90, 90, 90) if state == "D" else (255, 255, 255)
            elif edge_br:
                c = (255, 255, 255) if state == "D" else (90, 90, 90)
            elif state == "F" and (x == 2 or y == 2 or x == W - 3 or y == H - 3) and (x + y) % 2 == 0:
                c = (0, 0, 0)
            elif shape(x - off, y - off):
                # Shaded from the top left to the bottom right.
                t = ((x - 10) + (y - 5)) / 34
                c = mix(light, dark, max(0.0, min(1.0, t)))
                if not shape(x - off - 1, y - off) or not shape(x - off, y - off - 1):
                    c = dark
                if state == "X":
                    c = grey(c)
            row.append(c)
        rows.append(row)
    return rows

for name, shape, base in (("GO", inside_go, (30, 170, 60)), ("HALT", inside_halt, (210, 40, 40))):
    for state in "UDFX":
        png(os.path.join(OUT, name + state + ".png"), draw(shape, base, state))
