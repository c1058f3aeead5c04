#!/usr/bin/env bash
# The test command: installs what is missing, checks the layer order and the formatting, builds
# Release and the ASan+UBSan configuration, runs every test of both with ctest (and the Release
# test binary in one process, shuffled), builds the web player and runs its browser test, and ends
# with ctest's summary.
set -euo pipefail
KESTRUNE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$KESTRUNE_ROOT/scripts/deps.sh"

kestrune_install_packages

# No display and no sound card is the normal case for tests.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

echo "== Layers"
bash "$KESTRUNE_ROOT/scripts/layers.sh"
echo "== Format"
bash "$KESTRUNE_ROOT/scripts/format.sh" --check
echo "== Release build"
kestrune_build "$KESTRUNE_ROOT/build/release" Release
echo "== ASan+UBSan build"
kestrune_build "$KESTRUNE_ROOT/build/asan" Debug -DKESTRUNE_SANITIZE=ON

echo "== Release tests"
ctest --test-dir "$KESTRUNE_ROOT/build/release" -j "$(kestrune_jobs)" --output-on-failure
echo "== Release tests in one process, in file order and shuffled (no test may lean on another's leftovers)"
for seed in none 1 2 3; do
  args=()
  [ "$seed" = none ] || args=(--gtest_shuffle "--gtest_random_seed=$seed")
  log="$KESTRUNE_ROOT/build/release/one-process-$seed.log"
  if ! "$KESTRUNE_ROOT/build/release/tests/kestrune-tests" "${args[@]}" >"$log" 2>&1; then
    grep -E '^\[  FAILED  \]|Failure|error' "$log" | head -n 40 >&2
    echo "one-process run failed (${args[*]:-file order}); full log: $log" >&2
    exit 1
  fi
  echo "  ${args[*]:-file order}: $(grep -E '^\[  PASSED  \]' "$log")"
done
echo "== Web build and browser test"
# The player built for the browser (libraries cached in build/web-deps after the first run), then
# headless Chromium plays level 1 with the bot, checks a screenshot and a reload (tests/web).
web_log="$KESTRUNE_ROOT/build/web-test.log"
if ! bash "$KESTRUNE_ROOT/scripts/web.sh" --test >"$web_log" 2>&1; then
  grep -v '^\[' "$web_log" | tail -n 40 >&2
  echo "web: the browser test failed; full log: $web_log" >&2
  exit 1
fi
grep '^web test:' "$web_log" | tail -n 1
echo "== Fuzzing: every target for 20 s (libFuzzer, ASan+UBSan, build/fuzz with clang)"
bash "$KESTRUNE_ROOT/scripts/fuzz.sh" --all 20
echo "== Kill during save: 20 SIGKILLs of the headless bot"
bash "$KESTRUNE_ROOT/scripts/kill-test.sh" --kills 20 --build "$KESTRUNE_ROOT/build/release"
echo "== Soak: 50 levels of the bot in the ASan+UBSan build, invariants checked every frame"
bash "$KESTRUNE_ROOT/scripts/soak.sh" 50 --build "$KESTRUNE_ROOT/build/asan"
echo "== ASan+UBSan tests"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$KESTRUNE_ROOT/build/asan" -j "$(kestrune_jobs)" --output-on-failure
