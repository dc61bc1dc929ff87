#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2 with its image, ttf and mixer
# satellites, freetype, fmt and SQLite), with emscripten, from Debian's own source packages,
# into a prefix cached outside the clone and keyed by the versions. A second run finds the
# prefix and returns at once. Prints the prefix's path as its last line.
#
#   scripts/web-deps.sh            # build what is missing
#   MAHJONG_WEB_CACHE=DIR ...      # cache root (default ${XDG_CACHE_HOME:-$HOME/.cache}/mahjong-web)
#
# The apt setup of the machine is left alone: source lists and state live in the cache.
set -euo pipefail

# Upstream versions expected from Debian bookworm. They make the cache key, with RECIPE:
# bump it whenever the way the libraries are built changes, so a stale prefix is not reused.
RECIPE=1
SDL2_VERSION=2.26.5
SDL2_IMAGE_VERSION=2.6.3
SDL2_TTF_VERSION=2.20.1
SDL2_MIXER_VERSION=2.6.2
FREETYPE_VERSION=2.12.1
SQLITE_VERSION=3.40.1
FMT_VERSION=9.1.0

scripts=$(cd "$(dirname "$0")" && pwd)
cache_root=${MAHJONG_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mahjong-web}
em_version=$(emcc --version 2>/dev/null | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p' || true)
[ -n "$em_version" ] || { echo "web-deps: emcc not found (scripts/deps.sh web installs it)" >&2; exit 1; }
key="em${em_version}-sdl${SDL2_VERSION}-img${SDL2_IMAGE_VERSION}-ttf${SDL2_TTF_VERSION}-mix${SDL2_MIXER_VERSION}"
key+="-ft${FREETYPE_VERSION}-sqlite${SQLITE_VERSION}-fmt${FMT_VERSION}-r${RECIPE}"
root="$cache_root/$key"
prefix="$root/prefix"

# Emscripten's own system libraries: Debian ships a frozen cache; a writable copy lets it add
# the variants we link (exceptions on).
export EM_CACHE="$cache_root/em-cache-$em_version"
export EM_FROZEN_CACHE=
export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs
if [ ! -f "$EM_CACHE/.complete" ]; then
  rm -rf "$EM_CACHE"
  mkdir -p "$cache_root"
  cp -a /usr/share/emscripten/cache "$EM_CACHE.tmp"
  mv "$EM_CACHE.tmp" "$EM_CACHE"
  touch "$EM_CACHE/.complete"
fi

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

jobs=${MAHJONG_WEB_JOBS:-$(nproc)}
work="$root/work"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/parts" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src" "$prefix"
log="$root/build.log"
: >"$log"
echo "web-deps: building into $root (log: $log)" >&2

cat >"$work/apt/parts/debian-src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$work/apt/parts"
          -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o "Debug::NoLocking=1")
apt-get "${apt_opts[@]}" -qq update >>"$log" 2>&1
(cd "$work/src" && apt-get "${apt_opts[@]}" -qq source \
  libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype sqlite3 fmtlib >>"$log" 2>&1)

# The unpacked folder of an upstream version, checked against what we expect.
source_dir() {
  local name=$1 version=$2 dir
  dir=$(find "$work/src" -maxdepth 1 -type d -name "$name-$version*" -print -quit)
  if [ -z "$dir" ]; then
    echo "web-deps: no $name $version among the fetched sources:" >&2
    ls "$work/src" >&2
    exit 1
  fi
  echo "$dir"
}

# Each library logs to its own file; independent ones build at the same time, because most of
# a configure step is a long row of single-threaded emcc checks.
cmake_build() {
  local name=$1 src=$2; shift 2
  local lib_log="$root/build-$name.log"
  echo "web-deps: $name" >&2
  if ! { emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
           -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
           -DCMAKE_PREFIX_PATH="$prefix" "$@" &&
         cmake --build "$work/build-$name" -j "$jobs" &&
         cmake --install "$work/build-$name"; } >"$lib_log" 2>&1; then
    echo "web-deps: $name failed (log: $lib_log)" >&2
    return 1
  fi
}

# SQLite: the amalgamation made by the source's own configure, compiled as a static library.
sqlite_build() {
  local lib_log="$root/build-sqlite.log" sqlite_src=$1
  echo "web-deps: sqlite" >&2
  mkdir -p "$work/build-sqlite" "$prefix/lib" "$prefix/include"
  if ! { (cd "$work/build-sqlite" && "$sqlite_src/configure" --disable-tcl && make sqlite3.c) &&
         emcc -O2 -c "$work/build-sqlite/sqlite3.c" -o "$work/build-sqlite/sqlite3.o" \
           -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL &&
         emar rcs "$prefix/lib/libsqlite3.a" "$work/build-sqlite/sqlite3.o" &&
         cp "$work/build-sqlite/sqlite3.h" "$work/build-sqlite/sqlite3ext.h" "$prefix/include/"; } >"$lib_log" 2>&1; then
    echo "web-deps: sqlite failed (log: $lib_log)" >&2
    return 1
  fi
}

