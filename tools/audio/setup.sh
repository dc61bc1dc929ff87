#!/bin/sh
# Installs oggenc (Debian's vorbis-tools), which tools/audio/generate.py encodes the music
# loop with; the cues themselves need nothing beyond Python.
set -e
if command -v oggenc >/dev/null 2>&1; then
    echo "oggenc is installed"
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "run: sudo apt-get install -y vorbis-tools"
    exit 1
fi
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y vorbis-tools
