#!/usr/bin/env bash
# The source files listed in scripts/format-checked.txt must stay as clang-format (.clang-format) lays them out.
# The list holds the files that already followed it when the check began; add a file once it is formatted.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"
bad=0
while read -r f; do
    [ -n "$f" ] || continue
    if [ ! -f "$f" ]; then echo "scripts/format-checked.txt names $f, which is gone: remove the line"; bad=1; continue; fi
    "$CLANG_FORMAT" --dry-run -Werror "$f" || bad=1
done < scripts/format-checked.txt
[ "$bad" = 0 ] || { echo "format with: $CLANG_FORMAT -i FILE"; exit 1; }
echo "format: $(grep -c . scripts/format-checked.txt) files as .clang-format lays them out"
