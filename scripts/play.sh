#!/usr/bin/env bash
# The play command: installs what is missing, builds Release and starts the game.
# Arguments are passed to the game (try --help).
set -euo pipefail
KESTRUNE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$KESTRUNE_ROOT/scripts/deps.sh"

kestrune_install_packages
kestrune_build "$KESTRUNE_ROOT/build/release" Release
exec "$KESTRUNE_ROOT/build/release/player/kestrune" "$@"
