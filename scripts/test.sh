#!/usr/bin/env bash
# Installs what the game needs, builds it with its tests and benchmarks and runs every test through CTest.
# BUILD_DIR, BUILD_TYPE and CMAKE_ARGS may be set to make another build (CI's runs do: a preset, -Werror).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages build run test
dir="${BUILD_DIR:-$ROOT/build-tests}"  # apart from play.sh's Release build in build/
# shellcheck disable=SC2086
build "$dir" "${BUILD_TYPE:-RelWithDebInfo}" -DDG_BUILD_TESTS=ON -DDG_BUILD_BENCH=ON ${CMAKE_ARGS:-}
cd "$dir"
# Drawing tests need a display: give them a virtual one.
xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure --parallel "$(nproc)" --timeout 600
