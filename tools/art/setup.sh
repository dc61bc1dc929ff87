#!/bin/sh
# Installs what tools/art/generate.py needs: Debian's Python imaging and
# numeric packages and the fonts the faces are drawn with.
set -e
PKGS="python3 python3-pil python3-numpy fonts-dejavu-core fonts-noto-cjk fonts-arphic-ukai"

missing=""
for p in $PKGS; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -z "$missing" ]; then
    echo "art generator dependencies are installed"
    exit 0
fi
if [ "$(id -u)" -eq 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y $missing
else
    echo "missing:$missing"
    echo "run: sudo apt-get install -y$missing"
    exit 1
fi
