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

SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: all ${#PACKAGES[@]} packages for '$what' present"
else
  echo "deps: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser build compiles pugixml from Debian's source package (Debian ships it only as a native
# library), unpacked once into build/web-deps/. Source lines are added next to the system's own
# package lines when there are none.
if [ "$what" = test ] || [ "$what" = web ]; then
  root=$(cd "$(dirname "$0")/.." && pwd)
  deps="$root/build/web-deps"
  if ! ls "$deps"/pugixml-*/src/pugixml.cpp >/dev/null 2>&1; then
    if ! apt-get source --print-uris pugixml >/dev/null 2>&1; then
      echo "deps: adding source package lines for the browser build's pugixml"
      if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
          $SUDO tee /etc/apt/sources.list.d/molaroo-src.sources >/dev/null
      elif [ -f /etc/apt/sources.list ]; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
          $SUDO tee /etc/apt/sources.list.d/molaroo-src.list >/dev/null
      fi
      $SUDO apt-get update -qq
    fi
    echo "deps: fetching pugixml's source package into build/web-deps"
    mkdir -p "$deps"
    # (apt warns, as root, that it downloads without its sandbox user: not a fault here.)
    (cd "$deps" && apt-get source -qq pugixml 2>&1 >/dev/null | grep -v "unsandboxed as root" >&2 || true)
    ls "$deps"/pugixml-*/src/pugixml.cpp >/dev/null
  fi
fi
