#!/usr/bin/env python3
"""Writes the game's audio clips into data/audio/ as small mono 16-bit WAV files.

Every clip is made from tones, struck partials, filtered noise and resonators with fixed seeds, so
running the script again writes the same bytes. The clips play at 22050 Hz; the level's ambience, a
low drone with wind and far-off noises, at 11025 Hz, which it needs no more than.

The two music loops (the menu theme and the level's ambience) are made on a circle of the loop's
length, so that the last sample leads into the first like any other pair: a note, swell or noise that
runs past the end goes on at the start, filters and echoes run twice round so that their state at
the end is their state at the start, and the slow waves that move volumes and filters repeat a whole
number of times in the loop.

Usage: tools/make_audio.py [OUTPUT_DIR] (default: data/audio beside this folder).
"""

import array
import math
import os
import sys
import wave

from noise import Noise

RATE = 22050
AMBIENCE_RATE = 11025
TAU = 2.0 * math.pi


# ---------------------------------------------------------------------------------------------------
# Short tones and noise, for the effects.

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


# ---------------------------------------------------------------------------------------------------
# Building blocks of the music and the stings. Each takes the rate it is made at.

NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def hz(name):
    """The frequency of a note name such as "A4", "C#5" or "Eb6" (A4 = 440 Hz)."""
    step, rest = NOTE_STEPS[name[0]], name[1:]
    if rest[0] == "#":
        step, rest = step + 1, rest[1:]
    elif rest[0] == "b":
        step, rest = step - 1, rest[1:]
    return 440.0 * 2.0 ** ((12 * (int(rest) + 1) + step - 69) / 12.0)


def cents(amount):
    """The frequency ratio of `amount` cents (a hundredth of a half step)."""
    return 2.0 ** (amount / 1200.0)


def add_into(out, part, at=0, gain=1.0):
    """Adds part into out from sample `at` on (what falls past out's end is dropped)."""
    end = min(len(out), at + len(part))
    for i in range(max(at, 0), end):
        out[i] += gain * part[i - at]


def partial(rate, freq, decay, seconds, level=1.0, into=None):
    """A sine from phase 0 that dies away exponentially (to 1/e after `decay` seconds): one partial
    of a struck sound, added into `into` when given. A rotating complex number makes it, a
    multiplication a sample."""
    step = complex(math.cos(TAU * freq / rate), math.sin(TAU * freq / rate)) * math.exp(-1.0 / (decay * rate))
    z = complex(level, 0.0) / step
    n = int(seconds * rate)
    if into is None:
        return [(z := z * step).imag for _ in range(n)]
    n = min(n, len(into))
    into[:n] = [a + (z := z * step).imag for a in into[:n]]
    return into


def struck(rate, freq, partials, seconds, volume, attack=0.0015):
    """A struck sound: partials of (ratio to freq, level, decay in s), the ones above the rate's
    limit left out, each computed only while it is heard, with a short attack against a click and
    a fade over its last tenth."""
    out = [0.0] * int(seconds * rate)
    for ratio, level, decay in partials:
        if freq * ratio < 0.45 * rate:
            partial(rate, freq * ratio, decay, min(seconds, decay * 7.0), level * volume, out)
    fade_in(out, attack, rate)
    fade_out(out, seconds * 0.1, rate)
    return out


def fade_in(out, seconds, rate):
    m = min(len(out), max(1, int(seconds * rate)))
    for i in range(m):
        out[i] *= i / m


def fade_out(out, seconds, rate):
    m = min(len(out), max(1, int(seconds * rate)))
    n = len(out)
    for i in range(m):
        out[n - 1 - i] *= i / m


def sines(rate, voices, seconds, rng=None):
    """Steady sines of (frequency, level), summed, each from phase 0, or from a phase of its own drawn
    from rng, so that voices of one series do not all cross zero together."""
    n = int(seconds * rate)
    out = [0.0] * n
    for freq, level in voices:
        step = complex(math.cos(TAU * freq / rate), math.sin(TAU * freq / rate))
        phase = rng.uniform(0.0, TAU) if rng else 0.0
        z = complex(math.cos(phase), math.sin(phase)) * level / step
        out = [a + (z := z * step).imag for a in out]
    return out


