#!/usr/bin/env python3
"""Writes the verdict cues into src/sound/cues/ as 16-bit mono WAV files.

pass:   two short high notes, rising (a clear "yes")
repeat: the same two notes falling, so a label that passed before is heard as such
fail:   one low, long buzz (a square-ish wave), unmistakable from across the line

Short fades at every edge keep the speakers from clicking. Usage: scripts/gen-sound-cues.py
"""
import math
import os
import struct
import wave

RATE = 22050
FADE = 0.004  # seconds


def tone(frequency, seconds, harmonics=(1.0,), level=0.6):
    count = int(RATE * seconds)
    fade = int(RATE * FADE)
    out = []
    for i in range(count):
        t = i / RATE
        value = sum(a * math.sin(2 * math.pi * frequency * (n + 1) * t) for n, a in enumerate(harmonics))
        value /= sum(harmonics)
        edge = min(1.0, i / fade, (count - 1 - i) / fade)
        out.append(value * level * edge)
    return out


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def write(name, samples):
    path = os.path.join(os.path.dirname(__file__), "..", "src", "sound", "cues", name)
    with wave.open(path, "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(2)
        file.setframerate(RATE)
        file.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


HIGH, HIGHER = 1568.0, 2093.0  # G6, C7
# Odd harmonics falling off: a buzz that small speakers still carry at 180 Hz.
BUZZ = (1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14)

write("pass.wav", tone(HIGH, 0.09) + silence(0.04) + tone(HIGHER, 0.12))
write("repeat.wav", tone(HIGHER, 0.09) + silence(0.04) + tone(HIGH, 0.12))
write("fail.wav", tone(180.0, 0.6, BUZZ, level=0.7))
