#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DMAHJONG_TESTS=OFF -DMAHJONG_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/apps/game/mahjong ]; then
  exec build/apps/game/mahjong "$@"
else
  exec build/apps/tool/mahjong-tool --help
fi
