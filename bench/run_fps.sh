#!/usr/bin/env bash
# Frames per second in the window at 1280x720 on Mesa's software renderer without vsync, under a
# private Xvfb server: the bare clear-and-swap loop, the main menu, level 0 and the fixed bench scene.
#
# Usage: bench/run_fps.sh [BENCH_BINARY] [ARGS...]
#   BENCH_BINARY  the WindowFpsBench executable (default: build/test/bench/WindowFpsBench, else
#                 build/dev/bench/WindowFpsBench)
#   ARGS          passed on (--frames N --warmup N --rounds N --data PATH)
# Prints the bench's numbers with its targets (at least 60 fps in the level, at least half the bare
# loop's rate in the menu) and exits 0 whatever they are; it fails only when the bench cannot run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="${1:-}"
[ $# -gt 0 ] && shift
if [ -z "$bench" ]; then
  for candidate in "$root/build/test/bench/WindowFpsBench" "$root/build/dev/bench/WindowFpsBench"; do
    if [ -x "$candidate" ]; then bench="$candidate"; break; fi
  done
fi
if [ -z "$bench" ] || [ ! -x "$bench" ]; then
  echo "run_fps: no WindowFpsBench found; build it (GAME_BENCH and the window on) or pass its path" >&2
  exit 2
fi
if ! command -v Xvfb > /dev/null; then
  echo "run_fps: Xvfb is not installed (tools/setup.sh installs it)" >&2
  exit 2
fi

# Xvfb writes the display number it took to the descriptor it is given.
number_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3> "$number_file" > /dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2> /dev/null || true; wait "$xvfb" 2> /dev/null || true; rm -f "$number_file"' EXIT
for _ in $(seq 100); do
  [ -s "$number_file" ] && break
  kill -0 "$xvfb" 2> /dev/null || { echo "run_fps: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$number_file" ] || { echo "run_fps: Xvfb gave no display number" >&2; exit 1; }

# Mesa's software renderer; the bench turns vsync off itself. The sound goes to SDL's dummy device
# (mixed, never heard), as a machine without a sound card has no other.
env -u WAYLAND_DISPLAY DISPLAY=":$(head -n 1 "$number_file")" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy "$bench" "$@"
