#!/usr/bin/env bash
# Prints the include graph between the source folders (how many includes each folder makes of each
# other folder) and fails, naming the file and line, on any include of a higher layer. The order is
# the build's (CMakeLists.txt): folders on one line form one layer and may include each other.
# Tests and benchmarks stand above every layer and are not checked.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

LAYERS=(
  "platform"
  "engine"
  "model"
  "framework"
  "battle cards"
  "screens monetisation"
  "player tools"
)

declare -A rank
for i in "${!LAYERS[@]}"; do
  for folder in ${LAYERS[$i]}; do rank[$folder]=$i; done
done

# One line per quoted include of a layer's folder: "from-folder to-folder file:line".
edges=$(for folder in "${!rank[@]}"; do
  [ -d "$folder" ] || continue
  grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$folder" |
    sed -E 's|^([^:]+):([0-9]+):[^"]*"([a-z_]+)/.*|\1 \2 \3|' |
    awk -v from="$folder" '{ print from, $3, $1 ":" $2 }'
done)

echo "include graph (from -> to: includes), lowest layer first:"
for i in "${!LAYERS[@]}"; do
  for folder in ${LAYERS[$i]}; do
    line=$(printf '%s\n' "$edges" | awk -v f="$folder" '$1 == f && $2 != f { n[$2]++ } END { for (t in n) printf " %s:%d", t, n[t] }')
    printf '  %-13s (layer %d) ->%s\n' "$folder" "$i" "${line:- nothing}"
  done
done

bad=0
while read -r from to where; do
  [ -n "$from" ] || continue
  if [ -z "${rank[$to]+x}" ]; then
    echo "layers: $where includes from '$to/', which is no layer's folder (add it to LAYERS here and in CMakeLists.txt)" >&2
    bad=1
  elif [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
    echo "layers: $where: '$from' (layer ${rank[$from]}) includes '$to/' (layer ${rank[$to]}), a higher layer;" \
         "move the shared declaration down (into model/ for the game's vocabulary) or invert the call" >&2
    bad=1
  fi
done <<<"$edges"

if [ "$bad" -ne 0 ]; then
  echo "layers: includes against the layer order (above)" >&2
  exit 1
fi
echo "layers: every include follows the order"
