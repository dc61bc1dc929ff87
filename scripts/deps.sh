#!/usr/bin/env bash
# Installs the Debian packages the build needs. As root it runs apt-get; otherwise
# it prints the exact command and stops, so nothing is installed behind the user's back.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev
  nlohmann-json3-dev libsqlite3-dev libcli11-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev libssl-dev
  fonts-dejavu-core fonts-noto-cjk
  xvfb xauth xdotool libgl1-mesa-dri
)

# `deps.sh web`: what the browser build and its test need instead (scripts/web.sh).
if [ "${1:-}" = web ]; then
  PACKAGES=(
    emscripten cmake ninja-build pkg-config dpkg-dev gcc make tcl python3
    nlohmann-json3-dev libcli11-dev fonts-dejavu-core chromium nodejs
  )
  # npm ships with some nodejs builds; Debian's comes as its own package.
  command -v npm >/dev/null || PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "These packages are missing. Install them with:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
