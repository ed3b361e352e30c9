#!/usr/bin/env bash
# Builds the libraries of the browser build with emscripten from Debian's sources into a cached prefix:
# SDL2, FreeType, SQLite (the amalgamation), pugixml and GoogleTest. The prefix lives outside the clone,
# in a folder keyed by the library versions, the compiler and the flags, so a second run reuses it.
# Prints the prefix on the last line of its output. Needs the packages in scripts/web-deps.txt.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
jobs="${WEB_DEPS_JOBS:-$(nproc)}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# Source package name and the version Debian 12 carries.
sdl_version=2.26.5
freetype_version=2.12.1
sqlite_version=3.40.1
pugixml_version=1.13
googletest_version=1.12.1
cflags="-O2"
recipe=2  # raise when the way the libraries are built changes
# SQLite without what the game never asks of it (JSON, UTF-16, the deprecated and tracing interfaces, ...): smaller.
sqlite_defines="-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -DSQLITE_DQS=0"
sqlite_defines+=" -DSQLITE_OMIT_JSON -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_SHARED_CACHE"
sqlite_defines+=" -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_GET_TABLE"
sqlite_defines+=" -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_TRACE -DSQLITE_DEFAULT_MEMSTATUS=0"
sqlite_defines+=" -DSQLITE_MAX_EXPR_DEPTH=0 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS"
# FreeType with only what draws the shipped faces (cmake/Fonts.cmake: TrueType outlines without hinting, which the
# auto-hinter hints): its TrueType, SFNT, auto-hinter and smooth rasteriser modules, and without the bytecode
# interpreter, variation fonts, embedded bitmaps and the other font formats' options. About a sixth of the wasm.
freetype_modules="autofit_module_class:FT_Module_Class tt_driver_class:FT_Driver_ClassRec"
freetype_modules+=" sfnt_module_class:FT_Module_Class ft_smooth_renderer_class:FT_Renderer_Class"
freetype_options_off="TT_CONFIG_OPTION_BYTECODE_INTERPRETER TT_CONFIG_OPTION_SUBPIXEL_HINTING"
freetype_options_off+=" TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF TT_CONFIG_OPTION_EMBEDDED_BITMAPS"
freetype_options_off+=" TT_CONFIG_OPTION_POSTSCRIPT_NAMES FT_CONFIG_OPTION_POSTSCRIPT_NAMES FT_CONFIG_OPTION_ADOBE_GLYPH_LIST"
freetype_options_off+=" FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK FT_CONFIG_OPTION_USE_LZW"
freetype_options_off+=" FT_CONFIG_OPTION_SVG FT_CONFIG_OPTION_INCREMENTAL"

emcc_version="$(emcc --version | head -n1)"
key_text="sdl2-${sdl_version} freetype-${freetype_version} sqlite-${sqlite_version} pugixml-${pugixml_version}"
key_text+=" googletest-${googletest_version} flags=${cflags} sqlite=${sqlite_defines} recipe=${recipe} ${emcc_version}"
key_text+=" freetype-modules=${freetype_modules} freetype-off=${freetype_options_off}"
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
cache_root="${VASKOR_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vaskor-web}"
prefix="$cache_root/$key"

log() { echo "web-deps: $*" >&2; }

if [ -f "$prefix/.complete" ]; then
  log "prefix ready at $prefix"
  echo "$prefix"
  exit 0
fi

# apt-get source needs a deb-src entry; add one mirroring the binary entries when there is none.
ensure_deb_src() {
  if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then return; fi
  if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
  log "adding a deb-src entry for Debian's sources"
  "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/vaskor-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  "${sudo_cmd[@]}" apt-get update -qq
}

work="$cache_root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
ensure_deb_src

