#!/usr/bin/env bash
# Draws the game's PNG icons (hicolor sizes) from dist/icons/driftgarage.svg with rsvg-convert (librsvg2-bin).
# --check: draws them into a scratch folder and fails when the committed ones differ.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
icons="$ROOT/dist/icons"
out="$icons/hicolor"
if [ "${1:-}" = "--check" ]; then
    out="$(mktemp -d)"
    trap 'rm -rf "$out"' EXIT
fi
for size in 16 32 48 64 128 256 512; do
    mkdir -p "$out/${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" "$icons/driftgarage.svg" -o "$out/${size}x${size}/apps/org.driftgarage.DriftGarage.png"
done
if [ "${1:-}" = "--check" ]; then
    diff -r "$out" "$icons/hicolor" > /dev/null || { echo "dist/icons/hicolor differs from the SVG: run scripts/icons.sh"; exit 1; }
fi
