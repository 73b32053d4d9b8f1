#!/usr/bin/env bash
# Plays scenarios with the host's game and with the 64-bit Arm cross build's game (under qemu-aarch64),
# each into a save folder of its own, and fails unless both end alike: the same exit status, the same
# timeline, and the same store files (prefs.json, analytics.jsonl and whatever else the save folder
# holds) byte for byte.
# Usage: tools/compare_arm.sh HOST_GAME ARM_GAME [SCENARIO...]  (default: every tests/scenarios/*.scn
# and the demo)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  echo "usage: tools/compare_arm.sh HOST_GAME ARM_GAME [SCENARIO...]" >&2
  exit 2
fi
host=$(realpath "$1")
arm=$(realpath "$2")
shift 2
scenarios=("$@")
[ ${#scenarios[@]} -eq 0 ] && scenarios=(tests/scenarios/*.scn data/demo.scn)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Both start the wall clock at one moment: the store keeps moments of it (the menu's chest).
clock="2026-03-14 09:26:53"
# The Arm build reads the clips' lengths from their sidecars and says so once; that line is the one
# difference its timeline may show.
sidecar_note="reads no video containers"

play() {  # SIDE SCENARIO: runs one side, its timeline in NAME.out and its exit status in NAME.status
  local side=$1 scn=$2 name
  name=$(basename "$scn" .scn)
  local dir="$work/$side/$name"
  mkdir -p "$dir/save"
  local cmd=("$host")
  [ "$side" = arm ] && cmd=(qemu-aarch64-static -L /usr/aarch64-linux-gnu "$arm")
  set +e
  "${cmd[@]}" --headless --scenario "$scn" --save-dir "$dir/save" --clock "$clock" 2>&1 | grep -v "$sidecar_note" > "$dir/out"
  echo "${PIPESTATUS[0]}" > "$dir/status"
  set -e
}

pids=()
for scn in "${scenarios[@]}"; do
  play host "$scn" & pids+=($!)
  play arm "$scn" & pids+=($!)
  # At most a few runs at a time on a shared machine.
  if [ ${#pids[@]} -ge 8 ]; then wait "${pids[@]}"; pids=(); fi
done
wait "${pids[@]}"

failed=0
for scn in "${scenarios[@]}"; do
  name=$(basename "$scn" .scn)
  h="$work/host/$name" a="$work/arm/$name"
  problems=()
  cmp -s "$h/status" "$a/status" || problems+=("exit status $(cat "$h/status") on the host, $(cat "$a/status") on Arm")
  if ! diff "$h/out" "$a/out" > "$work/diff"; then
    problems+=("timelines differ: $(head -4 "$work/diff" | tr '\n' ' ')")
  fi
  if ! diff -rq "$h/save" "$a/save" > "$work/diff"; then
    problems+=("store files differ: $(tr '\n' ' ' < "$work/diff")")
  fi
  for f in prefs.json analytics.jsonl; do
    [ -f "$h/save/$f" ] || problems+=("the host wrote no $f")
  done
  if [ ${#problems[@]} -eq 0 ]; then
    echo "same on Arm: $name (exit $(cat "$h/status"), $(ls "$h/save" | tr '\n' ' '))"
  else
    failed=$((failed + 1))
    for p in "${problems[@]}"; do echo "DIFFERS on Arm: $name: $p"; done
  fi
done
echo "$(( ${#scenarios[@]} - failed )) passed, $failed failed"
[ "$failed" -eq 0 ]
