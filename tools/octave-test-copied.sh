#!/usr/bin/env bash
# Copies the staged folder elsewhere, as a user would (toolbox/ and lib/), and runs the %!
# tests of the given functions in 32-bit GNU Octave from the copy: its MEX files must load
# with the copied lib/ beside them.
# Usage: octave-test-copied.sh <stage folder> <arch> <name>...
set -u
stage=$1 arch=$2
shift 2
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -a "$stage/toolbox" "$stage/lib" "$copy/"
"$(dirname "$0")/run-suites" "$copy/toolbox/epipolar/mex/$arch" -- "$@"
