#!/bin/sh
# Hitch benchmark: the bot plays levels in the offscreen window with a frame trace, and the frames around
# each screenshot (taken at every death and finish) are set against the run's ordinary frames.
#
#   bench/hitch.sh [-b BINARY] [--window WxH] [--levels A-B] [--seed S]
#
# Defaults: 540x960, levels 1-2 and seed 1 (both completed); seed 3 level 41 ends in a crash. Prints
# each screenshot frame with the longest frame from it to 3 frames after, the run's median, p99 and
# longest frame (each level's first 10 frames, which build the scene, left out) with the five longest,
# and whether every frame
# near a screenshot stayed within 20 ms.
set -eu

binary=""
window=540x960
levels=1-2
seed=1
while [ $# -gt 0 ]; do
    case "$1" in
        -b) binary="$2"; shift 2 ;;
        --window) window="$2"; shift 2 ;;
        --levels) levels="$2"; shift 2 ;;
        --seed) seed="$2"; shift 2 ;;
        -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "hitch.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
[ -n "$binary" ] || binary="$root/build/kombrix"
[ -x "$binary" ] || { echo "hitch.sh: no kombrix binary at $binary (build first or pass -b)" >&2; exit 2; }
command -v python3 >/dev/null || { echo "hitch.sh: python3 is needed to read the trace" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/cache"
XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$binary" --autoplay --levels "$levels" --seed "$seed" --window "$window" --frame-trace "$work/trace.csv" >"$work/run.txt"
cat "$work/run.txt"

python3 - "$work/trace.csv" "$window" <<'PY'
import csv, statistics, sys
rows = list(csv.DictReader(open(sys.argv[1])))
wall = [float(r["wall_ms"]) for r in rows]
# Each level's first frames build the scene and compile what the driver has not seen yet.
settled, level = [], None
for i, r in enumerate(rows):
    if r["level"] != level:
        level, start = r["level"], i
    if i - start >= 10:
        settled.append((wall[i], i))
longest = sorted(settled, reverse=True)[:5]
settled = sorted(w for w, _ in settled)
p99 = settled[int(0.99 * (len(settled) - 1))]
print("%s: %d frames; settled frames median %.2f ms, p99 %.2f ms, longest %.2f ms"
      % (sys.argv[2], len(rows), statistics.median(settled), p99, settled[-1]))
print("longest settled frames: " + ", ".join("%.1f ms at frame %s (level %s)" % (w, rows[i]["frame"], rows[i]["level"])
                                            for w, i in longest))
worst = 0.0
shots = [i for i, r in enumerate(rows) if r["screenshot"] == "1"]
for i in shots:
    near = wall[i:i + 4]
    worst = max([worst] + near)
    print("screenshot at frame %s (level %s): that frame %.2f ms, longest of it and the next 3 %.2f ms"
          % (rows[i]["frame"], rows[i]["level"], wall[i], max(near)))
if not shots:
    print("no screenshot was taken")
    sys.exit(1)
print("frames at a screenshot within 20 ms: %s (longest %.2f ms)" % ("ok" if worst <= 20.0 else "OVER", worst))
PY
