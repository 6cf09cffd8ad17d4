#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those that are missing.
# Safe to run again and again: when everything is present it prints one quiet line.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libsfml-dev xvfb xauth
  # engine libraries
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libegl-dev libgles-dev
  libgl1-mesa-dri libegl-mesa0 rapidjson-dev libpugixml-dev libstb-dev
  # asset pipeline
  librsvg2-bin sox libsox-fmt-all fonts-sil-andika openclipart-svg
  # host bridge tests (JNI against a real JVM)
  openjdk-17-jdk-headless
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
echo "deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
