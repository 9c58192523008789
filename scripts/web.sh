#!/usr/bin/env bash
# Builds the browser version (WebAssembly + WebGL 2) into build-web/site/, a folder any static web host can
# serve. Everything comes from Debian: the toolchain (emscripten, binaryen) as packages, the libraries as Debian
# source packages built with it into a prefix (build-web/deps) that later runs reuse.
#
#   bash scripts/web.sh            build (deps once, then the game)
#   bash scripts/web.sh --serve    build, then serve the site on 127.0.0.1 (PORT, default 8080)
#   bash scripts/web.sh --deps     build only the dependency prefix
#
# WEB_BUILD_DIR moves the whole build (default build-web); WEB_DEPS_DIR the dependency prefix alone, so that a
# CI run can keep it between steps.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/common.sh"
OUT="${WEB_BUILD_DIR:-$ROOT/build-web}"
DEPS="${WEB_DEPS_DIR:-$OUT/deps}"
SRC="$OUT/src"
SITE="$OUT/site"
JOBS="${JOBS:-$(nproc)}"
serve=0
deps_only=0
for a in "$@"; do
    case "$a" in
    --serve) serve=1 ;;
    --deps) deps_only=1 ;;
    -h | --help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument $a (see --help)" >&2; exit 2 ;;
    esac
done

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
log() { echo "== web: $*"; }

# apt-get source needs deb-src lines: one file beside the system's, for the same archives and suites.
ensure_deb_src() {
    if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null; then
        return 0
    fi
    local list=/etc/apt/sources.list.d/driftgarage-deb-src.sources
    log "adding Debian source lines ($list)"
    local tmp
    tmp="$(mktemp)"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$tmp"
    else
        # One-line format: every "deb URI SUITE COMPONENTS" becomes a deb-src entry.
        grep -hE '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | sed 's/^deb /deb-src /' |
            sort -u >"$tmp"
        list=/etc/apt/sources.list.d/driftgarage-deb-src.list
    fi
    $sudo install -m 644 "$tmp" "$list"
    rm -f "$tmp"
    $sudo apt-get update -qq
}

# Unpacks Debian source package $1 into $SRC once; prints its folder.
source_of() {
    local pkg="$1" dir
    mkdir -p "$SRC"
    dir="$(find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "$2*" | head -n 1)"
    if [ -z "$dir" ]; then
        (cd "$SRC" && apt-get source -qq "$pkg" >&2)
        dir="$(find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "$2*" | head -n 1)"
    fi
    [ -n "$dir" ] || { echo "web.sh: apt-get source $pkg gave no folder" >&2; exit 1; }
    echo "$dir"
}

# --- Emscripten, with a writable cache ---------------------------------------------------------------------
# Debian's emscripten freezes its library cache in /usr/share; a copy of the cache and of the config lets it
# build the system libraries the link asks for (libc++ with exceptions, the GL and OpenAL glue) once.
setup_emscripten() {
    local cache="$OUT/em-cache"
    if [ ! -d "$cache" ]; then
        mkdir -p "$OUT"
        cp -a /usr/share/emscripten/cache "$cache"
    fi
    sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten >"$OUT/emscripten-config"
    printf "\nCACHE = '%s'\n" "$cache" >>"$OUT/emscripten-config"
    export EM_CONFIG="$OUT/emscripten-config"
    export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"  # Debian's acorn, for the link
    export EM_CACHE="$cache"
}

# --- The dependency prefix ---------------------------------------------------------------------------------
stamp() { echo "$DEPS/.built-$1"; }
ECMAKE=(emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$DEPS"
        -DCMAKE_FIND_ROOT_PATH="$DEPS" -DCMAKE_PREFIX_PATH="$DEPS")
EFLAGS="-O2 -fexceptions"  # the game catches yaml and system_error exceptions: every library must pass them

build_sdl2() {
    [ -f "$(stamp sdl2)" ] && return 0
    local s
    s="$(source_of libsdl2 libsdl2-)"
    log "SDL2 ($s)"
    "${ECMAKE[@]}" -S "$s" -B "$OUT/b-sdl2" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF -DSDL_THREADS=OFF \
        -DCMAKE_C_FLAGS="$EFLAGS" >/dev/null
    cmake --build "$OUT/b-sdl2" --parallel "$JOBS" >/dev/null
    cmake --install "$OUT/b-sdl2" >/dev/null
    touch "$(stamp sdl2)"
}

build_bullet() {
    [ -f "$(stamp bullet)" ] && return 0
    local s
    s="$(source_of bullet bullet-)"
    log "Bullet, double precision ($s)"
    "${ECMAKE[@]}" -S "$s" -B "$OUT/b-bullet" -DUSE_DOUBLE_PRECISION=ON -DBUILD_SHARED_LIBS=OFF \
        -DBUILD_EXTRAS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
        -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_EGL=OFF \
        -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DCMAKE_CXX_FLAGS="$EFLAGS" -DCMAKE_C_FLAGS="$EFLAGS" >/dev/null
    cmake --build "$OUT/b-bullet" --parallel "$JOBS" >/dev/null
    cmake --install "$OUT/b-bullet" >/dev/null
    # Debian's sources name the double-precision libraries lib*-float64, as the game looks for them; CMake's
    # FindBullet wants the plain names as well.
    for l in BulletDynamics BulletCollision BulletSoftBody LinearMath; do
        [ -e "$DEPS/lib/lib$l.a" ] || ln -sf "lib$l-float64.a" "$DEPS/lib/lib$l.a"
    done
    touch "$(stamp bullet)"
}

