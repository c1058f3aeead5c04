#!/usr/bin/env bash
# The balance report: the bot plays every level with seeds 1-5, each run on its own fresh data
# folder started at that level (--level N), and again after a loss (the saved level stays, a new
# seed), all runs in parallel. Prints one line per level and the three targets of the curve.
#
#   bash scripts/balance.sh                          # levels 1-30 of the build's content
#   bash scripts/balance.sh --levels 10 --seeds 3
#   bash scripts/balance.sh --content /path/to/content --player build/levels/player/kestrune
#
# Needs a built player (default build/release/player/kestrune) and python3 for the table.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
player="$root/build/release/player/kestrune"
levels=30
seeds=5
content=""
jobs="$(nproc)"
while [[ $# -gt 0 ]]; do
    case "$1" in
        --levels) levels="$2"; shift 2 ;;
        --seeds) seeds="$2"; shift 2 ;;
        --content) content="$2"; shift 2 ;;
        --player) player="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
        *) echo "balance.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
    esac
done
if [[ ! -x "$player" ]]; then
    echo "balance.sh: no player at $player: build it (cmake --build build/release) or pass --player" >&2
    exit 2
fi
command -v python3 > /dev/null || { echo "balance.sh: python3 is needed for the table (apt-get install python3)" >&2; exit 2; }

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# One level and seed: the first try from a fresh profile at that level; after a loss, a second
# try on the same profile (still at that level) with another seed. A run is cut at 5 minutes of
# game time (a level is meant to last 30-90 s): it then has no report and counts as not won.
play_one() {
    local level="$1" seed="$2" data="$out/data-$1-$2"
    local contentArgs=()
    [[ -n "$content" ]] && contentArgs=(--content "$content")
    mkdir -p "$data"
    nice "$player" --headless --autoplay --levels 1 --frames 18000 --level "$level" --seed "$seed" --data-dir "$data" \
        "${contentArgs[@]}" --report "$out/first-$level-$seed.json" > "$out/log-$level-$seed.txt" 2>&1 || true
    if grep -q '"result": "lose"' "$out/first-$level-$seed.json" 2> /dev/null; then
        nice "$player" --headless --autoplay --levels 1 --frames 18000 --seed "$((seed + 1000))" --data-dir "$data" \
            "${contentArgs[@]}" --report "$out/second-$level-$seed.json" >> "$out/log-$level-$seed.txt" 2>&1 || true
    fi
    rm -rf "$data"
}
export -f play_one
export player content out

for level in $(seq 1 "$levels"); do
    for seed in $(seq 1 "$seeds"); do
        echo "$level $seed"
    done
done | xargs -P "$jobs" -n 2 bash -c 'play_one "$0" "$1"'

python3 - "$out" "$levels" "$seeds" << 'PY'
import json, os, sys

out, levels, seeds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])

def report(kind, level, seed):
    try:
        with open(os.path.join(out, f"{kind}-{level}-{seed}.json")) as f:
            runs = json.load(f)["levels"]
        return runs[0] if runs else None
    except (OSError, ValueError, KeyError):
        return None

print(f"{'level':>5} {'1st':>4} {'2 tries':>7} {'secs':>6} {'units at fight':>15} {'units at end':>13} "
      f"{'coins':>6} {'left':>5}  note")
first_ok = two_ok = 0
crushing = []
for level in range(1, levels + 1):
    firsts = [report("first", level, s) for s in range(1, seeds + 1)]
    missing = sum(r is None for r in firsts)
    won = [r for r in firsts if r and r["result"] == "win"]
    within = len(won) + sum(1 for s in range(1, seeds + 1)
                            if firsts[s - 1] and firsts[s - 1]["result"] == "lose"
                            and (second := report("second", level, s)) and second["result"] == "win"
                            and second["level"] == level)
    played = [r for r in firsts if r]
    mean = lambda xs: sum(xs) / len(xs) if xs else 0.0
    secs = mean([r["seconds"] for r in played])
    p0 = mean([r["unitsAtCombatStart"]["player"] for r in played])
    e0 = mean([r["unitsAtCombatStart"]["enemy"] for r in played])
    p1 = mean([r["unitsAtCombatEnd"]["player"] for r in played])
    e1 = mean([r["unitsAtCombatEnd"]["enemy"] for r in played])
    coins = mean([r["coinsEarned"] for r in played])
    left = [r["unitsAtCombatEnd"]["player"] / r["unitsAtCombatStart"]["player"]
            for r in won if r["unitsAtCombatStart"]["player"] > 0]
    notes = []
    if missing: notes.append(f"{missing} run(s) without a report")
    if level > 5 and len(won) == seeds and left and min(left) > 0.8:
        notes.append("never in doubt")
        crushing.append(level)
    first_ok += len(won) if level <= 10 else 0
    two_ok += within if level > 10 else 0
    print(f"{level:>5} {len(won):>2}/{seeds} {within:>5}/{seeds} {secs:>6.1f} {p0:>7.0f} v {e0:<5.0f} "
          f"{p1:>5.0f} v {e1:<5.0f} {coins:>6.0f} {100 * mean(left):>4.0f}%  {', '.join(notes)}")

print()
early = min(levels, 10) * seeds
late = max(0, levels - 10) * seeds
print(f"levels 1-10 won at the first try: {first_ok}/{early} ({100 * first_ok / max(1, early):.0f} %, target 90 %)")
if late:
    print(f"levels 11-{levels} won within two tries: {two_ok}/{late} ({100 * two_ok / late:.0f} %, target 60 %)")
print("levels after 5 won by every seed with more than 80 % of the army left: "
      + (", ".join(map(str, crushing)) if crushing else "none"))
PY
