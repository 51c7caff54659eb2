#!/usr/bin/env python3
"""Writes the program's feedback sounds into res/: short tones, 22,050 Hz,
16-bit mono PCM. Run from the source tree: python3 res/make_sounds.py"""
import math
import os
import struct
import wave

RATE = 22050

# name: (notes as (frequency in Hz, seconds)), volume
SOUNDS = {
    "good.wav": ([(660, 0.09), (880, 0.14)], 0.35),      # right answer: rising
    "bad.wav": ([(330, 0.12), (247, 0.20)], 0.35),       # wrong answer: falling
    "known.wav": ([(784, 0.08), (988, 0.08), (1175, 0.12)], 0.3),
    "notknown.wav": ([(294, 0.25)], 0.3),
    "Show.wav": ([(523, 0.10)], 0.25),                   # the solution is shown
    "fill.wav": ([(1047, 0.05), (1319, 0.05)], 0.25),    # cards were added
}


def tone(freq, seconds, volume):
    n = int(RATE * seconds)
    fade = int(RATE * 0.01)
    samples = []
    for i in range(n):
        envelope = min(1.0, i / fade, (n - i) / fade)
        samples.append(int(32767 * volume * envelope * math.sin(2 * math.pi * freq * i / RATE)))
    return samples


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, (notes, volume) in SOUNDS.items():
        samples = []
        for freq, seconds in notes:
            samples += tone(freq, seconds, volume)
        with wave.open(os.path.join(here, name), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(struct.pack("<%dh" % len(samples), *samples))


if __name__ == "__main__":
    main()
