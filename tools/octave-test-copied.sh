#!/usr/bin/env bash
# Copies the staged folder elsewhere, as a user would, and runs a function's %! tests in
# 32-bit GNU Octave from the copy: its MEX files must load with the copied lib/ beside them.
# Usage: octave-test-copied.sh <stage folder> <arch> <name>
set -u
stage=$1 arch=$2 name=$3
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -a "$stage/toolbox" "$stage/lib" "$copy/"
"$(dirname "$0")/octave-test.sh" "$name" "$copy/toolbox/epipolar/mex/$arch"
