#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the player need, when they are missing.
# Sourced by play.sh and test.sh; safe to run again (installs nothing when all are present).
set -euo pipefail

KESTRUNE_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libglm-dev nlohmann-json3-dev libssl-dev libfreetype-dev libfmt-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev libnanoflann-dev clang-format
  xvfb xauth
)

kestrune_missing_packages() {
  local p missing=()
  for p in "${KESTRUNE_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

kestrune_install_packages() {
  local missing
  missing=$(kestrune_missing_packages)
  if [ -z "$missing" ]; then
    return 0
  fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "kestrune: these Debian packages are missing and you are not root (and there is no sudo):" >&2
      echo "  $missing" >&2
      echo "install them as root with: apt-get install $missing" >&2
      exit 1
    fi
  fi
  echo "kestrune: installing the Debian packages the build needs: $missing"
  # The package manager's chatter goes to a log, shown only when something fails; the lock
  # timeout waits for another apt (an unattended upgrade) instead of failing at once.
  local log
  log=$(mktemp /tmp/kestrune-apt.XXXXXX)
  # shellcheck disable=SC2086
  if ! { $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq &&
         $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
           --no-install-recommends $missing; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "kestrune: installing packages failed (log above, also in $log)" >&2
    exit 1
  fi
  rm -f "$log"
  echo "kestrune: packages installed"
}

# Number of parallel build jobs: every core, but at least one.
kestrune_jobs() {
  local n
  n=$(nproc 2>/dev/null || echo 2)
  [ "$n" -ge 1 ] || n=1
  echo "$n"
}

# Configures (once) and builds one build tree: kestrune_build DIR BUILD_TYPE [extra cmake args...]
kestrune_build() {
  local dir=$1 type=$2
  shift 2
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$KESTRUNE_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  fi
  cmake --build "$dir" -j "$(kestrune_jobs)"
}
