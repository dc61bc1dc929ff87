#!/usr/bin/env bash
# The browser build.
#
#   scripts/web.sh build [--test]   # the site in build-web/site/ (--test: also build-web/test-site/,
#                                   # the page with the test hook the browser test queries)
#   scripts/web.sh serve [PORT]     # serve build-web/site/ on http://127.0.0.1:PORT/ (8000)
#   scripts/web.sh env              # print the emscripten environment (for sourcing)
#
# The first build installs emscripten (scripts/deps.sh web) and builds the libraries from
# Debian's sources into a cache outside the clone (scripts/web-deps.sh); later builds reuse it.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${MAHJONG_WEB_BUILD:-build-web}
jobs=${MAHJONG_WEB_JOBS:-$(nproc)}

web_env() {
  export EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs EM_FROZEN_CACHE=
  local cache_root=${MAHJONG_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mahjong-web}
  local em_version
  em_version=$(emcc --version 2>/dev/null | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
  export EM_CACHE="$cache_root/em-cache-$em_version"
}

cmd=${1:-}
case "$cmd" in
  build)
    shift
    targets=(mahjong)
    for arg in "$@"; do
      case "$arg" in
        --test) targets+=(mahjong_test_page) ;;
        *) echo "web.sh build: unknown option $arg" >&2; exit 2 ;;
      esac
    done
    bash scripts/deps.sh web
    prefix=$(bash scripts/web-deps.sh | tail -1)
    web_env
    export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
    # A cache made by other library versions: configure afresh, so no path of it lingers.
    if [ -f "$build_dir/CMakeCache.txt" ] && ! grep -qxF "CMAKE_FIND_ROOT_PATH:UNINITIALIZED=$prefix" "$build_dir/CMakeCache.txt"; then
      rm -f "$build_dir/CMakeCache.txt"
    fi
    # Exceptions are off by default in emscripten; coroutines' symmetric transfer needs wasm
    # tail calls with its clang 14, which also warns on each use of <experimental/coroutine>.
    launcher=()
    if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
    emcmake cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DMAHJONG_TESTS=OFF -DMAHJONG_BENCH=OFF -DMAHJONG_FUZZ=OFF \
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DPKG_CONFIG_ARGN=--static \
      -DCMAKE_CXX_FLAGS="-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine" "${launcher[@]}" \
      -DCMAKE_UNITY_BUILD="${MAHJONG_UNITY_BUILD:-OFF}" >/dev/null
    cmake --build "$build_dir" -j "$jobs" --target "${targets[@]}"
    echo "site: $build_dir/site/ ($(du -sh "$build_dir/site" | cut -f1))"
    ;;
  serve)
    port=${2:-8000}
    [ -f "$build_dir/site/index.html" ] || { echo "no site yet: run scripts/web.sh build" >&2; exit 1; }
    echo "serving $build_dir/site/ on http://127.0.0.1:$port/"
    exec python3 -m http.server --bind 127.0.0.1 --directory "$build_dir/site" "$port"
    ;;
  env)
    web_env
    echo "export EMSDK_PYTHON=$EMSDK_PYTHON NODE_PATH=$NODE_PATH EM_FROZEN_CACHE= EM_CACHE=$EM_CACHE"
    ;;
  *)
    echo "usage: scripts/web.sh build [--test] | serve [PORT] | env" >&2
    exit 2
    ;;
esac
