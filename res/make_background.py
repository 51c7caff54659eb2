#!/usr/bin/env python3
# Draws the default background picture "wolken4.bmp": a soft sky with clouds,
# an 8-bit BMP whose palette runs from sky blue to white.
import math, random, struct

W, H = 640, 480
random.seed(4)
sky_top, sky_bottom, white = (96, 150, 214), (178, 208, 238), (255, 255, 255)

def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))

# Palette: 16 sky rows x 16 cloud levels.
palette = [mix(mix(sky_top, sky_bottom, r / 15), white, c / 15) for r in range(16) for c in range(16)]
clouds = [(random.uniform(0, W), random.uniform(40, H - 80), random.uniform(50, 120)) for _ in range(14)]

def cloudiness(x, y):
    v = 0.0
    for cx, cy, r in clouds:
        for dx, dy, f in ((0, 0, 1.0), (-0.6, 0.15, 0.8), (0.6, 0.2, 0.75), (0, 0.35, 0.9)):
            d = math.hypot((x - cx - dx * r) / (r * f), (y - cy - dy * r) / (r * f * 0.55))
            v = max(v, 1.0 - d)
    return min(1.0, max(0.0, v * 1.8))

rows = []
for y in range(H - 1, -1, -1):  # bottom-up
    sky = min(15, y * 16 // H)
    row = bytearray(sky * 16 + min(15, int(cloudiness(x, y) * 15.99)) for x in range(W))
    rows.append(bytes(row))
pixels = b"".join(rows)
offset = 14 + 40 + 256 * 4
header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
table = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in palette)
with open("wolken4.bmp", "wb") as f:
    f.write(header + info + table + pixels)
