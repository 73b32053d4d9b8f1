#!/usr/bin/env bash
# Makes the README's screenshots (docs/screenshots/*.png) from the real game in a window, driven by
# tools/screenshots.scn, and a sheet of every screen of the game (build/screens/*.png, one picture a
# screen, and build/screens.png, all of them on one contact sheet), driven by tools/screens.scn:
# under a private Xvfb with Mesa's software renderer when Xvfb is installed, else on the current
# display. Run it after changing what those scenes show.
#
#   tools/make_screenshots.sh [--sheet] [GAME_EXECUTABLE]   (default: builds build/release/game)
#       --sheet: only the sheet of every screen, leaving docs/screenshots as they are
set -euo pipefail
cd "$(dirname "$0")/.."
readme=1
if [ "${1:-}" = "--sheet" ]; then
  readme=0
  shift
fi
game=${1:-}
if [ -z "$game" ]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DGAME_BENCH=OFF > /dev/null
  cmake --build build/release -j"$(nproc)" --target game_exe
  game=build/release/game
fi
scenario=$(mktemp --suffix=.scn)
trap 'rm -f "$scenario"' EXIT

# Runs the scenario $1 with SHOTS replaced by the folder $2.
play() {
  sed "s|SHOTS|$2|g" "$1" > "$scenario"
  if command -v Xvfb > /dev/null; then
    LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "$game" --quiet --scenario "$scenario"
  else
    "$game" --quiet --scenario "$scenario"
  fi
}

if [ "$readme" = 1 ]; then
  shots=docs/screenshots
  mkdir -p "$shots"
  play tools/screenshots.scn "$PWD/$shots"
  ls -l "$shots"
fi
screens=build/screens
rm -rf "$screens"
mkdir -p "$screens"
play tools/screens.scn "$PWD/$screens"
python3 tools/make_sheet.py "$screens" build/screens.png
