#!/usr/bin/env bash
# Fresh machine to a running game: install packages, build, start the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target ironvale
exec ./build/default/ironvale "$@"
