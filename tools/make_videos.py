#!/usr/bin/env python3
"""Writes the prank-call videos (data/video/*.mp4) with Debian's ffmpeg.

Each clip is a horror video call drawn by ffmpeg's own filters (no outside footage), a few seconds
long: a pale face under a hood in the dark, the caller's name and the call's time above it. The main
menu hides its canvas while one plays and gives it a time limit longer than the clip, so the clip's end
is what brings the menu back. Along the picture's top a strip counts the frames: STRIP_CELLS cells, cell
k red when bit k of the frame's number is set and black otherwise, so a reader can tell from the pixels
which frame it shows. The soundtrack is a generated voice: a buzz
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

# The picture: 640 x 360 at 12 frames a second, a video call from someone who should not be calling.
WIDTH, HEIGHT, RATE = 640, 360, 12

# name, seconds, the caller's name, the face's tint (r, g, b), its sway, the grain's seed, the voice's pitch
CLIPS = [
    ("prank_call_1.mp4", 6, "Unknown caller", (0.72, 0.74, 0.66), 1.0, 11, 140),
    ("prank_call_2.mp4", 7, "Hidden number", (0.78, 0.64, 0.62), 1.6, 23, 190),
    ("prank_call_3.mp4", 8, "Grandpa", (0.62, 0.68, 0.72), 0.6, 37, 110),
]
# The frame-counting strip: the picture's top STRIP_HEIGHT rows (one macroblock row of their own,
# so the picture below does not bleed into it), STRIP_CELLS cells of STRIP_CELL pixels from the left,
# each three macroblocks wide. It lies at the top because the game's banner covers the bottom eighth
# of the screen, over the bottom of a clip that fills it.
STRIP_TOP, STRIP_HEIGHT, STRIP_CELL, STRIP_CELLS = 0, 16, 48, 8
VOICE_RATE = 16000
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def strip_filter():
    boxes = [f"drawbox=x=0:y={STRIP_TOP}:w={WIDTH}:h={STRIP_HEIGHT}:color=black:t=fill"]
    for k in range(STRIP_CELLS):
        boxes.append(f"drawbox=x={STRIP_CELL * k}:y={STRIP_TOP}:w={STRIP_CELL}:h={STRIP_HEIGHT}:color=red:t=fill"
                     f":enable='mod(floor(n/{1 << k}),2)'")
    return ",".join(boxes)


def face_source(tint, sway):
    """The caller: a pale face swaying in the dark under a hood, with hollow eyes, a mouth that works as
    the voice speaks and a light that flickers, drawn pixel by pixel by ffmpeg's geq filter."""
    # The face sits above the menu's hang-up button, which lies over the clip's rows 265 to 295.
    cx = f"(W/2+{24 * sway}*sin(T*1.3))"
    cy = f"(H*0.47+{8 * sway}*sin(T*0.7))"
    face = f"(pow((X-{cx})/88,2)+pow((Y-{cy})/116,2))"
    eye = ("(min(pow((X-{cx}+35)/20,2)+pow((Y-{cy}+24)/12,2),pow((X-{cx}-35)/20,2)+pow((Y-{cy}+24)/12,2)))"
           .format(cx=cx, cy=cy))
    glint = ("(min(pow((X-{cx}+33)/3.5,2)+pow((Y-{cy}+22)/3.5,2),pow((X-{cx}-37)/3.5,2)+pow((Y-{cy}+22)/3.5,2)))"
             .format(cx=cx, cy=cy))
    mouth = f"(pow((X-{cx})/28,2)+pow((Y-{cy}-58)/(8+10*abs(sin(T*PI*2.5))),2))"
    hood = f"(pow((X-{cx})/128,2)+pow((Y-{cy}+8)/165,2))"
    flicker = "(0.8+0.2*sin(T*23)*sin(T*7))"
    # Light on the face falls off from its middle; eyes and mouth are holes, the hood a dark rim.
    light = f"if(lt({face},1),(1-0.7*{face})*{flicker}*if(lt({eye},1),0.03,1)*if(lt({mouth},1),0.02,1),0)"
    rim = f"if(lt({hood},1)*gte({face},1),0.07,0.02)"

    def channel(level, extra=""):
        return f"'255*min(1,{level:.3f}*{light}+{rim}{extra})'"

    red_eye = f"+if(lt({glint},1),0.9,0)"
    return (f"geq=r={channel(tint[0], red_eye)}:g={channel(tint[1])}:b={channel(tint[2])}")


def call_look(caller, seed):
    """What makes it a video call: the caller's name and the call's running time at the top, grain and
    a dark rim."""
    text = f"drawtext=fontfile={FONT}:fontcolor=white:fontsize=30:x=(w-text_w)/2:y=32:text='{caller}'"
    clock = (f"drawtext=fontfile={FONT}:fontcolor=0xd04040:fontsize=20:x=(w-text_w)/2:y=70"
             ":text='%{pts\\:gmtime\\:0\\:%M\\\\\\:%S}'")
    return ",".join([f"noise=alls=14:allf=t+u:all_seed={seed}", "vignette=PI/4", text, clock])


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
    for name, seconds, caller, tint, sway, seed, pitch in CLIPS:
        out = os.path.join(VIDEO, name)
        source = f"color=c=black:s={WIDTH}x{HEIGHT}:r={RATE},format=rgb24"
        picture = ",".join([face_source(tint, sway), call_look(caller, seed), strip_filter(), "format=yuv420p"])
        cmd = [ffmpeg, "-loglevel", "error", "-y", "-f", "lavfi", "-i", source, "-f", "lavfi", "-i", voice_source(pitch),
               "-t", str(seconds), "-vf", picture, "-c:v", "mpeg4", "-q:v", "6", "-g", "24",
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
