# Shared by play.sh, test.sh and .ci/run: installs Debian packages and builds.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Installs the packages of the lists named (scripts/packages/NAME.txt: build, run, test, ci) that are missing,
# through sudo when not root.
install_packages() {
    local pkgs=() missing=() list
    for list in "$@"; do
        mapfile -t -O "${#pkgs[@]}" pkgs < <(grep -v '^#' "$ROOT/scripts/packages/$list.txt" | sed '/^\s*$/d')
    done
    for p in "${pkgs[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# Configures and builds into build dir $1 with build type $2 and extra CMake arguments after; through ccache
# when it is installed (the test list brings it).
build() {
    local dir="$1" type="$2" ccache=()
    shift 2
    if command -v ccache >/dev/null; then
        export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
        ccache=(-DDG_CCACHE=ON)
    fi
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${ccache[@]}" "$@"
    cmake --build "$dir" --parallel "$(nproc)"
}
