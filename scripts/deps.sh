#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those that are missing.
#   scripts/deps.sh play   what ./play.sh needs: the toolchain, the engine's libraries, the asset pipeline
#   scripts/deps.sh test   that and what the tests and benchmarks add (./test.sh; the default)
#   scripts/deps.sh web    what ./web.sh needs: play's packages and the WebAssembly compiler
# Safe to run again and again: when everything is present it prints one quiet line.
set -euo pipefail

what=${1:-test}
case "$what" in
  play|test|web) ;;
  *) echo "usage: scripts/deps.sh [play|test|web]" >&2; exit 2 ;;
esac

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config
  # engine libraries
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libegl-dev libgles-dev
  libgl1-mesa-dri libegl-mesa0 rapidjson-dev libpugixml-dev libstb-dev
  # asset pipeline
  librsvg2-bin sox libsox-fmt-all fonts-sil-andika openclipart-svg pngquant
)
if [ "$what" = test ] || [ "$what" = web ]; then
  # the browser build (emscripten's JavaScript tools run on node and need Debian's acorn) and its server
  PACKAGES+=(emscripten node-acorn python3)
fi
if [ "$what" = test ]; then
  PACKAGES+=(
    # the browser test: headless Chromium
    chromium
    # tests, benchmarks and the fuzz preset
    libgtest-dev libgmock-dev libbenchmark-dev libsfml-dev clang libclang-rt-14-dev
    # the window test under a virtual display
    xvfb xauth
    # the README's treatment GIF (the treatment_gif target)
    imagemagick
    # host bridge tests (JNI against a real JVM)
    openjdk-17-jdk-headless
  )
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: all ${#PACKAGES[@]} packages for '$what' present"
  exit 0
fi

SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
echo "deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
