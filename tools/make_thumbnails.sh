#!/usr/bin/env bash
# Makes the level list's thumbnails (data/images/level0.png ...) from the real game in a window: each
# level is started, its offer of invincibility turned down, and 2 s later the frame is saved, its
# picture above the banner row cropped to 16:9 and scaled down to 256 x 144 by ffmpeg. Run under a
# private Xvfb with Mesa's software renderer, so the same build and Mesa give the same pictures. Run it
# again after changing what the levels look like; the menu names the files, so it needs no new run.
#
#   tools/make_thumbnails.sh [GAME_EXECUTABLE]   (default: builds build/release/game)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-}
if [ -z "$game" ]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DGAME_BENCH=OFF > /dev/null
  cmake --build build/release -j"$(nproc)" --target game_exe
  game=build/release/game
fi
command -v ffmpeg > /dev/null || { echo "make_thumbnails.sh: ffmpeg is not installed (tools/setup.sh installs it)" >&2; exit 1; }
command -v xvfb-run > /dev/null || { echo "make_thumbnails.sh: xvfb-run is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The levels are the level scene's Level0, Level1, ... objects.
count=$(python3 -c 'import json,sys; print(sum(1 for o in json.load(open(sys.argv[1]))["objects"] if o["name"].startswith("Level")))' \
  data/scenes/Gameplay.json)
{
  echo "# Written by tools/make_thumbnails.sh: every level's view 2 s after it starts."
  echo "ads first banner nofill"
  echo "ads second banner nofill"
  echo "set-pref int isConsentYes 1"
  echo "set-pref int PlayerAge 20"
  echo "set-pref int StoryCutscene 1"
  echo "launch"
  echo "until scene MainMenu within 10"
  for ((i = 0; i < count; i++)); do
    echo "set-pref int CurrentLevel $i"
    echo "load Gameplay"
    echo "frames 2"
    # Every level after the first opens on the offer of invincibility, which holds the level still.
    if ((i > 0)); then echo "click Gameplay:/UI/InvinciblePanel/NoThanksButton"; fi
    echo "run 2"
    echo "screenshot $work/level$i.png"
  done
} > "$work/thumbnails.scn"
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "$game" --quiet --scenario "$work/thumbnails.scn"
for ((i = 0; i < count; i++)); do
  # The frame's upper 16:9 part, clear of the level's bottom row of controls and labels.
  ffmpeg -loglevel error -y -i "$work/level$i.png" -vf "crop=iw*0.8:ih*0.8:iw*0.1:0,scale=256:144:flags=area,format=rgb24" \
    -flags +bitexact -fflags +bitexact "data/images/level$i.png"
  echo "data/images/level$i.png"
done