# Fetches and unpacks one source package; prints the unpacked folder.
fetch() {
  local package="$1" version="$2"
  (cd "$work/src" && apt-get source -qq "$package" >/dev/null 2>&1) || {
    (cd "$work/src" && apt-get source "$package" >&2)
  }
  local dir
  dir="$(find "$work/src" -maxdepth 1 -type d -name "${3:-$package}-${version}*" | head -n1)"
  [ -n "$dir" ] || { log "no unpacked source for $package $version in $work/src"; exit 1; }
  echo "$dir"
}

cmake_build() {
  local name="$1" src="$2"; shift 2
  log "building $name"
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name-configure.log" 2>&1 ||
    { tail -n 40 "$work/$name-configure.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >"$work/$name-build.log" 2>&1 ||
    { tail -n 40 "$work/$name-build.log" >&2; exit 1; }
  cmake --install "$work/build-$name" >/dev/null
}

start=$SECONDS
sdl_src="$(fetch libsdl2 "$sdl_version" libsdl2)"
freetype_src="$(fetch freetype "$freetype_version")"
sqlite_src="$(fetch sqlite3 "$sqlite_version")"
pugixml_src="$(fetch pugixml "$pugixml_version")"
googletest_src="$(fetch googletest "$googletest_version")"

# SDL2: the emscripten video, audio and events backends; no threads (the page runs on one thread).
cmake_build sdl2 "$sdl_src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL_PTHREADS=OFF -DSDL_CPUINFO=OFF -DSDL_ASSEMBLY=OFF -DSDL_SENSOR=OFF -DSDL_HAPTIC=OFF \
  -DSDL_JOYSTICK=OFF -DSDL_POWER=ON -DSDL_LOCALE=ON -DSDL_FILESYSTEM=ON -DSDL_MISC=ON

# The module list and the options are FreeType's own configuration headers, rewritten before it is built (and
# installed with it, so the game compiles against what was built).
ft_config="$freetype_src/include/freetype/config"
: >"$ft_config/ftmodule.h"
for module in $freetype_modules; do
  echo "FT_USE_MODULE( ${module#*:}, ${module%%:*} )" >>"$ft_config/ftmodule.h"
done
for option in $freetype_options_off; do
  grep -q "^#define $option\b" "$ft_config/ftoption.h" || { log "FreeType has no option $option"; exit 1; }
  sed -i -E "s@^#define $option\b.*@/* $option: left out of the browser build */@" "$ft_config/ftoption.h"
done
cmake_build freetype "$freetype_src" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# SQLite: Debian ships the full tree; the amalgamation is made by its own makefile with the host tools.
log "building sqlite"
mkdir -p "$work/build-sqlite"
(cd "$work/build-sqlite" && "$sqlite_src/configure" --disable-tcl >"$work/sqlite-configure.log" 2>&1 &&
  make sqlite3.c >"$work/sqlite-amalgamation.log" 2>&1) ||
  { tail -n 40 "$work/sqlite-configure.log" "$work/sqlite-amalgamation.log" >&2; exit 1; }
(cd "$work/build-sqlite" &&
  emcc $cflags $sqlite_defines -c sqlite3.c -o sqlite3.o &&
  emar rcs libsqlite3.a sqlite3.o)
mkdir -p "$prefix/lib" "$prefix/include"
cp "$work/build-sqlite/libsqlite3.a" "$prefix/lib/"
cp "$work/build-sqlite/sqlite3.h" "$work/build-sqlite/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
  cp "$work/build-sqlite/sqlite3.h" "$prefix/include/"

cmake_build pugixml "$pugixml_src" -DPUGIXML_BUILD_TESTS=OFF

cmake_build googletest "$googletest_src" -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON

# Header-only libraries: linked in from Debian's packages, so that no -isystem /usr/include comes with them.
for header in glm nlohmann stb; do ln -sfn "/usr/include/$header" "$prefix/include/$header"; done

printf '%s\n' "$key_text" >"$prefix/.complete"
rm -rf "$work"
log "prefix built in $((SECONDS - start)) s at $prefix"
echo "$prefix"
