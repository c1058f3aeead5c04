#!/usr/bin/env bash
# Kill during save: the bot plays headless on one data folder and is killed with SIGKILL at random
# moments, then started again on the same folder. After every kill the profile must load with the
# save tool, no unreadable file may have been set aside, and the level number may never go back.
#
#   bash scripts/kill-test.sh [--kills N] [--build DIR] [--seed S]
#
# N kills (default 200), the player and the tool of build DIR (default build/release), random
# moments from seed S (default: the time). Prints one line per 20 kills and a summary; exit 1 at
# the first broken rule, with the data folder kept for a look.
set -euo pipefail
KESTRUNE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kills=200
build="$KESTRUNE_ROOT/build/release"
seed=$(date +%s)
while [ $# -gt 0 ]; do
  case "$1" in
    --kills) kills=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *) echo "usage: kill-test.sh [--kills N] [--build DIR] [--seed S]" >&2; exit 2 ;;
  esac
done
player="$build/player/kestrune"
tool="$build/tools/kestrune-tool"
for exe in "$player" "$tool"; do
  [ -x "$exe" ] || { echo "kill-test: $exe is missing; build first (cmake --build $build)" >&2; exit 2; }
done

data=$(mktemp -d /tmp/kestrune-kill.XXXXXX)
log="$data.log"
RANDOM=$seed
best=0        # the highest level number seen on disk so far
saved_once=0  # a profile has been on disk (from then on it must always be there)
fail() {
  echo "kill-test: after kill $1: $2" >&2
  echo "kill-test: the data folder is kept: $data (player output of the last run: $log)" >&2
  exit 1
}
for ((kill = 1; kill <= kills; kill++)); do
  # Seeds differ per start, so runs take different paths; a run never reaches its level count.
  "$player" --headless --autoplay --levels 100000 --data-dir "$data" --seed "$kill" >"$log" 2>&1 &
  pid=$!
  # 0 to 0.6 s: from before the first write (the start-up) to several levels in.
  sleep "$(printf '0.%03d' $((RANDOM % 600)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true

  aside=$(find "$data" -maxdepth 1 -name 'save.dat.unreadable-*' | head -n 1)
  [ -z "$aside" ] || fail "$kill" "an unreadable profile was set aside: $aside"
  if [ ! -f "$data/save.dat" ]; then
    [ "$saved_once" -eq 0 ] || fail "$kill" "save.dat is gone"
    continue
  fi
  saved_once=1
  shown=$("$tool" save show "$data/save.dat" 2>&1) || fail "$kill" "the profile does not load: $shown"
  level=$(printf '%s\n' "$shown" | sed -n 's/^  "level": \([0-9]*\),$/\1/p')
  [ -n "$level" ] || fail "$kill" "no level in the profile: $shown"
  [ "$level" -ge "$best" ] || fail "$kill" "the level went back from $best to $level"
  best=$level
  if [ $((kill % 20)) -eq 0 ]; then echo "  $kill kills: level $best"; fi
done
echo "kill-test: $kills kills survived (seed $seed): the profile loaded after each, nothing set aside, level $best at the end, never back"
rm -rf "$data" "$log"
