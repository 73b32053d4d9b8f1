#!/usr/bin/env python3
"""Makes one contact sheet of the screens a folder of PNG frames holds: each frame scaled to a tile,
its file name under it, the tiles in rows in the files' name order. ffmpeg does the drawing.

Usage: tools/make_sheet.py FOLDER OUTPUT.png [COLUMNS] (default 4 columns)
"""

import glob
import math
import os
import shutil
import subprocess
import sys

TILE_W, TILE_H, LABEL_H = 480, 270, 34
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def main(argv):
    if len(argv) not in (3, 4):
        sys.exit(__doc__.strip())
    folder, output = argv[1], argv[2]
    columns = int(argv[3]) if len(argv) == 4 else 4
    frames = sorted(glob.glob(os.path.join(folder, "*.png")))
    if not frames:
        sys.exit("make_sheet.py: no PNG files in %s" % folder)
    ffmpeg = shutil.which("ffmpeg")
    if not ffmpeg:
        sys.exit("make_sheet.py: ffmpeg is not installed (tools/setup.sh installs it)")
    rows = math.ceil(len(frames) / columns)
    # Each frame to a labelled tile, the tiles one after another into the tile filter.
    inputs, chains = [], []
    for k, frame in enumerate(frames):
        inputs += ["-i", frame]
        name = os.path.splitext(os.path.basename(frame))[0].replace("\\", "").replace("'", "").replace(":", " ")
        chains.append(
            "[%d:v]scale=%d:%d:force_original_aspect_ratio=decrease,pad=%d:%d:(ow-iw)/2:0:color=0x202020,"
            "drawtext=fontfile=%s:text='%s':x=8:y=%d:fontsize=20:fontcolor=white,"
            "pad=iw+8:ih+8:4:4:color=0x101010,format=rgb24,setsar=1[t%d]"
            % (k, TILE_W, TILE_H, TILE_W, TILE_H + LABEL_H, FONT, name, TILE_H + 6, k))
    graph = ";".join(chains) + ";" + "".join("[t%d]" % k for k in range(len(frames))) + (
        "concat=n=%d:v=1:a=0,tile=%dx%d:color=0x101010" % (len(frames), columns, rows))
    subprocess.run([ffmpeg, "-loglevel", "error", "-y"] + inputs + ["-filter_complex", graph, "-frames:v", "1",
                                                                   "-update", "1", output], check=True)
    print("wrote", output, "(%d screens)" % len(frames))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