# Waits for every given job; fails when any of them did.
wait_all() {
  local pid status=0
  for pid in "$@"; do wait "$pid" || status=1; done
  return "$status"
}

freetype_src=$(source_dir freetype "$FREETYPE_VERSION")
sdl2_src=$(source_dir libsdl2 "$SDL2_VERSION")
ttf_src=$(source_dir libsdl2-ttf "$SDL2_TTF_VERSION")
image_src=$(source_dir libsdl2-image "$SDL2_IMAGE_VERSION")
mixer_src=$(source_dir libsdl2-mixer "$SDL2_MIXER_VERSION")
fmt_src=$(source_dir fmtlib "$FMT_VERSION")
sqlite_src=$(source_dir sqlite3 "$SQLITE_VERSION")

cmake_build freetype "$freetype_src" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON &
freetype_job=$!
# SDL2's configure asks some 160 questions of the C library, each an emcc compile and link of
# about a second, serially. The answers depend only on the two versions: for the versions
# recorded in scripts/web-deps/ they are given to the configure instead.
sdl2_checks="$scripts/web-deps/sdl2-$SDL2_VERSION-em$em_version-checks.cmake"
sdl2_seed=()
[ -f "$sdl2_checks" ] && sdl2_seed=(-C "$sdl2_checks")
{
  cmake_build sdl2 "$sdl2_src" "${sdl2_seed[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF &&
  if [ ${#sdl2_seed[@]} -eq 0 ]; then
    # Other versions: keep what this configure found, ready to be added to scripts/web-deps/.
    {
      echo "# SDL2 $SDL2_VERSION's configure checks for emscripten $em_version (scripts/web-deps.sh)."
      grep -E '^(HAVE_[A-Za-z0-9_]*|LIBC_IS_GLIBC|STDC_HEADERS):INTERNAL=' "$work/build-sdl2/CMakeCache.txt" |
        sed -E 's/^([^:]*):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/'
    } >"$root/$(basename "$sdl2_checks")"
    echo "web-deps: SDL2's checks for these versions are in $root/$(basename "$sdl2_checks")" >&2
  fi
} &
sdl2_job=$!
{ cmake_build fmt "$fmt_src" -DFMT_DOC=OFF -DFMT_TEST=OFF -DFMT_INSTALL=ON && sqlite_build "$sqlite_src"; } &
other_job=$!
if ! wait_all "$freetype_job" "$sdl2_job"; then
  wait "$other_job" || true
  exit 1
fi

# The satellites need SDL2 (and the ttf one freetype) installed in the prefix.
cmake_build sdl2-ttf "$ttf_src" -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF &
ttf_job=$!
cmake_build sdl2-image "$image_src" \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JXL=OFF &
image_job=$!
cmake_build sdl2-mixer "$mixer_src" \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=ON -DSDL2MIXER_FLAC_DRFLAC=ON -DSDL2MIXER_FLAC_LIBFLAC=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF &
mixer_job=$!
wait_all "$ttf_job" "$image_job" "$mixer_job" "$other_job"

# The satellites' CMake builds install no pkg-config files for this platform; the game's
# build finds SDL2 and its satellites through them (static: freetype comes with the ttf one).
for lib in SDL2_image:"$SDL2_IMAGE_VERSION": SDL2_ttf:"$SDL2_TTF_VERSION":freetype2 SDL2_mixer:"$SDL2_MIXER_VERSION":; do
  IFS=: read -r name version private <<<"$lib"
  cat >"$prefix/lib/pkgconfig/$name.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $name for emscripten
Version: $version
Requires: sdl2
Requires.private: $private
Libs: -L\${libdir} -l$name
Cflags: -I\${includedir}/SDL2
EOF
done

# Header-only libraries come from the machine's Debian packages, with their CMake files.
echo "web-deps: header-only libraries" >&2
mkdir -p "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
cp -r /usr/include/CLI "$prefix/include/"
cp -r /usr/share/cmake/CLI11 "$prefix/share/cmake/"

printf '%s\n' "$key" >"$prefix/versions.txt"
(cd "$work/src" && ls -d */) >>"$prefix/versions.txt"
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
