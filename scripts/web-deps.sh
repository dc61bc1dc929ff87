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

cmake_build() {
  local name=$1 src=$2; shift 2
  echo "web-deps: $name" >&2
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" "$@" >>"$log" 2>&1
  cmake --build "$work/build-$name" -j "$jobs" >>"$log" 2>&1
  cmake --install "$work/build-$name" >>"$log" 2>&1
}

cmake_build freetype "$(source_dir freetype "$FREETYPE_VERSION")" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_build sdl2 "$(source_dir libsdl2 "$SDL2_VERSION")" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_build sdl2-ttf "$(source_dir libsdl2-ttf "$SDL2_TTF_VERSION")" \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF
cmake_build sdl2-image "$(source_dir libsdl2-image "$SDL2_IMAGE_VERSION")" \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JXL=OFF
cmake_build sdl2-mixer "$(source_dir libsdl2-mixer "$SDL2_MIXER_VERSION")" \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=ON -DSDL2MIXER_FLAC_DRFLAC=ON -DSDL2MIXER_FLAC_LIBFLAC=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF
cmake_build fmt "$(source_dir fmtlib "$FMT_VERSION")" -DFMT_DOC=OFF -DFMT_TEST=OFF -DFMT_INSTALL=ON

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

# SQLite: the amalgamation made by the source's own configure, compiled as a static library.
echo "web-deps: sqlite" >&2
sqlite_src=$(source_dir sqlite3 "$SQLITE_VERSION")
mkdir -p "$work/build-sqlite"
(cd "$work/build-sqlite" && "$sqlite_src/configure" --disable-tcl >>"$log" 2>&1 && make sqlite3.c >>"$log" 2>&1)
emcc -O2 -c "$work/build-sqlite/sqlite3.c" -o "$work/build-sqlite/sqlite3.o" \
  -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL >>"$log" 2>&1
mkdir -p "$prefix/lib" "$prefix/include"
emar rcs "$prefix/lib/libsqlite3.a" "$work/build-sqlite/sqlite3.o"
cp "$work/build-sqlite/sqlite3.h" "$work/build-sqlite/sqlite3ext.h" "$prefix/include/"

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
