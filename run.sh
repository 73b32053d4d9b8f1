#!/usr/bin/env bash
# Builds the game and runs it: headless (the demo scenario, printing the log) when there is no display.
# Extra arguments go to the game, e.g. ./run.sh --scenario tests/scenarios/handoff.scn
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DGAME_BENCH=OFF > /dev/null
cmake --build build/release -j"$(nproc)" --target game_exe
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  set -- --headless "$@"
fi
exec build/release/game "$@"
