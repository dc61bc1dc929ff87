#!/usr/bin/env bash
# Process figures where players and designers wait, on a Release build:
#   start-up   wall time from launch to the home screen in a window (Xvfb), and its peak memory
#   play       peak memory of a window run that continues a saved 144-tile board and plays hints
#   tool       wall time of `mahjong-tool deal --id` as a process, and its CPU time
# Each run is pinned to one core (taskset -c CORE). On a shared machine the wall times wait
# for the core too; the CPU times (perf stat's task-clock, when perf is there) do not. Prints
# one line per figure: the median, the fastest and the slowest of RUNS runs.
#
#   bench/process_figures.sh [--build DIR] [--runs N] [--core N]
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build-release"
RUNS=7
CORE=3
while [[ $# -gt 0 ]]; do
    case "$1" in
        --build) BUILD=$2; shift 2 ;;
        --runs) RUNS=$2; shift 2 ;;
        --core) CORE=$2; shift 2 ;;
        *) echo "usage: bench/process_figures.sh [--build DIR] [--runs N] [--core N]" >&2; exit 2 ;;
    esac
done
GAME="$BUILD/apps/game/mahjong"
TOOL="$BUILD/apps/tool/mahjong-tool"
for f in "$GAME" "$TOOL"; do
    [[ -x "$f" ]] || { echo "process_figures: no $f: build $BUILD first" >&2; exit 2; }
done
for tool in Xvfb python3 taskset /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "process_figures: missing $tool" >&2; exit 2; }
done

WORK=$(mktemp -d)
XVFB=
cleanup() {
    [[ -n "$XVFB" ]] && kill "$XVFB" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB=$!
for _ in $(seq 100); do
    [[ -s "$WORK/display" ]] && break
    sleep 0.05
done
[[ -s "$WORK/display" ]] || { echo "process_figures: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(tr -d '[:space:]' <"$WORK/display")"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

now() { date +%s.%N; }
# median, min and max of the numbers on stdin
summary() { sort -g | awk '{v[NR]=$1} END {printf "median %s  min %s  max %s\n", v[int((NR+1)/2)], v[1], v[NR]}'; }
# peak resident set of a /usr/bin/time -v report, in MB
peak_mb() { awk -F: '/Maximum resident/ {printf "%.1f\n", $2/1024}' "$1"; }

game() {  # data-dir script-lines...
    local data=$1
    shift
    printf '%s\n' "$@" >"$WORK/script.txt"
    /usr/bin/time -v -o "$WORK/time.txt" taskset -c "$CORE" "$GAME" --data-dir "$data" --size 540x960 \
        --script "$WORK/script.txt" >/dev/null 2>>"$WORK/log.txt" || { echo "process_figures: the game failed:"; grep -v "^\[info\]" "$WORK/log.txt" | tail -5; exit 1; } >&2
}

# Start-up: a fresh data folder each run; the script quits as soon as home is current.
: >"$WORK/startup.txt"
: >"$WORK/startup_mb.txt"
for _ in $(seq "$RUNS"); do
    rm -rf "$WORK/fresh"
    start=$(now)
    game "$WORK/fresh" "wait-screen home 10" "quit"
    end=$(now)
    echo "$end - $start" | bc -l >>"$WORK/startup.txt"
    peak_mb "$WORK/time.txt" >>"$WORK/startup_mb.txt"
done
echo "start-up to home (s):      $(summary <"$WORK/startup.txt")"
echo "start-up peak memory (MB): $(summary <"$WORK/startup_mb.txt")"

# Play: a player at level 100 (level 80014: 144 generated tiles) starts it from home, closes
# the start-of-game popups as a player would (the first wisdom event's start and its info,
# the special offer, the starter pack) and plays ten hinted pairs.
DATA="$WORK/play"
game "$DATA" "wait-screen home 10" "quit"
python3 "$ROOT/scripts/saved_state.py" "$DATA" set PlayerData_PlayerLevel 99
lines=("wait-screen home 10" "wait-button play 10" "press play" "wait-screen gameplay 10")
for popup in wisdom_started wisdom_info special_offer starter_pack; do
    lines+=("wait-screen $popup 10" "press close")
done
lines+=("wait-screen gameplay 10" "wait 5" "expect-screen gameplay" "expect-tiles-left 144")
for _ in $(seq 10); do lines+=("play-hint" "wait 1"); done
lines+=("quit")
: >"$WORK/play_mb.txt"
for _ in $(seq 3); do
    cp "$DATA/save.db" "$WORK/save.db.keep"
    game "$DATA" "${lines[@]}"
    cp "$WORK/save.db.keep" "$DATA/save.db"
    peak_mb "$WORK/time.txt" >>"$WORK/play_mb.txt"
done
echo "144-tile play peak memory (MB): $(summary <"$WORK/play_mb.txt")"

# The tool: a catalogue level dealt by id.
: >"$WORK/tool.txt"
: >"$WORK/tool_cpu.txt"
for _ in $(seq $((RUNS * 3))); do
    start=$(now)
    taskset -c "$CORE" "$TOOL" deal --id 80014 >/dev/null
    end=$(now)
    echo "($end - $start) * 1000" | bc -l >>"$WORK/tool.txt"
    if command -v perf >/dev/null; then
        perf stat -x, -e task-clock -o "$WORK/stat.txt" taskset -c "$CORE" "$TOOL" deal --id 80014 >/dev/null
        awk -F, '/task-clock/ {print $1}' "$WORK/stat.txt" >>"$WORK/tool_cpu.txt"
    fi
done
echo "tool deal --id (ms):       $(summary <"$WORK/tool.txt")"
[[ -s "$WORK/tool_cpu.txt" ]] && echo "tool deal --id CPU (ms):   $(summary <"$WORK/tool_cpu.txt")"
exit 0
