#!/usr/bin/env bash
# Measures the headless hand-off MainMenu -> Loading -> Gameplay: simulated seconds per wall second and peak memory.
#
# Usage: bench/run_handoff.sh [GAME_BINARY] [SECONDS]
#   GAME_BINARY  the headless runner (default: build-bench/game, else build/release/game)
#   SECONDS      simulated time to run in Gameplay after the hand-off (default: 36000, ten hours, so
#                the wall time is long enough to measure well)
# Targets: at least 1,000 simulated seconds per wall second, peak resident memory under 40 MB.
#
# MainMenu carries no sender yet, so the run uses a copy of data/ whose MainMenu holds one more object:
# a loading bar (the game's own Loading component) that the scenario asks to load "Loading", after
# writing the hand-off target "Gameplay" to the store, as a menu's sender does.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-}"
seconds="${2:-36000}"
if [ -z "$game" ]; then
  for candidate in "$root/build-bench/game" "$root/build/release/game"; do
    if [ -x "$candidate" ]; then game="$candidate"; break; fi
  done
fi
if [ -z "$game" ] || [ ! -x "$game" ]; then
  echo "run_handoff: no headless runner found; build the game_exe target or pass its path" >&2
  exit 2
fi
if [ ! -x /usr/bin/time ]; then
  echo "run_handoff: installing the time package" >&2
  if [ "$(id -u)" -eq 0 ]; then apt-get install -y time >/dev/null; else sudo apt-get install -y time >/dev/null; fi
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$root/data" "$work/data"
# The scene's one key is "objects", so its text ends with the close of that list: the sender goes there.
sender='{"name": "Sender", "components": [{"type": "Loading", "loadingBar": "/Sender/Fill", "LoadingCounter": "/Sender/Counter"}], "children": [{"name": "Fill", "components": [{"type": "Image", "fillAmount": 0}]}, {"name": "Counter", "components": [{"type": "Text", "text": "0 %"}]}]}'
menu="$work/data/scenes/MainMenu.json"
sed -z -i "s|\][[:space:]]*}[[:space:]]*\$|, $sender]}\n|" "$menu"
grep -q '"Sender"' "$menu" || { echo "run_handoff: could not add the sender to $menu" >&2; exit 1; }

cat > "$work/handoff-long.scn" <<SCN
# MainMenu hands off through Loading to Gameplay, which then runs for ${seconds} simulated seconds.
launch MainMenu
expect scene MainMenu
set-pref string LoadScene "Gameplay"
call Loading.LoadLevel "Loading" 0.0
until scene Loading within 10
until scene Gameplay within 10
expect timescale 1
run ${seconds}
expect scene Gameplay
SCN

report="$work/time.txt"
start_ns="$(date +%s%N)"
if ! /usr/bin/time -v -o "$report" "$game" --headless --data "$work/data" --scenario "$work/handoff-long.scn" \
    > "$work/out.txt" 2>&1; then
  cat "$work/out.txt" >&2
  echo "run_handoff: the scenario failed" >&2
  exit 1
fi
end_ns="$(date +%s%N)"
tail -n 1 "$work/out.txt"

# The wall time of the whole run, start-up included; /usr/bin/time only resolves 10 ms.
wall="$(awk -v a="$start_ns" -v b="$end_ns" 'BEGIN { printf "%.6f", (b - a) / 1e9 }')"
rss_kb="$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$report")"
awk -v sim="$seconds" -v wall="$wall" -v kb="$rss_kb" 'BEGIN {
  rate = sim / wall
  mb = kb / 1024
  printf "simulated %d s in %.3f s wall: %.0f simulated seconds per wall second (target >= 1000) %s\n", sim, wall, rate, (rate >= 1000 ? "ok" : "MISSED")
  printf "peak resident memory: %.1f MB (target < 40 MB) %s\n", mb, (mb < 40 ? "ok" : "MISSED")
}'
