#!/usr/bin/env bash
# Checks the form of a staged MEX file: a 32-bit x86 shared library that exports only
# mexFunction and mexVersion in version node MEX, needs exactly libmx, libmex, libm and libc
# in that order, has the toolbox run path, allocates no memory of its own, and carries the
# interface version text. With --host-scratch the file may take scratch memory from the host
# (mxMalloc, mxCalloc, mxFree), which the host frees when a call fails; never from libc.
# Usage: check-form.sh <file.mexglx> [--host-scratch]
set -u
file=$1
scratch=${2:-}
failures=0
fail() { echo "FAIL $(basename "$file"): $*"; failures=$((failures + 1)); }

header=$(readelf -h "$file") || { echo "FAIL: cannot read $file"; exit 1; }
grep -q 'Class:[[:space:]]*ELF32' <<<"$header" || fail "not ELF32"
grep -q 'Machine:[[:space:]]*Intel 80386' <<<"$header" || fail "not i386"
grep -q 'Type:[[:space:]]*DYN' <<<"$header" || fail "not a shared library"

dynamic=$(readelf -d "$file")
needed=$(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic" | tr '\n' ' ')
[ "$needed" = "libmx.so libmex.so libm.so.6 libc.so.6 " ] || fail "NEEDED is '$needed'"
runpath=$(sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p' <<<"$dynamic")
[ "$runpath" = '$ORIGIN/../../../../lib' ] || fail "run path is '$runpath'"

# Defined global symbols of the dynamic table, with their versions (the version node's own
# absolute symbol aside).
exports=$(readelf --dyn-syms -W "$file" |
  awk '$5 == "GLOBAL" && $7 != "UND" && $7 != "ABS" { print $8 }' | sort | tr '\n' ' ')
[ "$exports" = "mexFunction@@MEX mexVersion@@MEX " ] || fail "exports are '$exports'"
readelf -V "$file" | grep -q 'Name: MEX$' || fail "no version node MEX"

# No memory of its own: what the host creates is the only allocation of a call.
forbidden='malloc|calloc|realloc|free|memalign|posix_memalign|aligned_alloc|valloc|_Zn[wa].*|_Zd[la].*'
[ "$scratch" = --host-scratch ] || forbidden="$forbidden|mx(Malloc|Calloc|Realloc|Free)"
allocators=$(readelf --dyn-syms -W "$file" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }' |
  grep -E "^($forbidden)\$" | tr '\n' ' ')
[ -z "$allocators" ] || fail "allocates memory itself: $allocators"

grep -q 'MATLAB R12 native' "$file" || fail "no version text"

[ $failures -eq 0 ] && echo "ok $(basename "$file")"
exit $((failures > 0))
