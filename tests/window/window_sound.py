#!/usr/bin/env python3
# The game's sound in a real window under Xvfb, written by SDL's disk audio driver (raw samples in the
# format the game asks of its device: 32-bit floats of this machine's byte order, 48000 Hz, stereo)
# and compared with the game's own clips:
# - the music is in the output, sample for sample, at volume 1 from the start and then at the volume
#   the menu's music slider was moved to;
# - while the prank video plays, the music is absent (its audio source is disabled);
# - a click one-shot played meanwhile is there at the effects slider's volume;
# - at the video's end the music source is enabled again and the music comes back from its start, at
#   the slider's volume (after the interstitial that follows the video, which holds every sound).
# The clips are resampled here as the mixer does it (whole clip frames plus a remainder, linear in
# between), so a gain fitted over a stretch of output is the volume heard.
#
#   window_sound.py GAME_EXECUTABLE
# Exits 0 on success, 1 on a failed check, and 77 (skipped) when Xvfb is not installed.
import array
import os
import shutil
import sys
import tempfile
import wave

from window_support import run_game, start_xvfb

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
RATE, CHANNELS = 48000, 2
BLOCK = 2400  # 50 ms of output per fitted gain
MUSIC_VOLUME, SOUND_VOLUME = 0.4, 0.7

SCENARIO = f"""set-pref int isConsentYes 1
set-pref int PlayerAge 20
launch
until scene MainMenu within 4
run 1
click MainMenu:/MainCanvas/MainPanel/SettingsButton
run 1
slide MainMenu:/MainCanvas/SettingPanel/MusicSlider {MUSIC_VOLUME}
slide MainMenu:/MainCanvas/SettingPanel/SoundSlider {SOUND_VOLUME}
run 1
click MainMenu:/MainCanvas/SettingPanel/BackButton
until active MenuManager.PrankCallPopup within 12
click MainMenu:/MainCanvas/PrankCallPopup/AcceptButton
expect active MenuManager.CutScene
run 1.5
call SoundManager.onClick
run 2
expect active MenuManager.CutScene
until active MenuManager.MainCanvas within 4
run 4
"""


def read_clip(name):
    """(rate, samples in -1..1) of a mono 16-bit WAV under data/audio."""
    with wave.open(os.path.join(DATA, "audio", name)) as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise ValueError(f"{name}: not 16-bit mono")
        rate = w.getframerate()
        samples = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    return rate, [s / 32768.0 for s in samples]


def resample(rate, clip, n, loop):
    """The clip as the mixer plays it at RATE, n frames from its start."""
    out = [0.0] * n
    at, phase, length = 0, 0, len(clip)
    whole, part = rate // RATE, rate % RATE
    for i in range(n):
        if at >= length:
            if not loop:
                break
            at %= length
        after = at + 1
        b = clip[after] if after < length else (clip[0] if loop else 0.0)
        out[i] = clip[at] + (b - clip[at]) * (phase / RATE)
        at += whole
        phase += part
        if phase >= RATE:
            phase -= RATE
            at += 1
    return out


def fit(out, start, ref):
    """(gain, residual relative to the reference's energy) of ref as heard in out from start on."""
    seg = out[start:start + len(ref)]
    ref = ref[:len(seg)]
    energy = sum(r * r for r in ref)
    if energy == 0.0:
        return 0.0, float("inf")
    gain = sum(s * r for s, r in zip(seg, ref)) / energy
    return gain, sum((s - gain * r) ** 2 for s, r in zip(seg, ref)) / energy


def onset(out, start, ref):
    """The frame at which ref starts in out: the best fit near out's first sound from start on."""
    first = next((i for i in range(start, len(out)) if out[i] != 0.0), None)
    if first is None:
        return None
    return min(range(max(0, first - 4), first + 2), key=lambda at: fit(out, at, ref[:BLOCK])[1])


def runs(flags):
    """(first, length) of each run of true flags."""
    found, at = [], None
    for i, flag in enumerate(flags + [False]):
        if flag and at is None:
            at = i
        elif not flag and at is not None:
            found.append((at, i - at))
            at = None
    return found


