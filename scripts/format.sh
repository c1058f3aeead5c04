#!/usr/bin/env bash
# Checks (--check) or applies (--fix) .clang-format on the C++ files git tracks, or on the files named.
# The test command runs the check; its failure names the files and the command that fixes them.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mode=${1:---check}
shift || true
if [ "$#" -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.h' '*.cpp')
fi
case "$mode" in
  --fix)
    clang-format -i "${files[@]}"
    ;;
  --check)
    bad=()
    for f in "${files[@]}"; do
      if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then bad+=("$f"); fi
    done
    if [ "${#bad[@]}" -gt 0 ]; then
      echo "format: ${#bad[@]} file(s) differ from .clang-format:" >&2
      printf '  %s\n' "${bad[@]}" >&2
      echo "format: fix them with: bash scripts/format.sh --fix ${bad[*]}" >&2
      exit 1
    fi
    echo "format: ${#files[@]} files follow .clang-format"
    ;;
  *)
    echo "usage: bash scripts/format.sh [--check|--fix] [FILE...]" >&2
    exit 2
    ;;
esac
