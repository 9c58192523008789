#!/usr/bin/env bash
# Installs the game from build folder $1 into a scratch prefix and checks it as a packager would: the icons
# match their SVG, the desktop entry and the AppStream metainfo pass their validators, the installed program
# runs its headless demo from another folder with nothing but its own prefix, and a copy of the program
# without its data says so instead of finding some other tree. Needs the ci package list.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir="$(cd "$1" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"

echo "-- icons drawn from the SVG"
bash "$ROOT/scripts/icons.sh" --check

echo "-- cmake --install $build_dir --prefix <scratch>"
cmake --install "$build_dir" --prefix "$prefix" > "$scratch/install.log"
app_id=org.driftgarage.DriftGarage
for f in bin/driftgarage share/driftgarage/scenes/mainmenu.yaml share/driftgarage/assets/lang/en.yaml \
         "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
         "share/icons/hicolor/scalable/apps/$app_id.svg" "share/icons/hicolor/256x256/apps/$app_id.png" \
         share/man/man6/driftgarage.6.gz; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done

echo "-- validators"
desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
warnings=$(gzip -dc "$prefix/share/man/man6/driftgarage.6.gz" | LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 2>&1)
[ -z "$warnings" ] || { echo "the manual page: $warnings"; exit 1; }

echo "-- the installed program, from another folder"
mkdir -p "$scratch/elsewhere"
(cd "$scratch/elsewhere" && "$prefix/bin/driftgarage" --version)
(cd "$scratch/elsewhere" && "$prefix/bin/driftgarage" --demo --headless > "$scratch/demo.log" 2>&1) \
    || { tail -20 "$scratch/demo.log"; exit 1; }
grep -q "demo: back in the garage" "$scratch/demo.log" || { tail -20 "$scratch/demo.log"; exit 1; }
ls "$scratch/elsewhere/demo-screenshots/"*.png > /dev/null

echo "-- a copy of the program without its data"
cp "$prefix/bin/driftgarage" "$scratch/elsewhere/driftgarage"
if (cd "$scratch/elsewhere" && ./driftgarage --headless --frames 1 > "$scratch/copy.log" 2>&1); then
    echo "a copied program ran without its data: it found some other tree"; cat "$scratch/copy.log"; exit 1
fi
grep -q "no game data in" "$scratch/copy.log" || { cat "$scratch/copy.log"; exit 1; }
echo "install checks passed"
