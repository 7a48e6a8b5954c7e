#!/usr/bin/env bash
# Headless figures of the shipped levels as players play them: for each level, the
# start-up to the first frame, simulated seconds per wall second over 60 s of play
# past the Play button, and the process's peak memory. Builds the release preset.
#   bash tools/level_figures.sh [SECONDS]
# The benchmark program's BM_PlayLevel takes the same figures from inside, with the
# same choice of level, the same second behind Play and the same 60 s: its start-up
# leaves out the process start and exit, and its memory leaves out the program's
# own, so its figures run a little ahead of these.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake --preset release >/dev/null
cmake --build build/release --target ironvale >/dev/null
exe=build/release/ironvale
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# name | scene | the lines that choose the level
levels=(
  "first mission, level 1|GamePlay 7|pref set CurrentLevel int 1;static set GlobalScripts.CurrLevelIndex 0"
  "bottle level 11|GamePlay 7|pref set CurrentLevel int 11;static set GlobalScripts.CurrLevelIndex 10"
  "soldier level (mission 3, level 1)|GamePlay|static set GlobalScripts.CurrLevelIndex 20"
  "plane level (mission 4, level 1)|GamePlay|static set GlobalScripts.CurrLevelIndex 30"
)

now() { date +%s.%N; }
printf '| level | start-up to the first frame | simulated s per wall s (%s s of play) | peak memory |\n' "$seconds"
printf '|---|---|---|---|\n'
for entry in "${levels[@]}"; do
  IFS='|' read -r name scene choose <<<"$entry"
  tr ';' '\n' <<<"$choose" >"$work/start.scn"
  printf 'start "%s"\nframes 1\n' "$scene" >>"$work/start.scn"
  cp "$work/start.scn" "$work/play.scn"
  printf 'seconds 1\npress PlayButton\nseconds %s\n' "$seconds" >>"$work/play.scn"
  # The start-up: best of three runs of loading the level and drawing one frame.
  best=""
  for _ in 1 2 3; do
    t0=$(now)
    "$exe" --script "$work/start.scn" --data-dir "$work/data" >/dev/null 2>&1
    t1=$(now)
    ms=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print (b - a) * 1000 }')
    if [ -z "$best" ] || awk -v m="$ms" -v b="$best" 'BEGIN { exit !(m < b) }'; then best=$ms; fi
  done
  rm -rf "$work/data"
  t0=$(now)
  # GNU time (Debian's "time" package) gives the peak resident memory.
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f '%M' -o "$work/rss" "$exe" --script "$work/play.scn" --data-dir "$work/data" \
      >/dev/null 2>&1
  else
    "$exe" --script "$work/play.scn" --data-dir "$work/data" >/dev/null 2>&1
    echo 0 >"$work/rss"
  fi
  t1=$(now)
  rm -rf "$work/data"
  ratio=$(awk -v a="$t0" -v b="$t1" -v s="$seconds" 'BEGIN { print (s + 1) / (b - a) }')
  printf '| %s | %.0f ms | %.0f | %.0f MB |\n' "$name" "$best" "$ratio" "$(awk -v k="$(cat "$work/rss")" 'BEGIN { print k / 1024 }')"
done
