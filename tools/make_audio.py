#!/usr/bin/env python3
"""Writes the game's audio clips into data/audio/ as small mono 16-bit 22050 Hz WAV files.

Every clip is made from tones, sweeps and noise with fixed seeds, so running the script again
writes the same bytes. Usage: tools/make_audio.py [OUTPUT_DIR] (default: data/audio beside this folder).
"""

import math
import os
import sys

from noise import Noise
import wave

RATE = 22050


def tone(freq, seconds, volume=0.5, freq_end=None, attack=0.005, release=0.05):
    """A sine tone (a sweep when freq_end is given) with a short fade in and out against clicks."""
    count = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(count):
        f = freq if freq_end is None else freq + (freq_end - freq) * i / max(count - 1, 1)
        phase += 2.0 * math.pi * f / RATE
        out.append(volume * math.sin(phase) * envelope(i, count, attack, release))
    return out


def noise(seconds, volume=0.5, rng=None, attack=0.002, release=0.1, smooth=0.0):
    """White noise, low-passed by `smooth` (0: none, towards 1: darker)."""
    rng = rng or Noise(7)
    count = int(seconds * RATE)
    out = []
    last = 0.0
    for i in range(count):
        last = smooth * last + (1.0 - smooth) * rng.uniform(-1.0, 1.0)
        out.append(volume * last * envelope(i, count, attack, release))
    return out


def envelope(i, count, attack, release):
    t = i / RATE
    left = (count - i) / RATE
    gain = 1.0
    if attack > 0 and t < attack:
        gain = t / attack
    if release > 0 and left < release:
        gain = min(gain, left / release)
    return gain


def mix(*parts):
    length = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(length)]


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def music(seconds):
    """A slow, uneasy loop: a low drone under a minor arpeggio, ending where it starts."""
    notes = [220.0, 261.63, 329.63, 311.13]  # A, C, E, E flat
    beat = 0.5
    out = []
    for n in range(int(seconds / beat)):
        out += tone(notes[n % len(notes)], beat, 0.18, attack=0.02, release=0.2)
    drone = tone(55.0, len(out) / RATE, 0.25, attack=0.3, release=0.3)
    return mix(out, drone)


def clips():
    rng = Noise(1234)
    return {
        "click.wav": tone(1200.0, 0.06, 0.6, release=0.03),
        "menu_change.wav": tone(600.0, 0.12, 0.5, freq_end=900.0),
        "gameplay_music.wav": music(4.0),
        "trap.wav": mix(noise(0.35, 0.5, rng, smooth=0.6), tone(90.0, 0.35, 0.5, freq_end=50.0)),
        "unused.wav": tone(440.0, 0.1, 0.3),
        "scare.wav": mix(noise(0.6, 0.6, rng, smooth=0.2), tone(1800.0, 0.6, 0.3, freq_end=2400.0)),
        "caught.wav": mix(tone(300.0, 0.8, 0.5, freq_end=80.0, release=0.3), noise(0.8, 0.3, rng, smooth=0.8, release=0.4)),
        "win.wav": tone(523.25, 0.15, 0.5) + tone(659.25, 0.15, 0.5) + tone(783.99, 0.3, 0.5, release=0.15),
        "popup.wav": tone(880.0, 0.08, 0.5) + silence(0.03) + tone(1320.0, 0.1, 0.5),
    }


def write(path, samples):
    frames = b"".join(max(-32767, min(32767, round(s * 32767))).to_bytes(2, "little", signed=True) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "audio")
    os.makedirs(out_dir, exist_ok=True)
    for name, samples in clips().items():
        path = os.path.join(out_dir, name)
        write(path, samples)
        print("%s: %.2f s" % (os.path.normpath(path), len(samples) / RATE))


if __name__ == "__main__":
    main()
