#!/usr/bin/env bash
# Frame times of a level in the window, at Low and at High quality: runs the level
# under a virtual display (the software renderer when there is no GPU), lets it
# settle, then reads the frame times the window lists beside a screenshot and
# prints mean and 95th-percentile frame ms, frames per second, draw calls and
# triangles per frame.
#
#   tools/frame_bench.sh [BUILD_DIR] [LEVEL_INDEX] [ENVIRONMENT] [SECONDS]
#
# Defaults: build/release, level 10 (the free battle of "GamePlay", the busiest
# soldier level), environment 3, 4 seconds of frames (at 60 frames a second of
# game time, however long they take to draw). Needs xvfb-run and python3.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
level=${2:-10}
environment=${3:-3}
seconds=${4:-4}
exe="$build/ironvale"
[ -x "$exe" ] || { echo "no $exe: build it first (cmake --build $build)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed (tools/setup.sh)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for quality in Low High; do
  cat >"$work/bench_$quality.scn" <<EOF
pref set Enviroment int $environment
static set GlobalScripts.CurrLevelIndex $level
static set QualitySettings.level "$quality"
start "GamePlay"
frames 1
seconds 1
click 640 360
frames 3
static set QualitySettings.level "$quality"
seconds 2
screenshot settle_$quality
seconds $seconds
screenshot bench_$quality
EOF
  xvfb-run -a -s "-screen 0 1600x1000x24" "$exe" --window --screen 1280x720 \
    --script "$work/bench_$quality.scn" --data-dir "$work/data_$quality" \
    --screenshot-dir "$work/shots" >"$work/log_$quality.txt" 2>&1 || {
    echo "the $quality run failed:" >&2
    tail -5 "$work/log_$quality.txt" >&2
    exit 1
  }
done

python3 - "$work/shots" <<'EOF'
import json, sys
shots = sys.argv[1]
print(f"{'quality':8} {'frames':>6} {'mean ms':>8} {'p95 ms':>8} {'fps':>6} {'draw ms':>8} "
      f"{'calls':>6} {'triangles':>10}  shadow msaa")
for q in ("Low", "High"):
    r = json.load(open(f"{shots}/bench_{q}.json"))["render"]
    ms = sorted(r["frameMs"])
    if not ms:
        print(f"{q:8} no frames measured")
        continue
    mean = sum(ms) / len(ms)
    p95 = ms[min(len(ms) - 1, int(round(0.95 * (len(ms) - 1))))]
    calls = sum(r["frameDrawCalls"]) / len(r["frameDrawCalls"])
    tris = sum(r["frameTriangles"]) / len(r["frameTriangles"])
    print(f"{q:8} {len(ms):6d} {mean:8.2f} {p95:8.2f} {1000 / mean:6.1f} {r['drawMs']:8.2f} "
          f"{calls:6.0f} {tris:10.0f}  {r['shadowMap']:6d} {r['msaa']:4d}")
EOF
