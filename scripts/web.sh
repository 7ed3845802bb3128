#!/usr/bin/env bash
# The page build: configures build-web/ with Emscripten and builds the page (build-web/page/kombrix.html).
#   scripts/web.sh [BUILD_DIR]     builds; prints nothing but errors unless KOMBRIX_VERBOSE=1
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-web}
# The Emscripten optimiser's own modules come from Debian's node packages.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${KOMBRIX_JOBS:-$(nproc)}
mkdir -p "$build"
if [[ ! -f $build/CMakeCache.txt ]]; then
  werror=OFF
  [ "${CI:-}" = "true" ] && werror=ON
  emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKOMBRIX_WERROR=$werror ${KOMBRIX_WEB_CMAKE_ARGS:-} \
    >"$build/configure.log" 2>&1 || {
    cat "$build/configure.log" >&2
    exit 1
  }
fi
if [[ ${KOMBRIX_VERBOSE:-0} == 1 ]]; then
  cmake --build "$build" --parallel "$jobs"
else
  cmake --build "$build" --parallel "$jobs" >"$build/build.log" 2>&1 || {
    grep -E "error|Error" -A3 "$build/build.log" | head -60 >&2
    exit 1
  }
fi
