#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz and runs each of them for
# SECONDS (default 10), all at once, on a copy of its seed corpus. Fails when a target
# finds a crash, a hang, a sanitizer report or an uncaught exception; the input that did it
# is kept and the command that replays it is printed. Without clang or libFuzzer it says
# so and succeeds: the normal build does not depend on them.
#
#   scripts/fuzz.sh [SECONDS]
#   FUZZ_TARGETS="level_string board_json" scripts/fuzz.sh 60    # only some targets
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=${1:-10}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi

cxx=${FUZZ_CXX:-clang++}
cc=${FUZZ_CC:-clang}
if ! command -v "$cxx" >/dev/null 2>&1 || ! command -v "$cc" >/dev/null 2>&1; then
  echo "fuzz: $cxx or $cc not found; fuzz targets skipped (install clang to run them)"
  exit 0
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n' \
  >"$probe/probe.cpp"
if ! "$cxx" -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
  echo "fuzz: $cxx cannot link libFuzzer (-fsanitize=fuzzer); fuzz targets skipped"
  exit 0
fi

build=build-fuzz
targets=${FUZZ_TARGETS:-"level_string level_catalogue board_json saved_values remote_config script localization tool_command_line atlas"}

echo "== fuzz build ($build)"
# Optimised a little for speed, with line tables for the reports and assertions left on.
source scripts/ccache-env.sh
CC=$cc CXX=$cxx cmake -S . -B "$build" -G Ninja -DMAHJONG_FUZZ=ON -DMAHJONG_TESTS=OFF -DMAHJONG_BENCH=OFF "${MAHJONG_LAUNCHER[@]}" "${MAHJONG_UNITY[@]}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" >/dev/null
names=()
for t in $targets; do names+=("fuzz_$t"); done
cmake --build "$build" -j "$(nproc)" --target "${names[@]}"

# Inputs up to this size; the catalogue and saved boards need room for their records.
max_len() {
  case $1 in
    level_catalogue | board_json | remote_config) echo 24000 ;;
    *) echo 4096 ;;
  esac
}
# Seconds one input may take: the targets that deal boards run the winnable-deal search.
timeout_of() {
  case $1 in
    level_string | level_catalogue) echo 20 ;;
    *) echo 5 ;;
  esac
}

run=$build/fuzz-run
crashes=$build/fuzz-crashes
rm -rf "$run"
mkdir -p "$run" "$crashes"
touch "$run/started"  # inputs kept by earlier runs stay, but only this run's are reported
echo "== fuzzing each target for ${seconds}s"
pids=()
for t in $targets; do
  mkdir -p "$run/$t/corpus" "$crashes/$t"
  cp fuzz/corpus/$t/* "$run/$t/corpus/"
  args=(-max_total_time="$seconds" -timeout="$(timeout_of "$t")" -rss_limit_mb=2048 -max_len="$(max_len "$t")"
        -artifact_prefix="$root/$crashes/$t/" -print_final_stats=1)
  if [ -f "fuzz/dict/$t.dict" ]; then args+=(-dict="fuzz/dict/$t.dict"); fi
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    "$build/fuzz/fuzz_$t" "${args[@]}" "$run/$t/corpus" >"$run/$t/log.txt" 2>&1 &
  pids+=("$!")
done

# True when every given input of the target runs within its timeout on its own.
replays_in_time() {
  local target=$1 f
  shift
  for f in "$@"; do
    "$build/fuzz/fuzz_$target" -timeout="$(timeout_of "$target")" "$f" >/dev/null 2>&1 || return 1
  done
}

failed=0
i=0
for t in $targets; do
  status=0
  wait "${pids[$i]}" || status=$?
  kept=$(find "$crashes/$t" -type f -newer "$run/started")
  # Inputs replay exactly, so a timeout whose input runs in time on its own was the machine
  # being busy, not a hang.
  if [ "$status" -ne 0 ] && [ -n "$kept" ] && ! grep -qv '/timeout-' <<<"$kept" && replays_in_time "$t" $kept; then
    echo "fuzz_$t: ok (a slow input ran in time when replayed: $kept)"
  elif [ "$status" -eq 0 ]; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/$t/log.txt")
    echo "fuzz_$t: ok (${runs:-?} runs)"
  else
    failed=1
    echo "fuzz_$t: FAILED; the end of its log ($run/$t/log.txt):"
    grep -v '^#[0-9]' "$run/$t/log.txt" | tail -n 40 | sed 's/^/    /'
    for f in $kept; do
      echo "    kept input: $f"
      echo "    replay:     $build/fuzz/fuzz_$t $f"
    done
  fi
  i=$((i + 1))
done
exit $failed