build_yaml() {
    [ -f "$(stamp yaml)" ] && return 0
    local s
    s="$(source_of yaml-cpp yaml-cpp-)"
    log "yaml-cpp ($s)"
    "${ECMAKE[@]}" -S "$s" -B "$OUT/b-yaml" -DYAML_CPP_BUILD_TESTS=OFF -DYAML_CPP_BUILD_TOOLS=OFF \
        -DYAML_CPP_BUILD_CONTRIB=OFF -DYAML_BUILD_SHARED_LIBS=OFF -DCMAKE_CXX_FLAGS="$EFLAGS" >/dev/null
    cmake --build "$OUT/b-yaml" --parallel "$JOBS" >/dev/null
    cmake --install "$OUT/b-yaml" >/dev/null
    touch "$(stamp yaml)"
}

build_sqlite() {
    [ -f "$(stamp sqlite)" ] && return 0
    local s b="$OUT/b-sqlite"
    s="$(source_of sqlite3 sqlite3-)"
    log "SQLite ($s)"
    # The amalgamation is generated natively (tclsh), then compiled for the browser: no threads, no extensions.
    mkdir -p "$b"
    if [ ! -f "$b/sqlite3.c" ]; then
        (cd "$b" && "$s/configure" --disable-tcl >/dev/null && make -j"$JOBS" sqlite3.c >/dev/null)
    fi
    emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_FOREIGN_KEYS=0 \
        -c "$b/sqlite3.c" -o "$b/sqlite3.o"
    mkdir -p "$DEPS/lib" "$DEPS/include"
    rm -f "$DEPS/lib/libsqlite3.a"
    emar rcs "$DEPS/lib/libsqlite3.a" "$b/sqlite3.o"
    cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$DEPS/include/"
    touch "$(stamp sqlite)"
}


# Writes a pkg-config file $1.pc with Cflags $2 and Libs $3 into the prefix.
write_pc() {
    mkdir -p "$DEPS/lib/pkgconfig"
    printf 'prefix=%s\nName: %s\nDescription: %s for the browser build\nVersion: %s\nCflags: %s\nLibs: %s\n' \
        "$DEPS" "$1" "$1" "$4" "$2" "$3" >"$DEPS/lib/pkgconfig/$1.pc"
}

build_stb() {
    [ -f "$(stamp stb)" ] && return 0
    local s b="$OUT/b-stb"
    s="$(source_of libstb libstb-)"
    log "stb ($s)"
    mkdir -p "$DEPS/include/stb" "$DEPS/lib" "$b"
    cp "$s"/stb_*.h "$DEPS/include/stb/"
    # Debian's libstb is the headers plus one library of their implementations: the same, for what we use.
    printf '#define STB_IMAGE_IMPLEMENTATION\n#include "stb_image.h"\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include "stb_image_write.h"\n#define STB_TRUETYPE_IMPLEMENTATION\n#include "stb_truetype.h"\n' >"$b/stb.c"
    emcc -O2 -I"$DEPS/include/stb" -c "$b/stb.c" -o "$b/stb.o"
    rm -f "$DEPS/lib/libstb.a"
    emar rcs "$DEPS/lib/libstb.a" "$b/stb.o"
    write_pc stb "-I\${prefix}/include/stb" "-L\${prefix}/lib -lstb" 0
    touch "$(stamp stb)"
}

build_imgui() {
    [ -f "$(stamp imgui)" ] && return 0
    local s b="$OUT/b-imgui"
    s="$(source_of imgui imgui-)"
    log "Dear ImGui ($s)"
    mkdir -p "$DEPS/include/imgui/backends" "$DEPS/lib" "$b"
    cp "$s"/imgui*.h "$s"/imconfig.h "$s"/imstb_*.h "$DEPS/include/imgui/"
    cp "$s"/backends/imgui_impl_sdl.h "$s"/backends/imgui_impl_opengl3.h "$s"/backends/imgui_impl_opengl3_loader.h \
        "$DEPS/include/imgui/backends/"
    local objs=()
    for f in imgui imgui_draw imgui_tables imgui_widgets backends/imgui_impl_sdl backends/imgui_impl_opengl3; do
        # WebGL 2 is OpenGL ES 3: without the define 1.86 picks ES 2 on this platform.
        em++ -O2 -fexceptions -DIMGUI_IMPL_OPENGL_ES3 -I"$s" -I"$DEPS/include/SDL2" -c "$s/$f.cpp" \
            -o "$b/$(basename "$f").o"
        objs+=("$b/$(basename "$f").o")
    done
    rm -f "$DEPS/lib/libimgui.a"
    emar rcs "$DEPS/lib/libimgui.a" "${objs[@]}"
    write_pc imgui "-I\${prefix}/include/imgui -DIMGUI_IMPL_OPENGL_ES3" "-L\${prefix}/lib -limgui" 1.86
    touch "$(stamp imgui)"
}

