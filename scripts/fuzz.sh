#!/usr/bin/env bash
# Runs every fuzz target of a sanitizer build for SECONDS each (default 30), from the committed seeds in
# tests/fuzz/corpus/NAME and the build's fuzz-seeds/NAME (the shipped data files), plus whatever it
# finds on the way (kept in a scratch folder, not committed).
# Any crash, leak, UB report, broken invariant, timeout or out-of-memory fails the run; the reproducer
# lands in tests/fuzz/findings/NAME/ and is replayed by passing it to the target binary.
#
#   scripts/fuzz.sh [SECONDS] [NAME...]     e.g. scripts/fuzz.sh 600 level_play
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${KOMBRIX_SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"
seconds="${1:-30}"
shift || true
if [ "$#" -eq 0 ]; then
  set -- $(cd "$BUILD_DIR" && ls kombrix_fuzz_* | sed 's/^kombrix_fuzz_//')
fi

# A single input may take this long (a level played to its end under the sanitizers is the slowest).
unit_timeout() { case "$1" in level_play) echo 120 ;; *) echo 25 ;; esac; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=()
for name in "$@"; do
  binary="$BUILD_DIR/kombrix_fuzz_$name"
  if [ ! -x "$binary" ]; then
    echo "fuzz: $binary is missing (build the sanitizer build first: ./test --sanitize)" >&2
    exit 2
  fi
  findings="$ROOT/tests/fuzz/findings/$name"
  mkdir -p "$findings" "$work/$name"
  echo "fuzz: $name for ${seconds} s"
  # New inputs go to the scratch folder, the first one named; the seed folders are only read.
  seeds=()
  for dir in "$ROOT/tests/fuzz/corpus/$name" "$BUILD_DIR/fuzz-seeds/$name"; do
    if [ -d "$dir" ]; then seeds+=("$dir"); fi
  done
  if ! "$binary" -max_total_time="$seconds" -timeout="$(unit_timeout "$name")" -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$findings/" "$work/$name" "${seeds[@]}" \
       >"$work/$name.log" 2>&1; then
    failed+=("$name")
    tail -n 60 "$work/$name.log" >&2
    echo "fuzz: $name FAILED; reproducer(s): $(ls -1 "$findings" | sed "s|^|$findings/|" | tr '\n' ' ')" >&2
  else
    grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$work/$name.log" | tr '\n' ' ' | sed 's/^/  /'
    echo
  fi
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: no findings"