def rise_and_fall(out, rise, fall, rate):
    """Shapes out with a raised-cosine rise over its first `rise` s and fall over its last `fall` s."""
    n = len(out)
    r, f = max(1, int(rise * rate)), max(1, int(fall * rate))
    for i in range(min(r, n)):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / r)
    for i in range(min(f, n)):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / f)
    return out


def white(n, seed):
    rng = Noise(seed)
    uniform = rng.uniform
    return [uniform(-1.0, 1.0) for _ in range(n)]


def resonate(rate, x, freq, q):
    """x through a two-pole resonator at freq (a ringing band of width freq/q), scaled so that its
    peak gain is about 1."""
    r = math.exp(-math.pi * freq / (q * rate))
    a1, a2 = 2.0 * r * math.cos(TAU * freq / rate), -r * r
    gain = 1.0 - r
    y1 = y2 = 0.0
    out = []
    for v in x:
        y = gain * v + a1 * y1 + a2 * y2
        out.append(y)
        y1, y2 = y, y1
    return out


def low_pass(rate, x, cutoff):
    """A one-pole low-pass filter: a far sound loses its highs."""
    a = math.exp(-TAU * cutoff / rate)
    last, out = 0.0, []
    for v in x:
        last = (1.0 - a) * v + a * last
        out.append(last)
    return out


def glide(rate, start, end, decay, seconds, level):
    """A sine whose pitch falls (or rises) exponentially from start to end Hz over `seconds`, dying
    away with `decay`: a boom or a thump."""
    n = int(seconds * rate)
    out, phase = [], 0.0
    ratio = math.log(end / start)
    for i in range(n):
        t = i / n
        phase += TAU * start * math.exp(ratio * t) / rate
        out.append(level * math.sin(phase) * math.exp(-i / (decay * rate)))
    fade_in(out, 0.001, rate)
    return out


def reverb(rate, x, tail, wet):
    """A small room: four parallel feedback echoes and two all-pass diffusers, `tail` seconds of
    ring added after the sound and mixed in by `wet`."""
    n = len(x) + int(tail * rate)
    dry = x + [0.0] * (n - len(x))
    room = [0.0] * n
    for ms, feedback in ((29.7, 0.80), (37.1, 0.78), (41.1, 0.77), (43.7, 0.76)):
        d = int(ms * rate / 1000.0)
        y = [0.0] * n
        for i in range(n):
            y[i] = dry[i] + (feedback * y[i - d] if i >= d else 0.0)
        room = [a + b for a, b in zip(room, y)]
    for ms, g in ((5.0, 0.7), (1.7, 0.7)):
        d = int(ms * rate / 1000.0)
        y = [0.0] * n
        for i in range(n):
            back = y[i - d] if i >= d else 0.0
            ahead = room[i - d] if i >= d else 0.0
            y[i] = -g * room[i] + ahead + g * back
        room = y
    return [a + wet * 0.25 * b for a, b in zip(dry, room)]


def soft_limit(x, drive):
    """Rounds off peaks: loud parts are pressed together as an overdriven amplifier would."""
    k = math.tanh(drive)
    return [math.tanh(drive * v) / k for v in x]


def normalise(x, peak):
    top = max(abs(v) for v in x) or 1.0
    return [v * peak / top for v in x]


# ---------------------------------------------------------------------------------------------------
# The loops, made on a circle.