# glm and CLI11 are header-only: their headers come from the Debian -dev packages the native build installs.
install_headers() {
    [ -f "$(stamp headers)" ] && return 0
    log "glm and CLI11 headers"
    mkdir -p "$DEPS/include" "$DEPS/lib/cmake/glm" "$DEPS/lib/cmake/CLI11"
    cp -r /usr/include/glm "$DEPS/include/"
    cp -r /usr/include/CLI "$DEPS/include/"
    cat >"$DEPS/lib/cmake/glm/glmConfig.cmake" <<'EOF'
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include")
set(glm_FOUND TRUE)
EOF
    cat >"$DEPS/lib/cmake/CLI11/CLI11Config.cmake" <<'EOF'
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include")
set(CLI11_FOUND TRUE)
EOF
    touch "$(stamp headers)"
}

# The two DejaVu faces, cut to the code points the widgets and 3D texts draw (the game's glyph ranges): the
# full faces are most of the download.
subset_fonts() {
    local dir="$OUT/fonts" ranges
    ranges="U+0020-00FF,U+0100-024F,U+0250-02AF,U+0400-052F,U+2000-206F,U+2190-21FF,U+25A0-25FF,U+2600-26FF,U+2700-27BF"
    mkdir -p "$dir"
    for f in DejaVuSans DejaVuSans-Bold; do
        local src="/usr/share/fonts/truetype/dejavu/$f.ttf"
        if [ ! -f "$dir/$f.ttf" ] || [ "$src" -nt "$dir/$f.ttf" ]; then
            /usr/bin/python3 -m fontTools.subset "$src" --unicodes="$ranges" --no-hinting --layout-features='' --output-file="$dir/$f.ttf"
        fi
    done
}

build_deps() {
    mkdir -p "$DEPS"
    build_sdl2
    build_bullet
    build_yaml
    build_sqlite
    build_stb
    build_imgui
    install_headers
}

build_game() {
    local b="$OUT/game"
    subset_fonts
    log "the game"
    export PKG_CONFIG_LIBDIR="$DEPS/lib/pkgconfig" PKG_CONFIG_PATH=""
    export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
    # Optimised for size across the game's own code (-Os with link-time optimisation: 4.3 MB of wasm at -O3,
    # 3.8 MB so, at the same frame rate in the browser); the libraries keep -O2.
    "${ECMAKE[@]}" -S "$ROOT" -B "$b" -DDG_BUILD_TESTS=OFF -DDG_BUILD_BENCH=OFF -DDG_WEB_FONTS="$OUT/fonts" \
        -DCMAKE_CXX_FLAGS_RELEASE="-Os -flto -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS=-flto >/dev/null
    cmake --build "$b" --parallel "$JOBS"
    rm -rf "$SITE"
    mkdir -p "$SITE"
    cp "$b"/app/driftgarage.js "$b"/app/driftgarage.wasm "$b"/app/driftgarage.data "$SITE/"
    cp -r "$ROOT"/web/site/. "$SITE/"
    # The game's icon (the packaging one when there is one), also as the PNG sizes phones ask for.
    local icon
    icon="$( (find "$ROOT/packaging" -name '*.svg' 2>/dev/null || true) | sort | head -n 1)"
    if [ -n "$icon" ]; then cp "$icon" "$SITE/icon.svg"; fi
    for size in 192 512; do rsvg-convert -w "$size" -h "$size" "$SITE/icon.svg" -o "$SITE/icon-$size.png"; done
    # The service worker's cache is named after what it caches (the page too): a new build replaces the old files.
    local version
    version="$(cd "$SITE" && cat driftgarage.js driftgarage.wasm driftgarage.data index.html manifest.webmanifest \
        | sha256sum | cut -c1-12)"
    sed -i "s/@BUILD@/$version/" "$SITE/sw.js"
    log "site in $SITE: $(du -sh "$SITE" | cut -f1) (wasm $(stat -c %s "$SITE/driftgarage.wasm") B, " \
        "gzipped $(gzip -9c "$SITE/driftgarage.wasm" | wc -c) B; data $(stat -c %s "$SITE/driftgarage.data") B)"
}

install_packages build web
ensure_deb_src
setup_emscripten
build_deps
[ "$deps_only" -eq 1 ] && exit 0
build_game

if [ "$serve" -eq 1 ]; then
    port="${PORT:-8080}"
    log "serving on http://127.0.0.1:$port/ (Ctrl-C stops)"
    cd "$SITE"
    exec python3 -m http.server "$port" --bind 127.0.0.1
fi
