#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan and UBSan) in build/fuzz and runs each for a bounded
# time, failing on any finding. Usage: tools/fuzz.sh [SECONDS per target, default 30] [TARGET...]
# Inputs that found a fault are kept under fuzz/regressions/<target>/ and run first every time; new
# findings are written to build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_scene fuzz_prefs fuzz_scenario fuzz_ads)

cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ > /dev/null
cmake --build build/fuzz -j"$(nproc)" --target "${targets[@]}"

seeds_of() {
  case "$1" in
    fuzz_scene) echo data/scenes data/templates ;;
    fuzz_prefs) echo fuzz/seeds/prefs ;;
    fuzz_scenario) echo tests/scenarios data/demo.scn ;;
    fuzz_ads) echo data/ads.json ;;
  esac
}

# Without a bound, inputs grow as long as the largest seed or kept regression input, and most of the
# run goes on parsing them: the scene target's stop at 150 kB, which every scene and template file
# of the game but the level scene fits; the store's at 4 kB, past its seeds (its deep-nesting
# regression input is 200 kB).
options_of() {
  case "$1" in
    fuzz_scene) echo -max_len=150000 ;;
    fuzz_prefs) echo -max_len=4096 ;;
  esac
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p build/fuzz/findings
status=0
for target in "${targets[@]}"; do
  echo "== fuzzing $target for ${seconds}s"
  corpus="build/fuzz/corpus/$target"
  regressions="fuzz/regressions/$target"
  mkdir -p "$corpus"
  # Single files (the demo scenario, the ads table) go into the working corpus; folders are read as they are.
  dirs=()
  for seed in $(seeds_of "$target"); do
    if [ -d "$seed" ]; then dirs+=("$seed"); else cp "$seed" "$corpus/"; fi
  done
  # Kept regression inputs seed the run too, once there are any.
  [ -d "$regressions" ] && dirs+=("$regressions")
  # Every kept regression input must pass before new inputs are tried.
  if compgen -G "$regressions/*" > /dev/null; then
    "build/fuzz/fuzz/$target" -runs=0 "$regressions"/* > "build/fuzz/$target.regressions.log" 2>&1 ||
      { echo "$target: a kept regression input fails again (build/fuzz/$target.regressions.log)"; status=1; continue; }
  fi
  # A target with no kept regression inputs has no folder for them.
  [ -d "$regressions" ] && dirs+=("$regressions")
  # shellcheck disable=SC2046  # the options are words
  if ! "build/fuzz/fuzz/$target" $(options_of "$target") -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/findings/$target-" "$corpus" "${dirs[@]}" \
      > "build/fuzz/$target.log" 2>&1; then
    echo "$target: a finding; see build/fuzz/$target.log and build/fuzz/findings/"
    tail -n 40 "build/fuzz/$target.log"
    status=1
  else
    grep -E "^stat::number_of_executed_units|^Done" "build/fuzz/$target.log" || true
  fi
done
exit $status
