#!/usr/bin/env python3
# The game's sound in a real window under Xvfb, written by SDL's disk audio driver (raw samples in the
# format the game asks of its device: 32-bit floats of this machine's byte order, 48000 Hz, stereo)
# and compared with the game's own clips:
# - the music is in the output, sample for sample, at volume 1 from the start and then at the volume
#   the menu's music slider was moved to;
# - where the music stops, the prank video's soundtrack starts: it is heard at its audio source's
#   volume, and the music is absent while the video plays (its audio source is disabled);
# - a click one-shot played meanwhile is there at the effects slider's volume;
# - the soundtrack plays until its end or the video's end, after which nothing sounds until the music
#   source is enabled again and the music comes back from its start, at the slider's volume (after
#   the interstitial that follows the video, which holds every sound).
# The clips are resampled here as the mixer does it (whole clip frames plus a remainder, linear in
# between), so a gain fitted over a stretch of output is the volume heard. The soundtrack is decoded
# with the ffmpeg command line and made 16-bit as the game makes it; the scenario pins which prank
# video plays (the first, for a player who has finished no level) and the clip and its source's
# volume are read from the scene file.
#
#   window_sound.py GAME_EXECUTABLE [--silent-soundtracks]
# --silent-soundtracks: the game is built without FFmpeg's libraries, so its videos' soundtracks are
# silence of the clips' length (and the video's stretch must be silent but for the click).
# Exits 0 on success, 1 on a failed check, and 77 (skipped) when Xvfb, or the ffmpeg command that
# decodes the soundtrack, is not installed.
import array
import json
import os
import subprocess
import sys
import tempfile
import wave

from window_support import missing_tool, private_display, report, run_game, skipped

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
RATE, CHANNELS = 48000, 2
BLOCK = 2400  # 50 ms of output per fitted gain
MUSIC_VOLUME, SOUND_VOLUME = 0.4, 0.7
# The menu plays the first prank video while the player has finished at most three levels.
CUTSCENE = "/PrankVideos/FirstCutscene"
TOLERANCE = 0.005  # of a fitted gain, and of a fit's residual relative to the reference's energy
APART = 1e-3  # a sample this far from the model is a sound the model lacks (or lacks a sound it has)

SCENARIO = f"""set-pref int isConsentYes 1
set-pref int PlayerAge 20
set-pref int TotalLevel 0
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
expect active MainMenu:{CUTSCENE}
run 1.5
call SoundManager.onClick
run 2
expect active MenuManager.CutScene
until active MenuManager.MainCanvas within 4
run 4
"""


def read_clip(name):
    """(rate, samples in -1..1) of a mono 16-bit WAV, named by its path under data/."""
    with wave.open(os.path.join(DATA, name)) as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise ValueError(f"{name}: not 16-bit mono")
        rate = w.getframerate()
        samples = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    return rate, [s / 32768.0 for s in samples]


def startup_music():
    """The clip (its path under data/) of the start-up scene's music player, the audio source on the
    sound manager's own object, as the scene file sets it."""
    with open(os.path.join(DATA, "scenes", "Startup.json"), encoding="utf-8") as f:
        scene = json.load(f)
    manager = next(o for o in scene["objects"] if o["name"] == "SoundManager")
    return next(c for c in manager["components"] if c["type"] == "AudioSource")["clip"]


def cutscene_sound():
    """(the clip's path under data/, the volume of the audio source that plays its soundtrack) of the
    prank video on CUTSCENE, as the menu's scene file sets them."""
    with open(os.path.join(DATA, "scenes", "MainMenu.json"), encoding="utf-8") as f:
        scene = json.load(f)
    objects = {}

    def walk(o, parent):
        objects[parent + "/" + o["name"]] = o
        for child in o.get("children", []):
            walk(child, parent + "/" + o["name"])

    for o in scene["objects"]:
        walk(o, "")

    def component(path, kind):
        return next(c for c in objects[path].get("components", []) if c["type"] == kind)

    player = component(CUTSCENE, "VideoPlayer")
    source = component(player["audioOutput"], "AudioSource")
    return player["clip"], source.get("volume", 1.0)  # a source plays at volume 1 unless the scene says otherwise


