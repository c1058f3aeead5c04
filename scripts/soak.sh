#!/usr/bin/env bash
# The soak: the bot plays N levels in the sanitizer build (AddressSanitizer with leak checking,
# UndefinedBehaviorSanitizer), where the game's invariants are checked after every frame
# (player/frame_invariants.h) and every KESTRUNE_ASSERT is live. Any crash, leak, sanitizer report
# or broken invariant fails it.
#
#   bash scripts/soak.sh N [--build DIR] [--jobs J]
#
# N levels in all (default build: build/asan), played by J bots at once (default: the cores, at
# most N), each on a fresh data folder with its own seed, so the levels are shared out and the
# runs differ. Prints each bot's summary and the total; logs of a failed bot are kept.
set -euo pipefail
KESTRUNE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ $# -ge 1 ] || { sed -n '7p' "${BASH_SOURCE[0]}" | sed 's/^# *//' >&2; exit 2; }
levels=$1
shift
build="$KESTRUNE_ROOT/build/asan"
jobs=$(nproc 2>/dev/null || echo 2)
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) echo "usage: soak.sh N [--build DIR] [--jobs J]" >&2; exit 2 ;;
  esac
done
player="$build/player/kestrune"
[ -x "$player" ] || { echo "soak: $player is missing; build the sanitizer configuration first" >&2; exit 2; }
[ "$levels" -ge 1 ] 2>/dev/null || { echo "soak: N is a number of levels, 1 or more" >&2; exit 2; }
[ "$jobs" -le "$levels" ] || jobs=$levels

work=$(mktemp -d /tmp/kestrune-soak.XXXXXX)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for ((bot = 1; bot <= jobs; bot++)); do
  share=$((levels / jobs + (bot <= levels % jobs ? 1 : 0)))
  mkdir -p "$work/$bot"
  "$player" --headless --autoplay --levels "$share" --seed "$((bot * 7919))" --data-dir "$work/$bot" \
    --report "$work/$bot.json" >"$work/$bot.log" 2>&1 &
  pids+=($!)
done
failed=0
played=0
for ((bot = 1; bot <= jobs; bot++)); do
  if wait "${pids[$((bot - 1))]}"; then
    summary=$(grep -E '^autoplay: [0-9]+ levels played' "$work/$bot.log" | tail -n 1)
    echo "  bot $bot: ${summary#autoplay: }"
    played=$((played + $(echo "$summary" | grep -oE '[0-9]+' | head -n 1)))
  else
    failed=1
    grep -E 'ERROR|SUMMARY|runtime error|assertion failed|fatal error' "$work/$bot.log" | head -n 8 >&2 || true
    echo "soak: bot $bot failed; its log: $work/$bot.log" >&2
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "soak: FAILED after $played levels (logs in $work)" >&2
  exit 1
fi
echo "soak: $played levels played by $jobs bots in $(basename "$build"): no crash, no leak, no invariant broken"
rm -rf "$work"
