#!/usr/bin/env bash
# Checks the staged libmx.so and libmex.so: each an empty shim, a shared library whose
# SONAME is its file name, with no dependencies and no symbols of its own, so that the host
# that loads a MEX file supplies every function.
# Usage: check-shims.sh <stage/lib folder>
set -u
failures=0
for lib in libmx.so libmex.so; do
  file=$1/$lib
  fail() { echo "FAIL $lib: $*"; failures=$((failures + 1)); }
  dynamic=$(readelf -d "$file") || { fail "cannot read $file"; continue; }
  soname=$(sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p' <<<"$dynamic")
  [ "$soname" = "$lib" ] || fail "SONAME is '$soname'"
  needed=$(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic" | tr '\n' ' ')
  [ -z "$needed" ] || fail "needs $needed"
  defined=$(readelf --dyn-syms -W "$file" |
    awk '$1 ~ /^[0-9]+:$/ && $7 != "UND" && $7 != "ABS" && $4 != "SECTION" && $8 != "" { print $8 }' | tr '\n' ' ')
  [ -z "$defined" ] || fail "defines $defined"
  [ $failures -eq 0 ] && echo "ok $lib"
done
exit $((failures > 0))
