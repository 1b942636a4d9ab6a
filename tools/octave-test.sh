#!/usr/bin/env bash
# Runs the %! tests of <name>.m in 32-bit GNU Octave against the staged MEX file.
# Usage: octave-test.sh <toolbox-dir> <name>
set -u
dir=$1 name=$2
exec octave-cli --norc --no-gui -q --eval \
  "addpath('$dir'); [n, m] = test('$name', 'quiet', stdout); exit(n != m || m == 0)"