class Loop:
    """A loop's samples on a circle: what is added past the end goes on at the start."""

    def __init__(self, seconds, rate):
        self.rate = rate
        self.n = int(round(seconds * rate))
        self.samples = [0.0] * self.n

    def add(self, at_seconds, sound, gain=1.0):
        s, n = self.samples, self.n
        at = int(round(at_seconds * self.rate)) % n
        while sound:
            piece, sound = sound[:n - at], sound[n - at:]
            s[at:at + len(piece)] = [a + gain * b for a, b in zip(s[at:at + len(piece)], piece)]
            at = 0

    def wave(self, *terms, base=0.0):
        """A slow wave over the loop: base plus terms of (level, whole cycles per loop, phase)."""
        n = self.n
        out = [base] * n
        for level, cycles, phase in terms:
            step = complex(math.cos(TAU * cycles / n), math.sin(TAU * cycles / n))
            z = complex(math.cos(phase), math.sin(phase)) * level / step
            out = [v + (z := z * step).imag for v in out]
        return out

    def whole(self, freq):
        """The frequency nearest freq that fits a whole number of cycles in the loop."""
        seconds = self.n / self.rate
        return max(1, round(freq * seconds)) / seconds

    def band(self, x, cutoff, q):
        """x (a sound of the loop's length) through a band-pass state-variable filter whose centre
        (Hz, one a sample) moves, with a gain of 1 at its centre. It first runs over the loop's last
        second, which is far longer than it rings, so that it starts the loop in the state it ends in."""
        rate, n = self.rate, self.n
        coef = [2.0 * math.sin(math.pi * c / rate) for c in cutoff]  # stable while c stays under rate / 6
        damp = 1.0 / q
        low = mid = 0.0
        out = [0.0] * n
        for i in list(range(max(0, n - rate), n)) + list(range(n)):
            f = coef[i]
            high = x[i] - low - damp * mid
            mid += f * high
            low += f * mid
            out[i] = damp * mid
        return out

    def low_pass(self, x, cutoff):
        """x (a sound of the loop's length) through the one-pole low-pass filter, which first hears
        the loop's last second so that it starts the loop in the state it ends in."""
        warm = min(self.n, self.rate)
        return low_pass(self.rate, x[self.n - warm:] + x, cutoff)[warm:]

    def echo(self, x, seconds, feedback):
        """x with echoes `seconds` apart, each `feedback` times the one before, round the circle."""
        n, d = self.n, int(seconds * self.rate)
        y = list(x)
        for _ in range(2):  # the second turn hears the echoes of the loop's end at its start
            for i in range(n):
                y[i] = x[i] + feedback * y[i - d]
        return y


def mix_into(loop, *layers):
    for layer in layers:
        loop.samples = [a + b for a, b in zip(loop.samples, layer)]


def wind(loop, seed, centre, level, gust_cycles, whistle):
    """Wind: noise through a band-pass whose centre wanders, swelling in gusts, with a faint
    whistle of a narrow band above it; darkened, as a wind heard from far off."""
    air = loop.low_pass(white(loop.n, seed), 2.0 * whistle)
    sweep = loop.wave((0.35, gust_cycles[0], 0.7), (0.2, gust_cycles[1], 2.3), base=1.0)
    body = loop.band(air, [centre * s for s in sweep], 0.9)
    howl = loop.band(air, [whistle * (1.0 + 0.12 * (s - 1.0)) for s in sweep], 14.0)
    gust = loop.wave((0.45, gust_cycles[0], 0.2), (0.25, gust_cycles[2], 4.0), base=0.6)
    return [level * g * g * (b + 0.5 * h) for b, h, g in zip(body, howl, gust)]


# The menu theme: a worn music box plays a waltz in A minor, slowly, over a low pad and distant wind.
# Eight bars of three slow beats (4 s a bar); a bar holds six eighths, None is a rest.
MENU_BAR = 4.0
MENU_MELODY = [
    ["E5", None, "A5", None, "C6", "B5"],
    ["A5", None, "G#5", None, "E5", None],
    ["E5", None, "A5", None, "C6", "D6"],
    ["Eb6", None, "D6", None, None, None],   # the flattened fifth: the tune goes wrong
    ["F5", None, "A5", None, "D6", "C6"],
    ["B5", None, "F5", None, "G#5", None],
    ["E5", None, "A5", None, "C6", "B5"],
    ["A5", None, "Bb5", None, None, None],   # a half step above home, left hanging into the repeat
]
# Each bar's chord: the music box's low notes on the first and third beat, and the pad's voicing.
MENU_CHORDS = [
    (("A4", "E4"), ("A2", "E3", "C4")),
    (("E4", "B3"), ("E2", "B2", "G#3")),
    (("A4", "C5"), ("A2", "E3", "C4")),
    (("D4", "F4"), ("D2", "A2", "F3")),
    (("F4", "C5"), ("F2", "C3", "A3")),
    (("E4", "D4"), ("E2", "D3", "G#3")),
    (("A4", "E4"), ("A2", "E3", "C4")),
    (("Bb3", "F4"), ("Bb1", "F2", "D3")),
]
# A music-box tooth: a clear fundamental and octave, and two high, quickly gone inharmonic partials
# that make its metallic ping.
TINE = [(1.0, 1.0, 1.5), (2.0, 0.25, 0.6), (3.0, 0.06, 0.3), (5.4, 0.12, 0.09), (8.9, 0.05, 0.04)]


