#!/usr/bin/env python3
"""Writes the prank-call videos (data/video/*.mp4) with Debian's ffmpeg.

Each clip is a small, dark picture made by one of ffmpeg's own sources (no outside footage), a few
seconds long: the main menu hides its canvas while one plays and gives it a time limit longer than
the clip, so the clip's end is what brings the menu back. Along the picture's bottom a strip counts the
frames: STRIP_CELLS cells, cell k red when bit k of the frame's number is set and black otherwise, so
a reader can tell from the pixels which frame it shows. The soundtrack is a generated voice: a buzz
at the caller's pitch with two overtones, in syllables and pauses, mono AAC at a low rate to keep the
files small. The output repeats byte for byte for the same ffmpeg, so the committed clips change only
when this file does. Beside each clip it writes its sidecar (the clip's name with ".json" added): the
length, picture size, frame rate and the soundtrack's sample rate and channels as the game reads them
from the container, for a build that reads no containers (the Arm cross build). Run it from anywhere:
python3 tools/make_videos.py  (or with --sidecars: only the sidecars, from the clips as they are)
"""

import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VIDEO = os.path.join(ROOT, "data", "video")

# name, seconds, the picture's source (a lavfi graph of 160x90 at 12 frames a second), the voice's pitch
CLIPS = [
    ("prank_call_1.mp4", 6, "life=s=160x90:r=12:seed=11:ratio=0.12:mold=8:life_color=#b01010:death_color=#100000", 140),
    ("prank_call_2.mp4", 7, "cellauto=s=160x90:r=12:seed=23:rule=110", 190),
    ("prank_call_3.mp4", 8, "mandelbrot=s=160x90:r=12:maxiter=64:start_scale=2:end_scale=0.05", 110),
]
# The frame-counting strip: the picture's bottom STRIP_HEIGHT rows (one macroblock row of their own,
# so the picture above does not bleed into it), STRIP_CELLS cells of STRIP_CELL pixels.
STRIP_TOP, STRIP_HEIGHT, STRIP_CELL, STRIP_CELLS = 80, 10, 20, 8
VOICE_RATE = 16000


def strip_filter():
    boxes = [f"drawbox=x=0:y={STRIP_TOP}:w=160:h={STRIP_HEIGHT}:color=black:t=fill"]
    for k in range(STRIP_CELLS):
        boxes.append(f"drawbox=x={STRIP_CELL * k}:y={STRIP_TOP}:w={STRIP_CELL}:h={STRIP_HEIGHT}:color=red:t=fill"
                     f":enable='mod(floor(n/{1 << k}),2)'")
    return ",".join(boxes)


def voice_source(pitch):
    """A voice-like tone: the pitch and two overtones, shaped into syllables (2.5 a second) that pause
    for a while every few seconds."""
    buzz = f"(sin(2*PI*{pitch}*t)+0.5*sin(4*PI*{pitch}*t)+0.25*sin(6*PI*{pitch}*t))"
    return f"aevalsrc=exprs='0.3*{buzz}*pow(sin(PI*2.5*t),2)*gt(sin(2*PI*0.35*t+1),-0.5)':s={VOICE_RATE}:c=mono"


def main():
    ffmpeg = shutil.which("ffmpeg")
    if not ffmpeg:
        sys.exit("make_videos.py: ffmpeg is not installed (tools/setup.sh installs it)")
    os.makedirs(VIDEO, exist_ok=True)
    for name, seconds, source, pitch in CLIPS:
        out = os.path.join(VIDEO, name)
        cmd = [ffmpeg, "-loglevel", "error", "-y", "-f", "lavfi", "-i", source, "-f", "lavfi", "-i", voice_source(pitch),
               "-t", str(seconds), "-vf", strip_filter() + ",format=yuv420p", "-c:v", "mpeg4", "-q:v", "12", "-g", "24",
               "-c:a", "aac", "-b:a", "24k", "-ac", "1", "-bitexact", "-map_metadata", "-1", "-fflags", "+bitexact",
               "-flags:v", "+bitexact", "-flags:a", "+bitexact", "-movflags", "+faststart", out]
        subprocess.run(cmd, check=True)
        print("wrote", os.path.relpath(out, ROOT), os.path.getsize(out), "bytes")
        write_sidecar(out)


def ratio(text):
    num, den = (int(part) for part in text.split("/"))
    return num / den if den else 0.0


def write_sidecar(clip):
    """Writes what the game's container reader finds in `clip`: the video stream's length (its duration
    in its time base, computed as the reader computes it, so the numbers are the same doubles), its
    picture size and its average frame rate, and the soundtrack's sample rate and channels (a build
    that reads no containers plays silence of the clip's length in their place)."""
    ffprobe = shutil.which("ffprobe")
    if not ffprobe:
        sys.exit("make_videos.py: ffprobe is not installed (tools/setup.sh installs ffmpeg)")
    probe = subprocess.run([ffprobe, "-v", "error", "-select_streams", "v:0", "-show_entries",
                            "stream=duration_ts,time_base,avg_frame_rate,width,height", "-of", "json", clip],
                           check=True, capture_output=True, text=True)
    stream = json.loads(probe.stdout)["streams"][0]
    info = {"length": int(stream["duration_ts"]) * ratio(stream["time_base"]),
            "width": stream["width"], "height": stream["height"],
            "frameRate": ratio(stream["avg_frame_rate"])}
    probe = subprocess.run([ffprobe, "-v", "error", "-select_streams", "a:0", "-show_entries",
                            "stream=sample_rate,channels", "-of", "json", clip],
                           check=True, capture_output=True, text=True)
    sound = json.loads(probe.stdout).get("streams", [])
    if sound:
        info["audio"] = {"sampleRate": int(sound[0]["sample_rate"]), "channels": sound[0]["channels"]}
    with open(clip + ".json", "w", encoding="utf-8") as out:
        json.dump(info, out)
        out.write("\n")
    print("wrote", os.path.relpath(clip + ".json", ROOT))


if __name__ == "__main__":
    if sys.argv[1:] == ["--sidecars"]:
        for name, *_ in CLIPS:
            write_sidecar(os.path.join(VIDEO, name))
    else:
        main()
