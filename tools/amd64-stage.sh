#!/usr/bin/env bash
# The 64-bit stage of `make check`, run inside the amd64 root (tools/amd64-root.sh run):
#   1. the native x86-64 CMake build (.mexa64 against the stand-in host) and its kernel and
#      stand-in host tests;
#   2. every function built with 64-bit Octave's own mex tools (build_mex.m, under -R2017b
#      and -R2018a) and its %! tests, with the Octave suites of tests/octave;
#   3. the results of the 64-bit build compared with the 32-bit build's on the inputs the
#      32-bit Octave wrote (make crosscheck-inputs).
# The package test runs on its own, without the root's Eigen (make check-amd64).
# Usage: amd64-stage.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
out=$build/amd64
start=$SECONDS
# Temporary files in the build tree, not the root's /tmp (mex -R2018a of Octave 7 leaves one
# behind for every call).
export TMPDIR=$out/tmp
rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"
step() { echo "== amd64: $* ($((SECONDS - start)) s)"; }

step "native CMake build"
cmake -S . -B "$out/cmake" > /dev/null
cmake --build "$out/cmake" -j"$(nproc)" -- --no-print-directory
ctest --test-dir "$out/cmake" -j"$(nproc)" --output-on-failure

for api in -R2017b -R2018a; do
  step "build_mex $api and the Octave tests"
  tools/host-build-check . "$out/mex$api" "$api"
done

step "results against the 32-bit build's"
octave-cli --norc --no-gui -q --no-history --eval "
  addpath('$out/mex-R2018a', 'tests/crosscheck');
  crosscheck_compare('$build/crosscheck');"

step "done"
