#!/usr/bin/env bash
# Fetches Debian's bullet source package (by name, through apt with a source list and list folder of
# our own, so the machine's apt set-up is neither needed nor touched) and unpacks it under DEST.
#   scripts/web-bullet.sh DEST     leaves DEST/bullet3-<version>/src with the three unity files
set -euo pipefail
dest=${1:?usage: web-bullet.sh DEST}
suite=${KOMBRIX_BULLET_SUITE:-bookworm}
mirror=${KOMBRIX_DEBIAN_MIRROR:-http://deb.debian.org/debian}
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
if compgen -G "$dest/bullet3-*/src/btBulletDynamicsAll.cpp" >/dev/null; then exit 0; fi
apt_dir="$dest/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$dest/download"
echo "deb-src $mirror $suite main" >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o Debug::NoLocking=1
  -o APT::Sandbox::User=root -qq)
apt-get "${apt_opts[@]}" update
(cd "$dest/download" && apt-get "${apt_opts[@]}" source --download-only bullet)
orig=$(ls "$dest"/download/bullet_*.orig.tar.* | head -n 1)
tar -xf "$orig" -C "$dest"
rm -rf "$apt_dir"
compgen -G "$dest/bullet3-*/src/btBulletDynamicsAll.cpp" >/dev/null || {
  echo "web-bullet.sh: $orig holds no src/btBulletDynamicsAll.cpp" >&2
  exit 1
}