def menu_theme():
    """The music of the start-up and the menu: 32 s that loop."""
    rate = RATE
    loop = Loop(len(MENU_MELODY) * MENU_BAR, rate)
    seconds = loop.n / rate
    rng = Noise(2412)
    eighth = MENU_BAR / 6.0

    def wow(t):  # the worn spring: the pitch sags and rises by a few cents, a whole number of times a loop
        return cents(9.0 * math.sin(TAU * 3.0 * t / seconds) + 4.0 * math.sin(TAU * 7.0 * t / seconds + 1.3))

    box = Loop(seconds, rate)

    def pluck(t, note, volume):
        # Each tooth is a little out of tune, and sounds with a twin a few cents apart that beats with it.
        f = hz(note) * wow(t) * cents(rng.uniform(-14.0, 14.0))
        twin = [(ratio * cents(5.0), level * 0.5, decay) for ratio, level, decay in TINE[:1]]
        box.add(t + rng.uniform(-0.025, 0.025), struck(rate, f, TINE + twin, 3.6, volume))

    for b, (line, (low, _)) in enumerate(zip(MENU_MELODY, MENU_CHORDS)):
        start = b * MENU_BAR
        for e, note in enumerate(line):
            if note:
                pluck(start + e * eighth, note, 0.22 if e else 0.26)
        pluck(start, low[0], 0.16)
        pluck(start + 2 * MENU_BAR / 3.0, low[1], 0.1)
    # The box sounds in a far, empty room.
    boxed = loop.echo(box.samples, 0.43, 0.32)

    # The pad: each chord swells in over the bar line and fades into the next; three sines a
    # voice, a quarter of a percent apart, so that it slowly shimmers.
    pad = Loop(seconds, rate)
    for b, (_, voicing) in enumerate(MENU_CHORDS):
        voices = []
        for k, note in enumerate(voicing):
            f, level = hz(note), (0.05 if k == 0 else 0.03)
            voices += [(f, level), (f * 1.0025, level * 0.7), (f * 0.9975, level * 0.7)]
        chord = rise_and_fall(sines(rate, voices, MENU_BAR + 1.6), 1.6, 1.6, rate)
        pad.add(b * MENU_BAR - 0.8, chord)
    breath = loop.wave((0.25, 4, 0.0), (0.1, 11, 1.0), base=0.85)
    padded = [p * g for p, g in zip(pad.samples, breath)]

    air = wind(loop, 77, 420.0, 0.16, (3, 7, 5), 980.0)
    mix_into(loop, boxed, padded, air)
    loop.samples = normalise(loop.samples, 0.62)
    return loop


# The level's ambience: a low drone that swells and ebbs, wind, and now and then a creak, a knock or a
# far heartbeat, at uneven moments so that the loop's length is not heard.
AMBIENCE_SECONDS = 44.0


def creak(rate, seed, seconds, pitch, rate_from, rate_to, level):
    """A board or a door giving way: a train of uneven stick-slip ticks, their rate gliding, ringing
    two bands of the wood."""
    rng = Noise(seed)
    n = int(seconds * rate)
    ticks = [0.0] * n
    t = 0.0
    while t < seconds:
        shape = math.sin(math.pi * t / seconds) ** 0.7
        ticks[min(int(t * rate), n - 1)] += shape * rng.uniform(0.5, 1.0)
        r = rate_from + (rate_to - rate_from) * t / seconds
        t += rng.uniform(0.8, 1.25) / r
    wood = [a + 0.6 * b for a, b in zip(resonate(rate, ticks, pitch, 22.0), resonate(rate, ticks, pitch * 2.3, 16.0))]
    return normalise(low_pass(rate, wood, 1800.0), level)


