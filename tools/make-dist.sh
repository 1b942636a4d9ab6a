#!/usr/bin/env bash
# Writes the Octave package epipolar-<version>.tar.gz: DESCRIPTION (the version from
# package/VERSION, the date of the last commit), an INDEX of the functions of functions.txt
# and of the examples, COPYING, inst/ with each function's help file and the examples, and
# src/ with the sources and help files in their folders, the Eigen headers they include (eigen3/, from
# EIGEN_DIR, default /usr/include/eigen3, with their licence), build_mex.m for MATLAB, and
# the Makefile that pkg install runs to build the MEX files with the installing Octave's
# mkoctfile: package/Makefile.in with one explicit rule per function written here, so that
# nothing reads functions.txt at install time.
# post_install.m puts each help file beside its MEX file, where Octave reads help from.
# Usage: make-dist.sh <output .tar.gz>
set -euo pipefail
out=$1
project=$(cd "$(dirname "$0")/.." && pwd)
version=$(head -n 1 "$project/package/VERSION")
date=$(git -C "$project" log -1 --format=%cs 2> /dev/null || date -u +%F)
eigen=${EIGEN_DIR:-/usr/include/eigen3}
entries=$(sed -e 's/#.*//' "$project/functions.txt" | awk 'NF')
list=$(awk '$1 != "shared"' <<<"$entries")        # functions: name [uses ...]
functions=$(awk '{ print $1 }' <<<"$list")
shared=$(awk '$1 == "shared" { print $2 }' <<<"$entries")  # folders of shared kernels
[ -f "$eigen/Eigen/Dense" ] || { echo "make-dist: no Eigen headers in $eigen (set EIGEN_DIR)" >&2; exit 1; }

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
cp "$project/functions.txt" "$project/build_mex.m" "$pkg/src/"
cp "$project"/mexframe/*.h "$project/mexframe/gateway.cpp" "$pkg/src/mexframe/"
for name in $functions; do
  cp "$project/$name/$name.m" "$pkg/inst/"
  mkdir -p "$pkg/src/$name"
  cp "$project/$name"/*.h "$project/$name"/*.cpp "$project/$name/$name.m" "$pkg/src/$name/"
done
for name in $shared; do
  mkdir -p "$pkg/src/$name"
  cp "$project/$name"/*.h "$project/$name"/*.cpp "$pkg/src/$name/"
done

# Eigen: the modules <Eigen/Dense> includes, MPL2 (with a few BSD-licensed backend headers
# that stay inactive); the licence text and Debian's record of which file has which.
modules="Dense Core LU Cholesky QR SVD Geometry Householder Jacobi Eigenvalues"
mkdir -p "$pkg/src/eigen3/Eigen/src"
for module in $modules; do
  cp "$eigen/Eigen/$module" "$pkg/src/eigen3/Eigen/"
  if [ -d "$eigen/Eigen/src/$module" ]; then cp -r "$eigen/Eigen/src/$module" "$pkg/src/eigen3/Eigen/src/"; fi
done
cp -r "$eigen/Eigen/src/misc" "$eigen/Eigen/src/plugins" "$pkg/src/eigen3/Eigen/src/"
cp /usr/share/common-licenses/MPL-2.0 "$pkg/src/eigen3/COPYING.MPL2"
if [ -f /usr/share/doc/libeigen3-dev/copyright ]; then
  cp /usr/share/doc/libeigen3-dev/copyright "$pkg/src/eigen3/copyright"
fi

# The Makefile's rules: each function's gateway (<name>/<name>*.cpp) and kernel (the other
# .cpp files of <name>/), the kernels of the functions and shared folders it uses (all the
# .cpp files of a shared folder), and the frame.
objects() {  # <folder> gateway|kernel
  local file
  for file in "$project/$1"/*.cpp; do
    file=${file##*/}
    if grep -qx "$1" <<<"$shared"; then
      [ "$2" = kernel ] && printf ' %s' "$1/${file%.cpp}.o"
      continue
    fi
    case "$file" in "$1"*) [ "$2" = gateway ] && printf ' %s' "$1/${file%.cpp}.o" ;;
                    *) [ "$2" = kernel ] && printf ' %s' "$1/${file%.cpp}.o" ;; esac
  done
  return 0
}
{
  cat "$project/package/Makefile.in"
  echo "FOLDERS :=$(printf ' %s' $functions $shared)"
  echo "all:$(printf ' %s.mex' $functions)"
  while read -r name uses; do
    printf '%s.mex:%s%s' "$name" "$(objects "$name" gateway)" "$(objects "$name" kernel)"
    for used in $uses; do printf '%s' "$(objects "$used" kernel)"; done
    echo " mexframe/gateway.o"
  done <<<"$list"
} > "$pkg/src/Makefile"

mkdir -p "$(dirname "$out")"
tar -C "$work" --owner=0 --group=0 --numeric-owner --sort=name -czf "$out" \
  "epipolar-$version"
echo "wrote $out"
