#!/bin/bash
# SPDX-License-Identifier: Zlib
# Checks the arm64 Debian packages against the amd64 ones (run's test command builds
# both): each is Architecture arm64, holds the same files with the same modes, with
# aarch64-linux-gnu for x86_64-linux-gnu in their paths, and has the same dependencies;
# every program and library in it is an aarch64 ELF file; lintian finds no error.
# Usage: arm64_packages_test.sh AMD64_DEB_FOLDER ARM64_DEB_FOLDER
set -euo pipefail
amd64_dir=$1
arm64_dir=$2
status=0

fail() {
  echo "FAILED: $*" >&2
  status=1
}

# The modes and paths (and link targets) of a package's files.
listing() {
  dpkg-deb -c "$1" | awk '{ $2 = $3 = $4 = $5 = ""; print }'
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for arm64 in "$arm64_dir"/*_arm64.deb; do
  name=$(dpkg-deb -f "$arm64" Package)
  amd64=$(echo "$amd64_dir/${name}"_*_amd64.deb)
  [ -f "$amd64" ] || { fail "no amd64 package $name in $amd64_dir"; continue; }
  [ "$(dpkg-deb -f "$arm64" Architecture)" = arm64 ] || fail "$name: Architecture $(dpkg-deb -f "$arm64" Architecture)"
  if ! diff <(listing "$amd64" | sed 's/x86_64-linux-gnu/aarch64-linux-gnu/g') <(listing "$arm64"); then
    fail "$name: its files differ from the amd64 package's (above: < amd64, > arm64)"
  fi
  [ "$(dpkg-deb -f "$arm64" Depends)" = "$(dpkg-deb -f "$amd64" Depends)" ] ||
    fail "$name: Depends $(dpkg-deb -f "$arm64" Depends), amd64 $(dpkg-deb -f "$amd64" Depends)"
  rm -rf "$work/$name"
  dpkg-deb -x "$arm64" "$work/$name"
  elf=$(find "$work/$name" -type f -exec file {} + | grep ': *ELF' || true)
  [ -n "$elf" ] || fail "$name: no ELF file"
  other=$(grep -v 'ARM aarch64' <<<"$elf" || true)
  [ -z "$other" ] || fail "$name: not aarch64: $other"
  echo "$name: $(listing "$arm64" | wc -l) entries, $(grep -c . <<<"$elf") ELF files" \
    "($(dpkg-deb -f "$arm64" Architecture))"
done

echo "== lintian (arm64)"
lintian --fail-on error "$arm64_dir"/*_arm64.deb || status=1
exit "$status"
