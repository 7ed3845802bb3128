#!/bin/sh
# Start-up benchmark: runs kombrix N times under SDL's offscreen driver, each with fresh XDG folders,
# and prints the median time from process start to the end of the first present (as the app reports
# it with KOMBRIX_STARTUP_TRACE=1) and the median peak resident memory (from /usr/bin/time).
#
#   bench/startup.sh [-n RUNS] [-b BINARY] [--warm] [--against BARE] [-- KOMBRIX-ARGS...]
#
# --warm keeps one cache folder for all runs (after one unmeasured run), so Mesa's shader cache is
# warm as on any launch after the first; by default every run starts with an empty one.
# --against BARE runs the baseline program BARE (build/kombrix_bare) after each game run, with the
# same folders, and adds its medians and the game's ratios to them.
set -eu

runs=7
binary=""
warm=0
against=""
while [ $# -gt 0 ]; do
    case "$1" in
        -n) runs="$2"; shift 2 ;;
        -b) binary="$2"; shift 2 ;;
        --warm) warm=1; shift ;;
        --against) against="$2"; shift 2 ;;
        --) shift; break ;;
        -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "startup.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
[ $# -gt 0 ] || set -- --frames 1

root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "$binary" ]; then
    for b in "$root/build/kombrix" "$root"/build-*/kombrix; do
        if [ -x "$b" ]; then binary="$b"; break; fi
    done
fi
[ -n "$binary" ] && [ -x "$binary" ] || { echo "startup.sh: no kombrix binary (build first or pass -b)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "startup.sh: /usr/bin/time is needed for the peak memory" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# One run of BINARY ARGS...: prints "<ms to first present> <peak KiB> <wall s>", or fails.
run_once() {
    program="$1"
    shift
    home="$work/run"
    rm -rf "$home"
    mkdir -p "$home/data"
    cache="$home/cache"
    if [ "$warm" = 1 ]; then cache="$work/cache"; fi
    mkdir -p "$cache"
    if ! XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$cache" SDL_VIDEODRIVER=offscreen KOMBRIX_STARTUP_TRACE=1 \
        /usr/bin/time -f '%M %e' -o "$work/time" "$program" "$@" >"$work/out" 2>"$work/err"; then
        echo "startup.sh: the run failed:" >&2
        cat "$work/err" >&2
        return 1
    fi
    first=$(sed -n 's/^kombrix startup: first frame presented *at *\([0-9.]*\) ms.*/\1/p' "$work/err")
    [ -n "$first" ] || { echo "startup.sh: no first-frame mark (is the binary too old?)" >&2; return 1; }
    echo "$first $(tail -n 1 "$work/time")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

if [ -n "$against" ] && [ ! -x "$against" ]; then echo "startup.sh: no baseline program $against" >&2; exit 2; fi
if [ "$warm" = 1 ]; then
    run_once "$binary" "$@" >/dev/null
    if [ -n "$against" ]; then run_once "$against" >/dev/null; fi
fi
: >"$work/results"
: >"$work/bare"
i=0
while [ "$i" -lt "$runs" ]; do
    run_once "$binary" "$@" >>"$work/results"
    if [ -n "$against" ]; then run_once "$against" >>"$work/bare"; fi
    i=$((i + 1))
done

echo "kombrix start-up: $runs runs of $binary $* ($( [ "$warm" = 1 ] && echo 'warm shader cache' || echo 'fresh XDG folders'))"
echo "  first frame presented: median $(cut -d' ' -f1 "$work/results" | median) ms after process start" \
     "(runs: $(cut -d' ' -f1 "$work/results" | tr '\n' ' ' | sed 's/ $//'))"
echo "  peak resident memory:  median $(cut -d' ' -f2 "$work/results" | median | awk '{ printf "%.1f", $1 / 1024 }') MiB"
echo "  whole run:             median $(cut -d' ' -f3 "$work/results" | median) s"
if [ -n "$against" ]; then
    game_ms=$(cut -d' ' -f1 "$work/results" | median)
    game_kib=$(cut -d' ' -f2 "$work/results" | median)
    bare_ms=$(cut -d' ' -f1 "$work/bare" | median)
    bare_kib=$(cut -d' ' -f2 "$work/bare" | median)
    echo "  baseline $against, interleaved run for run:"
    echo "  bare first frame presented: median $bare_ms ms; game / bare = $(awk -v a="$game_ms" -v b="$bare_ms" 'BEGIN { printf "%.2f", a / b }')"
    echo "  bare peak resident memory:  median $(awk -v k="$bare_kib" 'BEGIN { printf "%.1f", k / 1024 }') MiB; game / bare = $(awk -v a="$game_kib" -v b="$bare_kib" 'BEGIN { printf "%.2f", a / b }')"
fi
