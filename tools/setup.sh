#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and play.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config nlohmann-json3-dev libgtest-dev libgmock-dev
          googletest libbenchmark-dev libjpeg-dev libpng-dev
          libssl-dev
          # 3D models: glTF 2.0 files through tinygltf
          libtinygltf-dev
          # the desktop window: SDL2, its TrueType text, OpenGL headers and the game's font
          libsdl2-dev libsdl2-ttf-dev libgl-dev fonts-dejavu-core
          # the render check draws into a virtual X display with Mesa's software OpenGL
          xvfb xauth libgl1-mesa-dri
          # the window play test sends real X events to the game
          xdotool
          # the fuzz targets (tools/fuzz.sh): clang and its libFuzzer and sanitizer runtimes
          clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
