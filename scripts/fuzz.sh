#!/usr/bin/env bash
# Fuzzing with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   bash scripts/fuzz.sh NAME SECONDS      runs one target (fuzz_NAME) for that long
#   bash scripts/fuzz.sh --runs NAME N     runs one target for N executions
#   bash scripts/fuzz.sh --all SECONDS     runs every target for that long, as many at once as
#                                          there are cores, and fails when one finds a fault
#   bash scripts/fuzz.sh --list            the target names
#
# The targets live in tests/fuzz/ (NAME_fuzz.cpp), each with a seed corpus in
# tests/fuzz/corpus/NAME/ that stays as committed: new inputs the fuzzer finds go to
# build/fuzz/corpus/NAME/. A fault leaves its input in build/fuzz/findings/NAME/ and the log
# beside it; replay one with: build/fuzz/fuzz_NAME FILE. The build is build/fuzz, made with clang
# (installed here when missing: clang, libclang-rt-14-dev), apart from the g++ builds.
set -euo pipefail
KESTRUNE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
FUZZ_BUILD="$KESTRUNE_ROOT/build/fuzz"
TARGETS=(profile csv level units data_config sound_recipe preferences replay)

usage() {
  sed -n '4,9p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

# Makes sure clang and its fuzzer runtime are there; says why and returns 1 when they cannot be.
ensure_clang() {
  if command -v clang++ >/dev/null 2>&1 &&
     ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    return 0
  fi
  (
    source "$KESTRUNE_ROOT/scripts/deps.sh"
    KESTRUNE_PACKAGES=(clang libclang-rt-14-dev)
    kestrune_install_packages
  ) || return 1
  command -v clang++ >/dev/null 2>&1
}

build() {
  if [ ! -f "$FUZZ_BUILD/build.ninja" ]; then
    CCACHE_DISABLE=1 cmake -S "$KESTRUNE_ROOT/tests/fuzz" -B "$FUZZ_BUILD" -G Ninja \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  fi
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  cmake --build "$FUZZ_BUILD" -j "$jobs" >"$FUZZ_BUILD/build.log" 2>&1 || {
    tail -n 40 "$FUZZ_BUILD/build.log" >&2
    echo "fuzz: the build failed (log: $FUZZ_BUILD/build.log)" >&2
    exit 1
  }
}

# run NAME -max_total_time=S | -runs=N: one target over its seed corpus; 0 when nothing was found.
run() {
  local name=$1 limit=$2
  local exe="$FUZZ_BUILD/fuzz_$name" corpus="$FUZZ_BUILD/corpus/$name" findings="$FUZZ_BUILD/findings/$name"
  [ -x "$exe" ] || { echo "fuzz: no target '$name' (targets: ${TARGETS[*]})" >&2; return 2; }
  mkdir -p "$corpus" "$findings"
  local log="$findings/last-run.log"
  # Leaks are faults too; -rss_limit_mb keeps a runaway allocation a finding, not a frozen box.
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$exe" "$limit" -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
       -artifact_prefix="$findings/" "$corpus" "$KESTRUNE_ROOT/tests/fuzz/corpus/$name" >"$log" 2>&1; then
    local execs
    execs=$(grep -m1 -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
    echo "fuzz: $name: $execs executions, nothing found"
    return 0
  fi
  grep -E 'ERROR|SUMMARY|runtime error|==[0-9]+==' "$log" | head -n 8 >&2 || true
  echo "fuzz: $name: FOUND a fault; input and log in $findings/" >&2
  return 1
}

[ $# -ge 1 ] || usage
case "$1" in
  --list) printf '%s\n' "${TARGETS[@]}"; exit 0 ;;
  --all) [ $# -eq 2 ] || usage; mode=all; seconds=$2 ;;
  --runs) [ $# -eq 3 ] || usage; mode=runs; name=$2; runs=$3 ;;
  -*) usage ;;
  *) [ $# -eq 2 ] || usage; mode=one; name=$1; seconds=$2 ;;
esac

if ! ensure_clang; then
  echo "fuzz: skipped: clang and libclang-rt-14-dev (libFuzzer) are not installed and could not be (run as root or with sudo)"
  exit 0
fi
mkdir -p "$FUZZ_BUILD"
build

case "$mode" in
  one) run "$name" "-max_total_time=$seconds" ;;
  runs) run "$name" "-runs=$runs" ;;
  all)
    jobs=$(nproc 2>/dev/null || echo 2)
    failed=0
    pids=()
    for name in "${TARGETS[@]}"; do
      run "$name" "-max_total_time=$seconds" &
      pids+=($!)
      if [ "${#pids[@]}" -ge "$jobs" ]; then
        wait "${pids[0]}" || failed=1
        pids=("${pids[@]:1}")
      fi
    done
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    exit $failed
    ;;
esac
