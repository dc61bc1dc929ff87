#!/usr/bin/env bash
# Installs what is missing, then builds and tests twice: a normal build and one with
# the address and undefined-behaviour sanitizers; plays the game in a window under Xvfb and in
# a browser (scripts/web-e2e), and runs each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export MAHJONG_UNITY_BUILD=${MAHJONG_UNITY_BUILD:-ON}
source scripts/ccache-env.sh

jobs=$(nproc)
run_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DMAHJONG_BENCH=OFF "${MAHJONG_LAUNCHER[@]}" "${MAHJONG_UNITY[@]}" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600)
}

stage() { echo "== $* (at ${SECONDS}s)"; }

# The browser build's toolchain and libraries take minutes to fetch and build, much of it
# single-threaded configure steps and downloads: prepare them at the lowest priority beside
# the native builds, so they use the time those leave idle. The browser stage waits for them;
# it runs both scripts again, which then return at once (or fail or skip as they would have).
web_prep_log=$(mktemp)
setsid -w nice -n 19 bash -c 'bash scripts/deps.sh web && bash scripts/web-deps.sh' >"$web_prep_log" 2>&1 &
web_prep=$!
# Its own process group, so that a failing stage does not leave it building behind us.
trap 'kill -- -"$web_prep" 2>/dev/null || true' EXIT

stage "normal build"
# Optimised as shipped, without debug information, which is a third of the compile work;
# every test also runs in the sanitizer build below, which has line tables.
run_build build -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g0 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g0 -DNDEBUG"
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  stage "window end-to-end (Xvfb)"
  scripts/window-e2e --build build
else
  echo "== window end-to-end skipped: Xvfb or xdotool missing"
fi
stage "browser end-to-end (emscripten, headless Chromium; skipped when it cannot be installed)"
wait "$web_prep" || echo "   (preparing the browser toolchain failed; the browser stage tries again: $web_prep_log)"
scripts/web-e2e
stage "sanitizer build (address, undefined)"
# Line tables are all a sanitizer report needs. Unoptimised: -O1 compiles almost twice as
# long, which on a small machine costs more than the slower tests it saves.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_build build-asan -DMAHJONG_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DCMAKE_C_FLAGS_DEBUG="-O0 -g1"
stage "fuzz targets (libFuzzer; skipped without clang)"
bash scripts/fuzz.sh 10
stage "all done"