def read_soundtrack(clip, silent):
    """(rate, samples in -1..1 of its first channel, the one the left output hears) of a video clip's
    soundtrack as the game holds it: decoded, then made 16-bit (times 32767, rounded to nearest). Its
    rate and channels are those the sidecar beside the clip tells. Silent: the silence of the clip's
    length that a build without FFmpeg's libraries plays."""
    file = os.path.join(DATA, clip)
    with open(file + ".json", encoding="utf-8") as f:
        info = json.load(f)
    rate, channels = info["audio"]["sampleRate"], info["audio"]["channels"]
    if silent:
        return rate, [0.0] * round(info["length"] * rate)
    decoded = subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-i", file, "-map", "0:a:0", "-f", "f32le",
                              "-c:a", "pcm_f32le", "-"], check=True, capture_output=True).stdout
    samples = array.array("f")
    samples.frombytes(decoded)
    if sys.byteorder == "big":
        samples.byteswap()
    return rate, [round(max(-1.0, min(1.0, v)) * 32767.0) / 32768.0 for v in samples[0::channels]]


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


def best_onset(out, low, high, ref):
    """The frame from low to high (not included) at which ref's first block fits out best."""
    return min(range(max(0, low), max(low + 1, high)), key=lambda at: fit(out, at, ref[:BLOCK])[1])


def fit_together(seg, refs):
    """(gains, residual relative to seg's energy) of the references (each as long as seg) that together
    fit seg best, by least squares. A reference that is silent all along gets gain 0."""
    used = [k for k, ref in enumerate(refs) if any(ref)]
    a = [[sum(x * y for x, y in zip(refs[i], refs[j])) for j in used] for i in used]
    b = [sum(x * y for x, y in zip(refs[i], seg)) for i in used]
    n = len(used)
    for c in range(n):  # Gaussian elimination with the largest pivot
        p = max(range(c, n), key=lambda r: abs(a[r][c]))
        a[c], a[p], b[c], b[p] = a[p], a[c], b[p], b[c]
        for r in range(c + 1, n):
            f = a[r][c] / a[c][c]
            a[r] = [x - f * y for x, y in zip(a[r], a[c])]
            b[r] -= f * b[c]
    x = [0.0] * n
    for c in reversed(range(n)):
        x[c] = (b[c] - sum(a[c][k] * x[k] for k in range(c + 1, n))) / a[c][c]
    gains = [0.0] * len(refs)
    for k, g in zip(used, x):
        gains[k] = g
    energy = sum(v * v for v in seg)
    error = sum((v - sum(g * r for g, r in zip(x, parts))) ** 2 for v, *parts in zip(seg, *(refs[k] for k in used)))
    return gains, (error / energy if energy else 0.0)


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


