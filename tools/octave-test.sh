#!/usr/bin/env bash
# Runs the %! tests of a function (or of a file) in 32-bit GNU Octave, with the given
# folders on the path; fails when any test fails or none ran.
# Usage: octave-test.sh <name-or-file> <folder>...
set -u
name=$1
shift
path=$(printf "'%s', " "$@")
exec octave-cli --norc --no-gui -q --eval \
  "addpath(${path%, }); [n, m] = test('$name', 'quiet', stdout); exit(n != m || m == 0)"
