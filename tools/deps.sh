#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test.
# Usage: tools/deps.sh [build|all|authoring]
#   build      compilers and libraries only (enough for ./play)
#   all        also what the tests need (./test, CI)
#   authoring  also the tools that re-render the art and sound sources
set -euo pipefail

BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libbenchmark-dev
  libsdl2-dev libgles2-mesa-dev libegl-dev libgl1-mesa-dri libopenal-dev
  libstb-dev libsqlite3-dev libtomlplusplus-dev
)
TEST_PACKAGES=(
  xvfb xauth imagemagick
  clang-format clang-tidy  # ./test checks the format and runs the static analysis
  emscripten nodejs npm chromium terser  # terser: the web build's scripts made smaller
  python3
  sox libsox-fmt-all
  vorbis-tools pngquant zopfli python3-fonttools  # the web build's smaller assets (tools/web_assets.py)
)
AUTHORING_PACKAGES=(
  librsvg2-bin fonts-bebas-neue fonts-lobster fonts-open-sans
  vorbis-tools espeak-ng
)

want=("${BUILD_PACKAGES[@]}")
case "${1:-all}" in
  build) ;;
  all) want+=("${TEST_PACKAGES[@]}") ;;
  authoring) want+=("${TEST_PACKAGES[@]}" "${AUTHORING_PACKAGES[@]}") ;;
  *) echo "usage: tools/deps.sh [build|all|authoring]" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js may come from outside Debian (a node on PATH is enough).
if command -v node >/dev/null && command -v npm >/dev/null; then
  missing=("${missing[@]/nodejs}"); missing=("${missing[@]/npm}")
fi
read -ra missing <<< "${missing[*]:-}"
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