def check(raw_file, failures):
    with open(raw_file, "rb") as f:
        data = f.read()
    if len(data) % (4 * CHANNELS):
        failures.append(f"the disk driver's output ({len(data)} bytes) is not whole {CHANNELS}-channel float frames")
        return
    raw = array.array("f")
    raw.frombytes(data)
    left, right = list(raw[0::2]), list(raw[1::2])
    if len(left) < 3 * RATE:
        failures.append(f"only {len(left) / RATE:.2f} s of sound were written")
        return
    if left != right:
        failures.append("the mono clips are not the same on both channels")

    music_rate, music = read_clip("gameplay_music.wav")
    music_ref = resample(music_rate, music, len(left), True)
    start = onset(left, 0, music_ref)
    if start is None:
        failures.append("the output is silent: no music")
        return
    blocks = []  # (first frame, music gain, residual) per block from the music's start on
    for at in range(start, len(left) - BLOCK, BLOCK):
        gain, residual = fit(left, at, music_ref[at - start:at - start + BLOCK])
        blocks.append((at, gain, residual))

    def steady(volume):  # runs of blocks that hold the music, and nothing else, at this volume
        return runs([abs(g - volume) < 0.005 and r < 0.005 for _, g, r in blocks])

    full, slid = steady(1.0), steady(MUSIC_VOLUME)
    if not full or max(n for _, n in full) < 10:
        failures.append(f"the music at volume 1 is not in the output for half a second (runs {full})")
    long_slid = [(a, n) for a, n in slid if n >= 10]
    if not long_slid:
        failures.append(f"the music at the slider's volume {MUSIC_VOLUME} is not in the output for half a second (runs {slid})")
        return
    if full and long_slid[0][0] < full[0][0]:
        failures.append("the music at the slider's volume came before the music at volume 1")
    # The music's voice ends at a mix: from there on, silence but for the click.
    last = long_slid[-1][0] + long_slid[-1][1]
    quiet = next((i for i in range(blocks[last - 1][0], len(left) - 480) if not any(left[i:i + 480])), None)
    if quiet is None:
        failures.append("the music did not stop when the prank video started")
        return
    click_rate, click = read_clip("click.wav")
    click_ref = resample(click_rate, click, len(click) * RATE // click_rate + 2, False)
    at = onset(left, quiet, click_ref)
    if at is None:
        failures.append("no click one-shot while the music was silent")
        return
    gain, residual = fit(left, at, click_ref)
    if abs(gain - SOUND_VOLUME) > 0.005 or residual > 0.005:
        failures.append(f"the click one-shot is heard at {gain:.4f} (residual {residual:.5f}), not at the effects volume {SOUND_VOLUME}")
    click_end = at + len(click_ref)
    print(f"music at 1.0 from {start / RATE:.2f} s, at {MUSIC_VOLUME} in {len(long_slid)} stretch(es) until "
          f"{quiet / RATE:.2f} s; click at {at / RATE:.2f} s, gain {gain:.4f}; output ends at {len(left) / RATE:.2f} s")
    # Silent but for the click until the music comes back, from its start, at the slider's volume.
    back = onset(left, click_end, music_ref)
    end = back if back is not None else len(left)
    if any(left[quiet:at]) or any(left[click_end:end]):
        failures.append("sound other than the click while the prank video played")
    if (at - quiet) + (end - click_end) < 0.3 * RATE:
        failures.append(f"the silence during the prank video lasted only {(at - quiet + end - click_end) / RATE:.2f} s")
    if back is None:
        failures.append("the music did not come back after the prank video")
        return
    returned = [fit(left, f, music_ref[f - back:f - back + BLOCK]) for f in range(back, len(left) - BLOCK, BLOCK)]
    heard = runs([abs(g - MUSIC_VOLUME) < 0.005 and r < 0.005 for g, r in returned])
    print(f"music back at {back / RATE:.2f} s")
    if not heard or heard[0][0] != 0 or heard[0][1] < 10:
        failures.append(f"the music after the video is not the music from its start at {MUSIC_VOLUME} (runs {heard})")


def main():
    game = sys.argv[1]
    if not shutil.which("Xvfb"):
        print("SKIP: Xvfb is not installed (tools/setup.sh installs it); the sound test did not run")
        return 77
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        scenario, raw_file = os.path.join(tmp, "sound.scn"), os.path.join(tmp, "sound.raw")
        with open(scenario, "w") as f:
            f.write(SCENARIO)
        xvfb, display = start_xvfb()
        try:
            ran = run_game(game, display, ["--scenario", scenario], audio_file=raw_file)
        finally:
            xvfb.terminate()
            xvfb.wait(timeout=10)
        if not ran:
            print("FAIL: the game did not run the sound scenario in a window")
            return 1
        if not os.path.exists(raw_file):
            print("FAIL: SDL's disk audio driver wrote nothing (was the audio device opened?)")
            return 1
        check(raw_file, failures)
    for f in failures:
        print("FAIL:", f)
    if not failures:
        print("ok: the music at volume 1 and at the slider's volume, silent during the prank video but for the click at "
              "the effects volume, and back after it")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
