#!/usr/bin/env bash
# Installs what the game needs, builds it in Release and runs it. Extra arguments go to the game.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages build run
build "$ROOT/build" Release -DDG_BUILD_TESTS=OFF -DDG_BUILD_BENCH=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): running the headless demo instead."
    exec "$ROOT/build/app/driftgarage" --demo --headless "$@"
fi
exec "$ROOT/build/app/driftgarage" "$@"