def knocks(rate, seed, count, spacing, level):
    """Knocks on a far door: a dull thud, a rap of noise, a short room ring."""
    rng = Noise(seed)
    out = [0.0] * int((count * spacing + 0.6) * rate)
    for k in range(count):
        at = int((k * spacing + rng.uniform(-0.03, 0.03) + 0.03) * rate)
        hit = [a + b for a, b in zip(partial(rate, 105.0 * rng.uniform(0.95, 1.05), 0.08, 0.5, 1.0),
                                     partial(rate, 210.0, 0.04, 0.5, 0.5))]
        rap = low_pass(rate, [v * math.exp(-i / (0.012 * rate)) for i, v in enumerate(white(len(hit), seed + k))], 900.0)
        add_into(out, [a + 2.5 * b for a, b in zip(hit, rap)], at, rng.uniform(0.75, 1.0))
    for d, g in ((0.07, 0.35), (0.13, 0.2)):  # the room answers
        delay = int(d * rate)
        out = [v + g * (out[i - delay] if i >= delay else 0.0) for i, v in enumerate(out)]
    fade_out(out, 0.1, rate)
    return normalise(out, level)


def heartbeat(rate, beats, interval, level):
    """A far heartbeat, lub-dub, coming up and going away again."""
    out = [0.0] * int((beats * interval + 0.8) * rate)
    for k in range(beats):
        near = math.sin(math.pi * (k + 0.5) / beats)
        at = int(k * interval * (1.0 + 0.02 * k) * rate)
        lub = glide(rate, 62.0, 44.0, 0.07, 0.35, 1.0)
        dub = glide(rate, 54.0, 40.0, 0.06, 0.3, 0.7)
        add_into(out, [v + 0.3 * w for v, w in zip(lub, partial(rate, 118.0, 0.04, 0.35))], at, near)
        add_into(out, dub, at + int(0.29 * rate), near)
    return normalise(low_pass(rate, out, 300.0), level)


def ambience():
    """The sound of a level: 44 s that loop."""
    rate = AMBIENCE_RATE
    loop = Loop(AMBIENCE_SECONDS, rate)

    # The drone: a low D (37 Hz), its octave and fifth, and a minor second above the octave that comes
    # and goes; each at a frequency with a whole number of cycles in the loop, and
    # a twin a few hundredths of a hertz off so that it slowly beats.
    slow = loop.wave((0.3, 2, 0.4), (0.2, 5, 2.0), base=0.7)  # the swells, of about 22 and 9 s
    dread = [max(0.0, v) ** 2 for v in loop.wave((1.0, 3, 4.1), base=0.1)]
    bright = loop.wave((0.5, 4, 1.2), base=0.5)
    layers = [
        ([(36.71, 0.09), (36.71 + 0.09, 0.07)], slow),
        ([(73.42, 0.08), (73.42 - 0.07, 0.06)], slow),
        ([(110.0, 0.06), (220.0, 0.03)], [s * b for s, b in zip(slow, bright)]),
        ([(77.78, 0.05), (155.56, 0.035)], dread),
        ([(146.83, 0.04), (293.66, 0.02)], bright),
    ]
    phases = Noise(4401)
    for voices, swell in layers:
        tone_ = sines(rate, [(loop.whole(f), level) for f, level in voices], AMBIENCE_SECONDS, phases)
        mix_into(loop, [v * g for v, g in zip(tone_, swell)])

    # Swells: a cluster that breathes in over seconds and out again; the last spans the loop's end.
    for at, notes, rise, fall, level in ((7.0, ("D3", "Eb3", "A3"), 5.0, 6.0, 0.035),
                                         (23.5, ("C3", "D3", "Ab3"), 4.0, 7.0, 0.03),
                                         (40.0, ("D3", "Eb3", "Bb3"), 5.0, 6.0, 0.035)):
        voices = [(hz(note) * c, level) for note in notes for c in (1.0, cents(7.0))]
        loop.add(at, rise_and_fall(sines(rate, voices, rise + fall), rise, fall, rate))

    mix_into(loop, wind(loop, 91, 330.0, 0.2, (3, 8, 5), 760.0))

    # The house: uneven moments, never the same gap twice, the last running over the loop's end.
    events = [
        (4.6, creak(rate, 11, 1.3, 480.0, 22.0, 55.0, 0.3)),
        (11.9, knocks(rate, 12, 3, 0.24, 0.36)),
        (16.3, heartbeat(rate, 6, 0.98, 0.36)),
        (25.8, creak(rate, 13, 0.9, 610.0, 45.0, 28.0, 0.25)),
        (31.2, knocks(rate, 14, 2, 0.31, 0.28)),
        (36.4, creak(rate, 15, 1.7, 420.0, 18.0, 40.0, 0.28)),
        (42.7, knocks(rate, 16, 4, 0.2, 0.22)),
    ]
    for at, sound in events:
        loop.add(at, sound)
    loop.samples = normalise(loop.samples, 0.6)
    return loop


