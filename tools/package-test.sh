#!/usr/bin/env bash
# Installs the Octave package into a temporary prefix, with temporary package lists, so the
# system's own lists are never read or written, and tests it there (tools/package-check);
# then builds it again with the build_mex.m it carries, from the unpacked tarball, and runs
# its functions' tests; and checks that the system's package lists are as they were.
# make check-amd64 runs it in the amd64 root with the system's Eigen hidden
# (EPIPOLAR_AMD64_HIDE), so that both builds must use the copy the package carries.
# Usage: package-test.sh <epipolar-<version>.tar.gz>
set -euo pipefail
tarball=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tools=$(cd "$(dirname "$0")" && pwd)
if [ -f /usr/include/eigen3/Eigen/Core ]; then
  echo "package-test: the system's Eigen is there too (/usr/include/eigen3)"
else
  echo "package-test: no system Eigen"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

lists() {  # the system's package lists (the global one, and root's own), as checksums
  octave-cli --norc --no-gui -q --no-history --eval \
    'disp (pkg ("global_list")); disp (pkg ("local_list"))' |
    while read -r list; do
      if [ -e "$list" ]; then sha256sum "$list"; else echo "none $list"; fi
    done
}
before=$(lists)

(cd "$work" && "$tools/package-check" "$tarball" "$work/prefix")

# The unpacked package built as a MATLAB user would, with its own build_mex.m.
tar -C "$work" -xzf "$tarball"
src=$(echo "$work"/epipolar-*/src)
octave-cli --norc --no-gui -q --no-history --eval "cd('$src'); build_mex('-R2018a', '$work/mex');"
"$tools/run-suites" "$work/mex" -- $(ls "$work/mex" | sed -n 's/\.m$//p')

after=$(lists)
if [ "$before" != "$after" ]; then
  echo "the system's package lists changed:"; diff <(echo "$before") <(echo "$after")
  exit 1
fi
echo "package: installed, loaded and tested in $work, and built with its build_mex.m"
