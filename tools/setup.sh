#!/usr/bin/env bash
# Installs the Debian packages a task needs:
#   tools/setup.sh play    building and playing the game
#   tools/setup.sh test    that, and the test tools
#   tools/setup.sh         everything: the tests, the benchmarks and the fuzz targets
# More than one group may be named (e.g. `play bench`).
set -euo pipefail
play=(build-essential cmake ninja-build pkg-config nlohmann-json3-dev libjpeg-dev libpng-dev
      libssl-dev
      # 3D models: glTF 2.0 files through tinygltf
      libtinygltf-dev
      # the desktop window: SDL2, its TrueType text, OpenGL, the sound clips' reader, the
      # font look-up and the game's font
      libsdl2-dev libsdl2-ttf-dev libgl-dev libgl1-mesa-dri libsndfile1-dev libfontconfig-dev
      fonts-dejavu-core)
test=(libgtest-dev libgmock-dev googletest
      # the render check draws into a virtual X display with Mesa's software OpenGL
      xvfb xauth
      # the window play test sends real X events to the game
      xdotool
      # the install test validates the desktop entry and the AppStream metadata
      desktop-file-utils appstream)
bench=(libbenchmark-dev)
# The fuzz targets (tools/fuzz.sh): clang and its libFuzzer and sanitizer runtimes, both
# Debian's default version so they always match.
fuzz=(clang libclang-rt-dev)

groups=("$@")
if [ ${#groups[@]} -eq 0 ]; then groups=(test bench fuzz); fi
packages=("${play[@]}")
for g in "${groups[@]}"; do
  case "$g" in
    play) ;;
    test) packages+=("${test[@]}") ;;
    bench) packages+=("${bench[@]}") ;;
    fuzz) packages+=("${fuzz[@]}") ;;
    *) echo "setup.sh: unknown group $g (play, test, bench, fuzz)" >&2; exit 2 ;;
  esac
done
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
