#!/usr/bin/env bash
# The page build's budgets, measured (a report, never a verdict):
#   page weight   kombrix.{html,js,wasm,data} gzip -9'd, against 4 MB
#   first frame   median over N loads in headless Chromium (performance.now() at the end of the first
#                 frame), against the desktop's cold start (bench/startup.sh: process start to first present)
#   headless tick the bot's levels FROM..TO in wasm under Node against the same program built natively
# Usage: bench/web.sh [-n RUNS] [--levels FROM-TO]   (build-web/ and build/ must be built)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=5 levels=1-20
while [ $# -gt 0 ]; do
  case $1 in
    -n) runs=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    *) echo "web.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
page=$root/build-web/page
[ -f "$page/kombrix.wasm" ] || { echo "web.sh: no page in $page (./test --web or scripts/web.sh first)" >&2; exit 2; }
[ -x "$root/build/kombrix_headless_tick" ] || { echo "web.sh: no build/kombrix_headless_tick (build the desktop first)" >&2; exit 2; }

total=0
for f in kombrix.html kombrix.js kombrix.wasm kombrix.data; do
  size=$(gzip -9 -c "$page/$f" | wc -c)
  total=$((total + size))
  printf '  %-14s %9d bytes raw, %9d gzip -9\n' "$f" "$(stat -c %s "$page/$f")" "$size"
done
awk -v t="$total" 'BEGIN { printf "page weight: %.2f MB compressed (budget 4 MB)\n", t / 1e6 }'

web_line=$(/usr/bin/python3 "$root/web/check.py" "$page" --only "" --first-frame-runs "$runs" | grep '^first frame')
web_ms=$(sed -E 's/.*median ([0-9.]+) ms.*/\1/' <<<"$web_line")
desktop_ms=$("$root/bench/startup.sh" -n "$runs" -b "$root/build/kombrix" | sed -nE 's/.*first frame presented: median ([0-9.]+) ms.*/\1/p')
echo "$web_line"
echo "desktop cold start to first present: median $desktop_ms ms"
awk -v w="$web_ms" -v d="$desktop_ms" 'BEGIN { printf "first frame: web / desktop = %.2f (budget 2)\n", w / d }'

from=${levels%-*} to=${levels#*-}
tick() { "$@" "$root/content/data" "$from" "$to" | sed -nE 's/^ticks: .*, ([0-9.]+) ms a tick.*/\1/p'; }
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
native=$(for _ in $(seq "$runs"); do tick "$root/build/kombrix_headless_tick"; done | median)
wasm=$(for _ in $(seq "$runs"); do tick node --no-experimental-fetch "$root/build-web/kombrix_web_headless.js"; done | median)
echo "headless tick, levels $levels: native median $native ms, wasm (Node) median $wasm ms"
awk -v w="$wasm" -v n="$native" 'BEGIN { printf "headless tick: wasm / native = %.2f (budget 2)\n", w / n }'
