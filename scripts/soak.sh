#!/usr/bin/env bash
# The soak: the bot plays N levels in the sanitizer build (AddressSanitizer with leak checking,
# UndefinedBehaviorSanitizer), where the game's invariants are checked after every frame
# (player/frame_invariants.h) and every KESTRUNE_ASSERT is live. Any crash, leak, sanitizer report
# or broken invariant fails it.
#
#   bash scripts/soak.sh N [--build DIR] [--jobs J]
#
# N levels in all, levels 1 to N (default build: build/asan), in bots of at most 5 levels each:
# bot b plays levels 5b-4 to 5b from a fresh data folder with a seed of its own, J bots at a time
# (default: the cores), so late levels are played as well as early ones. A bot that stops on a
# level it cannot finish, or makes no progress (see watch_bot), fails the soak naming its level.
# Prints each bot's summary and the total; the logs of a failed bot are kept.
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
per_bot=5
bots=$(((levels + per_bot - 1) / per_bot))
[ "$jobs" -le "$bots" ] || jobs=$bots

work=$(mktemp -d /tmp/kestrune-soak.XXXXXX)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
played=0
# Waits for bot $1 (pid $2) while it makes progress; 0 when it ended well. A bot writes a line at
# every step of a level (the run, the hand, the fight, the result), so a log that stops growing
# for 10 minutes is a bot that waits for ever; one that writes on but starts no new level for 30
# minutes is going round in circles. (A level under the sanitizers on a loaded machine can take
# well over 5 minutes, so the level count alone cannot be the test.)
watch_bot() {
  local bot=$1 pid=$2 log="$work/$1.log" levels=-1 size=-1 quiet=0 same=0 now grown why=""
  while kill -0 "$pid" 2>/dev/null; do
    sleep 2
    now=$(grep -c 'started' "$log" 2>/dev/null || true)
    grown=$(stat -c %s "$log" 2>/dev/null || echo 0)
    if [ "$now" = "$levels" ]; then same=$((same + 2)); else same=0; levels=$now; fi
    if [ "$grown" = "$size" ]; then quiet=$((quiet + 2)); else quiet=0; size=$grown; fi
    [ "$quiet" -lt 600 ] || why="nothing written for 10 minutes"
    [ "$same" -lt 1800 ] || why="no new level for 30 minutes"
    if [ -n "$why" ]; then
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      echo "soak: bot $bot is stuck: $why; $(grep 'started' "$log" | tail -n 1)" >&2
      tail -n 3 "$log" >&2
      return 1
    fi
  done
  wait "$pid"
}
run_bot() {
  local bot=$1 share=$2
  mkdir -p "$work/$bot"
  "$player" --headless --autoplay --level "$(((bot - 1) * per_bot + 1))" --levels "$share" \
    --seed "$((bot * 7919))" --data-dir "$work/$bot" \
    --report "$work/$bot.json" >"$work/$bot.log" 2>&1 &
  if watch_bot "$bot" $!; then
    grep -E '^autoplay: [0-9]+ levels played' "$work/$bot.log" | tail -n 1 >"$work/$bot.summary"
  else
    grep -E 'ERROR|SUMMARY|runtime error|assertion failed|fatal error|is stuck|cannot go on' "$work/$bot.log" | head -n 8 >&2 || true
    echo "soak: bot $bot failed; its log: $work/$bot.log" >&2
    return 1
  fi
}
# A new bot starts as soon as any running one ends (bots of late levels take longer).
running=0
for ((bot = 1; bot <= bots; bot++)); do
  share=$((bot < bots ? per_bot : levels - per_bot * (bots - 1)))
  run_bot "$bot" "$share" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
for ((; running > 0; running--)); do wait -n || failed=1; done
for ((bot = 1; bot <= bots; bot++)); do
  [ -f "$work/$bot.summary" ] || continue
  played=$((played + $(grep -oE '[0-9]+' "$work/$bot.summary" | head -n 1)))
done
if [ "$failed" -ne 0 ]; then
  echo "soak: FAILED after $played levels (logs in $work)" >&2
  exit 1
fi
echo "soak: $played levels played by $bots bots ($jobs at a time) in $(basename "$build"): no crash, no leak, no invariant broken"
rm -rf "$work"
