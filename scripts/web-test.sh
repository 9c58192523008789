#!/usr/bin/env bash
# Tests the browser build that scripts/web.sh made: every scenario script under node against the game's packed
# data (the scripts that must fail, each in its own way, too), then the smoke test in headless Chromium.
#
#   bash scripts/web-test.sh [--no-browser]
#
# WEB_BUILD_DIR as for web.sh. DG_WEB_KEEP=DIR keeps the smoke test's pictures and figures there.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/common.sh"
OUT="${WEB_BUILD_DIR:-$ROOT/build-web}"
SITE="$OUT/site"
browser=1
for a in "$@"; do
    case "$a" in
    --no-browser) browser=0 ;;
    -h | --help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web-test.sh: unknown argument $a (see --help)" >&2; exit 2 ;;
    esac
done
install_packages web
[ -f "$SITE/driftgarage.js" ] || { echo "web-test.sh: no build in $SITE (run scripts/web.sh first)" >&2; exit 1; }

# -- Scenario scripts under node. The program sees the host's files under /host (web/pre.js) and its own data
# where the page has it. Scripts that expect a picture are left out: the browser build draws only into its page.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run_script() {  # script -> exit code; output in $work/NAME.log
    local name
    name="$(basename "$1" .scn)"
    (cd "$SITE" && node --no-experimental-fetch driftgarage.js --headless --script "/host$1" \
        --root /share/driftgarage) >"$work/$name.log" 2>&1
}
export -f run_script
export SITE work
failed=0 ran=0 skipped=()
for s in "$ROOT"/tests/scenarios/*.scn; do
    if grep -qE '^expect file .*\.png' "$s"; then skipped+=("$(basename "$s")"); continue; fi
    echo "$s"
done >"$work/list"
while read -r code s; do
    ran=$((ran + 1))
    if [ "$code" -ne 0 ]; then
        failed=$((failed + 1))
        echo "== web scenario FAILED: $(basename "$s")"
        tail -n 5 "$work/$(basename "$s" .scn).log"
    fi
done < <(xargs -P "$(nproc)" -I{} bash -c 'run_script "$1"; echo "$? $1"' _ {} <"$work/list")
echo "== web scenarios: $((ran - failed)) of $ran passed under node; left out (they expect a picture): ${skipped[*]:-none}"

# A script that must fail fails on the line after its "# FAILS: REASON" with exactly that reason.
mf_failed=0 mf=0
for s in "$ROOT"/tests/scenarios/must-fail/*.scn; do
    mf=$((mf + 1))
    expected="$(awk -v f="$s" '/^# FAILS: /{r=substr($0, 10); n=NR+1} NR==n{print f ":" NR ": " $0 ": " r; exit}' "$s")"
    code=0
    run_script "$s" || code=$?
    if [ "$code" -ne 1 ] || ! grep -qF -- "/host$expected" "$work/$(basename "$s" .scn).log"; then
        mf_failed=$((mf_failed + 1))
        echo "== web must-fail script did not fail as it must: $(basename "$s") (exit $code; wanted: $expected)"
        tail -n 3 "$work/$(basename "$s" .scn).log"
    fi
done
echo "== web must-fail scripts: $((mf - mf_failed)) of $mf failed as they must"
[ "$failed" -eq 0 ] && [ "$mf_failed" -eq 0 ] || exit 1

# -- The page in headless Chromium, driven by puppeteer-core (pinned in web/test/package-lock.json).
[ "$browser" -eq 1 ] || exit 0
command -v npm >/dev/null || { echo "web-test.sh: no npm (it comes with node)" >&2; exit 1; }
if [ ! -d "$ROOT/web/test/node_modules/puppeteer-core" ]; then
    (cd "$ROOT/web/test" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
node "$ROOT/web/test/smoke.mjs" "$SITE" ${DG_WEB_KEEP:+--frames "$DG_WEB_KEEP/web-frames.json"}
