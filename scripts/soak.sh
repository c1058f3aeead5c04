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
# level it cannot finish, or starts no new level for 5 minutes, fails the soak naming its level. Prints each bot's summary and the
# total; the logs of a failed bot are kept.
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
# Waits for bot $1 (pid $2) while it makes progress; 0 when it ended well.
watch_bot() {
  local bot=$1 pid=$2 log="$work/$1.log" last=-1 still=0 now
  while kill -0 "$pid" 2>/dev/null; do
    sleep 2
    now=$(grep -c 'started' "$log" 2>/dev/null || true)
    if [ "$now" = "$last" ]; then still=$((still + 2)); else still=0; last=$now; fi
    if [ "$still" -ge 300 ]; then
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      echo "soak: bot $bot is stuck: no new level for 5 minutes; $(grep 'started' "$log" | tail -n 1)" >&2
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
pids=()
for ((bot = 1; bot <= bots; bot++)); do
  share=$((bot < bots ? per_bot : levels - per_bot * (bots - 1)))
  run_bot "$bot" "$share" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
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