# ---------------------------------------------------------------------------------------------------
# The stings.

def saw_chord(rate, notes, seconds, harmonics, level):
    """A stab: bright sawtooth-like notes (harmonics falling as 1/k) whose highs die first."""
    out = [0.0] * int(seconds * rate)
    for note in notes:
        f = hz(note) if isinstance(note, str) else note
        partials = [(k, 1.0 / k, 0.9 / (1.0 + 0.45 * k)) for k in range(1, harmonics + 1)]
        add_into(out, struck(rate, f, partials, seconds, level, attack=0.0008))
    return out


def shriek(rate, start, end, seconds, vibrato, level, seed):
    """A bowed, screaming string: a bright tone that glides from start to end Hz with a fast,
    uneven vibrato, in at once and fading."""
    rng = Noise(seed)
    n = int(seconds * rate)
    out, phase = [], 0.0
    wobble = rng.uniform(0.0, TAU)
    for i in range(n):
        t = i / rate
        f = start * (end / start) ** (i / n) * (1.0 + vibrato * math.sin(TAU * 9.5 * t + wobble + 2.0 * math.sin(TAU * 1.7 * t)))
        phase += TAU * f / rate
        v = math.sin(phase) + 0.45 * math.sin(2.0 * phase) + 0.25 * math.sin(3.0 * phase) + 0.1 * math.sin(5.0 * phase)
        out.append(level * v * math.exp(-t / (0.4 * seconds)))
    fade_in(out, 0.004, rate)
    fade_out(out, 0.2 * seconds, rate)
    return out


def burst(rate, seed, seconds, decay, level, cutoff):
    """A burst of noise that dies away quickly, its highs above cutoff removed."""
    x = white(int(seconds * rate), seed)
    x = [v * math.exp(-i / (decay * rate)) for i, v in enumerate(x)]
    return [level * v for v in low_pass(rate, x, cutoff)]


def scare():
    """A jump scare: all at once, a dissonant string stab, a scream above it, a burst of noise and a
    low boom, ringing out in a room."""
    rate = RATE
    out = [0.0] * int(1.9 * rate)
    add_into(out, saw_chord(rate, ["A3", "Bb3", "E4", "Eb5", "F5"], 1.8, 10, 0.18))
    add_into(out, shriek(rate, 1900.0, 2500.0, 1.8, 0.03, 0.34, 5))
    add_into(out, shriek(rate, 2010.0, 2680.0, 1.6, 0.04, 0.22, 6))
    add_into(out, burst(rate, 21, 0.6, 0.09, 1.4, 6000.0))
    add_into(out, soft_limit(glide(rate, 75.0, 34.0, 0.6, 1.9, 0.9), 1.6))
    out = soft_limit(normalise(reverb(rate, out, 0.5, 0.6), 1.0), 1.5)
    fade_out(out, 0.25, rate)
    return normalise(out, 0.89)


