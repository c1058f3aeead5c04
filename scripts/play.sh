#!/usr/bin/env bash
# The play command: installs what is missing, builds Release and starts the game.
# Arguments are passed to the game (try --help). Without a display the game runs under xvfb-run
# (a virtual X server) when it is installed, else with SDL's offscreen video driver; this script
# says which in one line.
set -euo pipefail
KESTRUNE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$KESTRUNE_ROOT/scripts/deps.sh"

kestrune_install_packages
kestrune_build "$KESTRUNE_ROOT/build/release" Release
player="$KESTRUNE_ROOT/build/release/player/kestrune"

needs_window=1
for arg in "$@"; do
  case "$arg" in --headless|--help|-h) needs_window=0 ;; esac
done

if [[ $needs_window == 1 && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
  if command -v xvfb-run >/dev/null 2>&1; then
    echo "play: no display, so the game runs under xvfb-run (a virtual X server; use --screenshot FILE.png to see it)"
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$player" "$@"
  fi
  echo "play: no display and no xvfb-run, so the game runs with SDL's offscreen video driver (use --screenshot FILE.png to see it)"
  export SDL_VIDEODRIVER=offscreen
fi
exec "$player" "$@"
