#!/usr/bin/env bash
# Writes the Octave package epipolar-<version>.tar.gz: DESCRIPTION (the version from
# package/VERSION, the date of the last commit), an INDEX of the functions of functions.txt
# and of the examples, COPYING, inst/ with each function's help file and the examples, and
# src/ with the sources in their folders, functions.txt and the Makefile that pkg install
# runs to build the MEX files with the installing Octave's mkoctfile.
# post_install.m puts each help file beside its MEX file, where Octave reads help from.
# Usage: make-dist.sh <output .tar.gz>
set -euo pipefail
out=$1
project=$(cd "$(dirname "$0")/.." && pwd)
version=$(head -n 1 "$project/package/VERSION")
date=$(git -C "$project" log -1 --format=%cs 2> /dev/null || date -u +%F)
functions=$(sed -e 's/#.*//' "$project/functions.txt" | awk 'NF { print $1 }')

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pkg=$work/epipolar-$version
mkdir -p "$pkg/inst" "$pkg/src/mexframe"

sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$date/" "$project/package/DESCRIPTION.in" \
  > "$pkg/DESCRIPTION"
cp "$project/COPYING" "$project/package/post_install.m" "$pkg/"
{
  echo "epipolar >> Fundamental matrix of two views"
  echo "Functions"
  for name in $functions; do echo " $name"; done
  echo "Examples"
  for file in "$project"/examples/*.m; do echo " $(basename "$file" .m)"; done
} > "$pkg/INDEX"

cp "$project"/examples/*.m "$pkg/inst/"
cp "$project/functions.txt" "$project/package/Makefile" "$pkg/src/"
cp "$project"/mexframe/*.h "$project/mexframe/gateway.cpp" "$pkg/src/mexframe/"
for name in $functions; do
  cp "$project/$name/$name.m" "$pkg/inst/"
  mkdir -p "$pkg/src/$name"
  cp "$project/$name"/*.h "$project/$name"/*.cpp "$pkg/src/$name/"
done

mkdir -p "$(dirname "$out")"
tar -C "$work" --owner=0 --group=0 --numeric-owner --sort=name -czf "$out" \
  "epipolar-$version"
echo "wrote $out"
