#!/usr/bin/env python3
"""Writes the prank-call videos (data/video/*.mp4) with Debian's ffmpeg.

Each clip is a small, dark picture made by one of ffmpeg's own sources (no outside footage), a few
seconds long: the main menu hides its canvas while one plays and gives it a time limit longer than
the clip, so the clip's end is what brings the menu back. The output repeats byte for byte for the
same ffmpeg, so the committed clips change only when this file does. Beside each clip it writes its
sidecar (the clip's name with ".json" added): the length, picture size and frame rate as the game reads
them from the container, for a build that reads no containers (the Arm cross build). Run it from anywhere:
python3 tools/make_videos.py  (or with --sidecars: only the sidecars, from the clips as they are)
"""

import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VIDEO = os.path.join(ROOT, "data", "video")

# name, seconds, the picture's source (a lavfi graph of 160x90 at 12 frames a second)
CLIPS = [
    ("prank_call_1.mp4", 6, "life=s=160x90:r=12:seed=11:ratio=0.12:mold=8:life_color=#b01010:death_color=#100000"),
    ("prank_call_2.mp4", 7, "cellauto=s=160x90:r=12:seed=23:rule=110"),
    ("prank_call_3.mp4", 8, "mandelbrot=s=160x90:r=12:maxiter=64:start_scale=2:end_scale=0.05"),
]


def main():
    ffmpeg = shutil.which("ffmpeg")
    if not ffmpeg:
        sys.exit("make_videos.py: ffmpeg is not installed (tools/setup.sh installs it)")
    os.makedirs(VIDEO, exist_ok=True)
    for name, seconds, source in CLIPS:
        out = os.path.join(VIDEO, name)
        cmd = [ffmpeg, "-loglevel", "error", "-y", "-f", "lavfi", "-i", source, "-t", str(seconds),
               "-vf", "format=yuv420p", "-c:v", "mpeg4", "-q:v", "12", "-g", "24", "-bitexact",
               "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:v", "+bitexact", out]
        subprocess.run(cmd, check=True)
        print("wrote", os.path.relpath(out, ROOT), os.path.getsize(out), "bytes")
        write_sidecar(out)


def ratio(text):
    num, den = (int(part) for part in text.split("/"))
    return num / den if den else 0.0


def write_sidecar(clip):
    """Writes what the game's container reader finds in `clip`: the video stream's length (its duration
    in its time base, computed as the reader computes it, so the numbers are the same doubles), its
    picture size and its average frame rate."""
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
    with open(clip + ".json", "w", encoding="utf-8") as out:
        json.dump(info, out)
        out.write("\n")
    print("wrote", os.path.relpath(clip + ".json", ROOT))


if __name__ == "__main__":
    if sys.argv[1:] == ["--sidecars"]:
        for name, _, _ in CLIPS:
            write_sidecar(os.path.join(VIDEO, name))
    else:
        main()
