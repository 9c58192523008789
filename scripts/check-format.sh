#!/usr/bin/env bash
# Every C++ source the repository tracks must stay as clang-format (.clang-format) lays it out.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"
mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h')
[ "${#files[@]}" -gt 0 ] || { echo "format: no C++ sources found (run from a git clone)"; exit 1; }
bad=0
for f in "${files[@]}"; do
    "$CLANG_FORMAT" --dry-run -Werror "$f" || bad=1
done
[ "$bad" = 0 ] || { echo "format with: $CLANG_FORMAT -i FILE"; exit 1; }
echo "format: ${#files[@]} files as .clang-format lays them out"
