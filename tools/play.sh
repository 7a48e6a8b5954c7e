#!/usr/bin/env bash
# Fresh machine to a running game: install what playing needs, build it optimised
# (the `play` preset, build/play, no tests), start the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh play
cmake --preset play >/dev/null
cmake --build --preset play --target ironvale
exec ./build/play/ironvale "$@"