def caught():
    """Caught: two heavy booms, a low clustered stab that falls, a scream sinking under it and a long
    burst of noise, dying away into a rumble."""
    rate = RATE
    out = [0.0] * int(2.4 * rate)
    add_into(out, saw_chord(rate, ["D2", "Eb2", "A2", "D3", "Ab3"], 2.0, 12, 0.2))
    add_into(out, saw_chord(rate, ["Db3", "G3"], 1.6, 8, 0.12), int(0.36 * rate))
    add_into(out, shriek(rate, 1500.0, 320.0, 1.9, 0.05, 0.24, 7))
    add_into(out, burst(rate, 22, 1.2, 0.25, 1.1, 3500.0))
    add_into(out, soft_limit(glide(rate, 68.0, 30.0, 0.6, 2.3, 1.0), 1.8))
    add_into(out, soft_limit(glide(rate, 55.0, 28.0, 0.7, 2.0, 0.8), 1.8), int(0.36 * rate))
    out = soft_limit(normalise(reverb(rate, out, 0.45, 0.7), 1.0), 1.5)
    fade_out(out, 0.4, rate)
    return normalise(out, 0.89)


def win():
    """Relief: the theme's A minor turns major, a soft bell chord rolled from the bottom up."""
    rate = RATE
    bell = [(1.0, 1.0, 0.9), (2.0, 0.35, 0.45), (3.0, 0.12, 0.25), (4.2, 0.05, 0.12)]
    out = [0.0] * int(1.4 * rate)
    for k, note in enumerate(["A3", "E4", "A4", "C#5", "E5"]):
        add_into(out, struck(rate, hz(note), bell, 1.3, 0.2, attack=0.006), int(k * 0.035 * rate))
    fade_out(out, 0.3, rate)
    return normalise(out, 0.6)


def click():
    """A soft wooden tick."""
    rate = RATE
    out = struck(rate, 1350.0, [(1.0, 1.0, 0.008), (0.52, 0.6, 0.014), (2.7, 0.25, 0.004)], 0.05, 0.3, attack=0.0006)
    return normalise(out, 0.32)


def menu_change():
    """A soft two-note chime, low to high, as a panel changes."""
    rate = RATE
    chime = [(1.0, 1.0, 0.06), (2.0, 0.2, 0.03)]
    out = [0.0] * int(0.2 * rate)
    add_into(out, struck(rate, hz("E5"), chime, 0.14, 0.2, attack=0.002))
    add_into(out, struck(rate, hz("A5"), chime, 0.14, 0.2, attack=0.002), int(0.055 * rate))
    fade_out(out, 0.03, rate)
    return normalise(out, 0.3)


def clips():
    """name: (rate, samples in -1..1)."""
    rng = Noise(1234)
    effects = {
        "trap.wav": mix(noise(0.35, 0.5, rng, smooth=0.6), tone(90.0, 0.35, 0.5, freq_end=50.0)),
        "unused.wav": tone(440.0, 0.1, 0.3),
        "popup.wav": tone(880.0, 0.08, 0.5) + silence(0.03) + tone(1320.0, 0.1, 0.5),
        "click.wav": click(),
        "menu_change.wav": menu_change(),
        "scare.wav": scare(),
        "caught.wav": caught(),
        "win.wav": win(),
    }
    made = {name: (RATE, samples) for name, samples in effects.items()}
    made["menu_music.wav"] = (RATE, menu_theme().samples)
    made["gameplay_music.wav"] = (AMBIENCE_RATE, ambience().samples)
    return made


def write(path, rate, samples):
    frames = array.array("h", (max(-32767, min(32767, round(s * 32767))) for s in samples))
    if sys.byteorder == "big":
        frames.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames.tobytes())


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "audio")
    os.makedirs(out_dir, exist_ok=True)
    for name, (rate, samples) in clips().items():
        path = os.path.join(out_dir, name)
        write(path, rate, samples)
        print("%s: %.2f s at %d Hz" % (os.path.normpath(path), len(samples) / rate, rate))


if __name__ == "__main__":
    main()