def check(raw_file, soundtrack, failures):
    """Checks the output in raw_file; soundtrack: (rate, samples, the volume it plays at, silent?)."""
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

    music_rate, music = read_clip(startup_music())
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
        return runs([abs(g - volume) < TOLERANCE and r < TOLERANCE for _, g, r in blocks])

    full, slid = steady(1.0), steady(MUSIC_VOLUME)
    if not full or max(n for _, n in full) < 10:
        failures.append(f"the music at volume 1 is not in the output for half a second (runs {full})")
    long_slid = [(a, n) for a, n in slid if n >= 10]
    if not long_slid:
        failures.append(f"the music at the slider's volume {MUSIC_VOLUME} is not in the output for half a second (runs {slid})")
        return
    if full and long_slid[0][0] < full[0][0]:
        failures.append("the music at the slider's volume came before the music at volume 1")
    click_rate, click = read_clip("audio/click.wav")
    click_ref = resample(click_rate, click, len(click) * RATE // click_rate + 2, False)

    def music_at(i):
        return MUSIC_VOLUME * music_ref[i - start]

    # The music at the slider's volume, with the menu buttons' click one-shots over it, until the
    # first frame it does not explain: where the music's voice ends, at a mix, for the prank video.
    # From the first stretch's second block: its first may hold the end of the music at volume 1.
    stop, i = None, blocks[long_slid[0][0] + 1][0]
    while i < len(left):
        if abs(left[i] - music_at(i)) <= APART:
            i += 1
            continue
        low = max(start, i - 64)
        over = [left[k] - music_at(k) for k in range(low, min(len(left), i + len(click_ref) + 2))]
        at = best_onset(over, 0, i + 2 - low, click_ref)
        gain, residual = fit(over, at, click_ref)
        if abs(gain - SOUND_VOLUME) > TOLERANCE or residual > TOLERANCE:
            stop = i
            break
        i = low + at + len(click_ref)
    if stop is None:
        failures.append("the music did not stop when the prank video started")
        return
    # The soundtrack starts there too (the music's source is disabled and the video shown by one
    # call), or after a stretch of silence; the stretch of the prank video is checked from either.
    # Its onset is the best fit of its first block with the music stopped or, if the music went on,
    # over the music; the music's part is then fitted with it.
    track_rate, track, track_volume, silent = soundtrack
    track_ref = resample(track_rate, track, len(track) * RATE // track_rate + 2, False)
    first = stop if silent else next((i for i in range(stop, len(left)) if left[i] != 0.0), stop)
    low = max(start, first - 64)
    window = left[low:first + 2 + BLOCK]
    without_music = [v - music_at(k) for k, v in enumerate(window, low)]
    if silent:
        at, track_gain = stop, 0.0
        music_gain = fit(left, at, [music_at(k) for k in range(at, at + 4 * BLOCK)])[0] * MUSIC_VOLUME
    else:
        at = low + min((fit(w, k, track_ref[:BLOCK])[1], k) for w in (window, without_music)
                       for k in range(0, first + 2 - low))[1]
        span = range(at, min(len(left), at + 4 * BLOCK))
        (track_gain, music_gain), _ = fit_together(left[at:span.stop],
                                                   [[track_ref[k - at] for k in span], [music_at(k) for k in span]])
        music_gain *= MUSIC_VOLUME
    if abs(music_gain) > TOLERANCE:
        failures.append(f"the music goes on at {music_gain:.4f} when the prank video starts at {stop / RATE:.2f} s")
        return
    video = min(stop, at)

    # The output less the soundtrack at its first block's gain: what is left is the click, then the
    # music's return, or a sound the model lacks (the music still playing, say).
    def track_at(i):
        return track_ref[i - at] if at <= i < at + len(track_ref) else 0.0

    rest = [0.0] * video + [left[i] - track_gain * track_at(i) for i in range(video, len(left))]
    heard = next((i for i in range(video, len(rest)) if abs(rest[i]) > APART), None)
    if heard is None:
        failures.append("no click one-shot during the prank video, and no music after it")
        return
    click_at = best_onset(rest, heard - 64, heard + 2, click_ref)
    click_gain, residual = fit(rest, click_at, click_ref)
    if abs(click_gain - SOUND_VOLUME) > TOLERANCE or residual > TOLERANCE:
        failures.append(f"the click one-shot is heard at {click_gain:.4f} (residual {residual:.5f}) over the "
                        f"soundtrack, not at the effects volume {SOUND_VOLUME}")
    click_end = click_at + len(click_ref)
    for i in range(click_at, min(click_end, len(rest))):
        rest[i] -= click_gain * click_ref[i - click_at]
    # The first frame after the click that the soundtrack and the click do not explain: the video's
    # end (which stops the soundtrack unless it ended before), or the music's return.
    apart = next((i for i in range(click_end, len(rest)) if abs(rest[i]) > APART), None)
    if apart is None:
        failures.append("the music did not come back after the prank video")
        return
    track_end = min(apart, at + len(track_ref))
    sounding = next((i for i in range(track_end, len(left)) if left[i] != 0.0), None)
    back = best_onset(left, sounding - 64, sounding + 2, music_ref) if sounding is not None else None
    end = min(apart, back) if back is not None else apart
    print(f"music at 1.0 from {start / RATE:.2f} s, at {MUSIC_VOLUME} in {len(long_slid)} stretch(es) until "
          f"{stop / RATE:.2f} s; " + ("silence" if silent else "soundtrack") + f" from {at / RATE:.2f} s to "
          f"{track_end / RATE:.2f} s at {track_gain:.4f}; "
          f"click at {click_at / RATE:.2f} s, gain {click_gain:.4f}; output ends at {len(left) / RATE:.2f} s")

    # Over the whole stretch: the soundtrack, the click and the music as it would have gone on, fitted
    # together. The music must be absent and nothing else may be left.
    span = range(video, end)
    refs = [[track_at(i) for i in span],
            [click_ref[i - click_at] if click_at <= i < click_end else 0.0 for i in span],
            [music_ref[i - start] for i in span]]
    (track_fit, click_fit, music_fit), residual = fit_together(left[video:end], refs)
    if abs(music_fit) > TOLERANCE:
        failures.append(f"the music is heard at {music_fit:.4f} while the prank video plays")
    if not silent and abs(track_fit - track_volume) > TOLERANCE:
        failures.append(f"the prank video's soundtrack is heard at {track_fit:.4f}, not at its audio source's volume "
                        f"{track_volume}")
    if abs(click_fit - SOUND_VOLUME) > TOLERANCE:
        failures.append(f"over the whole prank video the click is heard at {click_fit:.4f}, not at {SOUND_VOLUME}")
    if residual > TOLERANCE:
        failures.append(f"sound other than the soundtrack and the click while the prank video played "
                        f"(residual {residual:.5f} of the output's energy)")
    if click_end > end:
        failures.append(f"the click at {click_at / RATE:.2f} s was cut off at {end / RATE:.2f} s")
    if silent:
        if end - video < 0.3 * RATE:
            failures.append(f"the silence during the prank video lasted only {(end - video) / RATE:.2f} s")
    elif track_end - at < len(track_ref) // 2:
        failures.append(f"the soundtrack stopped after {(track_end - at) / RATE:.2f} s of its "
                        f"{len(track_ref) / RATE:.2f} s")
    if back is None:
        failures.append("the music did not come back after the prank video")
        return
    if not silent:
        again = best_onset(left, sounding - 64, sounding + 2, track_ref)
        gain, residual = fit(left, again, track_ref[:BLOCK])
        if abs(gain - track_gain) < TOLERANCE and residual < TOLERANCE:
            failures.append(f"the soundtrack plays again at {again / RATE:.2f} s, after its end")
    if any(left[max(track_end, click_end):back]):
        failures.append(f"sound other than the click between the soundtrack's end and the music's return at "
                        f"{back / RATE:.2f} s")
    returned = [fit(left, f, music_ref[f - back:f - back + BLOCK]) for f in range(back, len(left) - BLOCK, BLOCK)]
    heard = runs([abs(g - MUSIC_VOLUME) < TOLERANCE and r < TOLERANCE for g, r in returned])
    print(f"music back at {back / RATE:.2f} s")
    if not heard or heard[0][0] != 0 or heard[0][1] < 10:
        failures.append(f"the music after the video is not the music from its start at {MUSIC_VOLUME} (runs {heard})")


def main():
    game, silent = sys.argv[1], "--silent-soundtracks" in sys.argv[2:]
    missing = missing_tool("Xvfb") or (None if silent else missing_tool("ffmpeg"))
    if missing:
        return skipped(missing, "the sound test")
    clip, volume = cutscene_sound()
    soundtrack = (*read_soundtrack(clip, silent), volume, silent)
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        scenario, raw_file = os.path.join(tmp, "sound.scn"), os.path.join(tmp, "sound.raw")
        with open(scenario, "w") as f:
            f.write(SCENARIO)
        with private_display() as display:
            ran = run_game(game, display, ["--scenario", scenario], audio_file=raw_file)
        if not ran:
            print("FAIL: the game did not run the sound scenario in a window")
            return 1
        if not os.path.exists(raw_file):
            print("FAIL: SDL's disk audio driver wrote nothing (was the audio device opened?)")
            return 1
        check(raw_file, soundtrack, failures)
    return report(failures, f"ok: the music at volume 1 and at the slider's volume; during the prank video no music, "
                            f"{'silence' if silent else 'the soundtrack of ' + clip + ' at ' + str(volume)} and the "
                            "click at the effects volume; the music back after it")


if __name__ == "__main__":
    sys.exit(main())
