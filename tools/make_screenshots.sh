#!/usr/bin/env bash
# Makes the README's screenshots (docs/screenshots/*.png) from the real game in a window, driven by
# tools/screenshots.scn: under a private Xvfb with Mesa's software renderer when Xvfb is installed, else
# on the current display. Run it after changing what those scenes show.
#
#   tools/make_screenshots.sh [GAME_EXECUTABLE]   (default: builds build/release/game)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-}
if [ -z "$game" ]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DGAME_BENCH=OFF > /dev/null
  cmake --build build/release -j"$(nproc)" --target game_exe
  game=build/release/game
fi
shots=docs/screenshots
mkdir -p "$shots"
scenario=$(mktemp --suffix=.scn)
trap 'rm -f "$scenario"' EXIT
sed "s|SHOTS|$PWD/$shots|g" tools/screenshots.scn > "$scenario"
if command -v Xvfb > /dev/null; then
  export LIBGL_ALWAYS_SOFTWARE=1
  xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "$game" --quiet --scenario "$scenario"
else
  "$game" --quiet --scenario "$scenario"
fi
ls -l "$shots"
