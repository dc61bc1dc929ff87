#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
source scripts/ccache-env.sh
# The same configuration as the test script's build, so that neither rebuilds the other's.
cmake -S . -B build -G Ninja -DMAHJONG_BENCH=OFF "${MAHJONG_LAUNCHER[@]}" >/dev/null
cmake --build build -j "$(nproc)" --target mahjong mahjong-tool
if [ -x build/apps/game/mahjong ]; then
  exec build/apps/game/mahjong "$@"
else
  exec build/apps/tool/mahjong-tool --help
fi
