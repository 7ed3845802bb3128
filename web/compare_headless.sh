#!/usr/bin/env bash
# Plays the bot's levels FROM..TO headless natively and in wasm (Node) and fails when any result differs
# (CPU figures aside). Exits 77 (skipped) when the desktop build is missing.
#   web/compare_headless.sh NATIVE_KOMBRIX NODE WASM_JS DATA_DIR FROM TO
set -euo pipefail
native=$1 node=$2 wasm=$3 data=$4 from=$5 to=$6
if [[ ! -x $native ]]; then
  echo "no desktop build at $native: nothing to compare with"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
strip_cpu() { sed 's/; CPU per frame.*//'; }
XDG_DATA_HOME=$scratch "$native" --headless --autoplay --levels "$from-$to" | strip_cpu >"$scratch/native"
"$node" --no-experimental-fetch "$wasm" "$data" "$from" "$to" | grep -v "^ticks:" | strip_cpu >"$scratch/wasm"
cat "$scratch/wasm"
diff -u "$scratch/native" "$scratch/wasm"
