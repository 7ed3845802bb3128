#!/usr/bin/env bash
# Shared set-up of ./play and ./test: install what is missing, then configure and build.
# Sourced by both scripts; BUILD_DIR is where the build lands.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${KOMBRIX_BUILD_DIR:-$ROOT/build}"
# The clang build with AddressSanitizer and UBSan that also holds the fuzz targets.
SANITIZE_BUILD_DIR="${KOMBRIX_SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"

# Every Debian package the build, the game and the tests need.
KOMBRIX_PACKAGES=(
  build-essential cmake pkg-config
  libbullet-dev libglm-dev libsqlite3-dev nlohmann-json3-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libasound2-dev libepoxy-dev libfontconfig-dev fonts-dejavu-core
  libegl1 libegl-mesa0 libgl1-mesa-dri libgl1
  clang-14 libclang-rt-14-dev
  python3
  libcurl4-openssl-dev
  libcpp-httplib-dev
  libsystemd-dev
  dbus-daemon
)

kombrix_install_missing() {
  local missing=()
  local pkg
  for pkg in "${KOMBRIX_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi
  echo "kombrix: installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds BUILD_DIR; extra arguments go to CMake's configure step.
kombrix_build() {
  local werror=OFF
  if [ "${CI:-}" = "true" ]; then
    werror=ON
  fi
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOMBRIX_WERROR="$werror" "$@" >/dev/null &&
    cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}

# The build with its compiler lines in $BUILD_DIR/build.log instead of on the terminal: one line while it
# runs, a count of warnings if there were any, and the log's tail (and a non-zero status) when it fails.
# Extra arguments go to CMake's configure step.
kombrix_build_quietly() {
  mkdir -p "$BUILD_DIR"
  local log="$BUILD_DIR/build.log"
  echo "kombrix: building ${BUILD_DIR#"$ROOT"/}…"
  if ! kombrix_build "$@" >"$log" 2>&1; then
    echo "kombrix: the build failed; the end of $log:" >&2
    tail -n 60 "$log" >&2
    return 1
  fi
  local warnings
  warnings="$(grep -c 'warning:' "$log" || true)"
  if [ "$warnings" -gt 0 ]; then
    echo "kombrix: $warnings compiler warning(s), see $log"
  fi
}

# Builds SANITIZE_BUILD_DIR: clang, address and undefined-behaviour sanitizers, the fuzz targets, no
# benchmarks. Warnings stay warnings here: the g++ build is the one that judges them.
kombrix_build_sanitize() {
  BUILD_DIR="$SANITIZE_BUILD_DIR" kombrix_build_quietly -DCMAKE_CXX_COMPILER=clang++-14 \
    -DKOMBRIX_SANITIZE=address,undefined -DKOMBRIX_BUILD_BENCH=OFF -DKOMBRIX_WERROR=OFF
}
