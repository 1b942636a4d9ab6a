#!/usr/bin/env bash
# Installs the Octave package into a temporary prefix, with temporary package lists, so the
# system's own list is never read or written; then loads it and runs `help` and the %! tests
# of every function of functions.txt, and checks that the system's package lists are as
# they were.
# Usage: package-test.sh <epipolar-<version>.tar.gz>
set -euo pipefail
tarball=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
project=$(cd "$(dirname "$0")/.." && pwd)
functions=$(sed -e 's/#.*//' "$project/functions.txt" | awk 'NF { printf "%s ", $1 }')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

lists() {  # the system's package lists (the global one, and root's own), as checksums
  octave-cli --norc --no-gui -q --eval \
    'disp (pkg ("global_list")); disp (pkg ("local_list"))' |
    while read -r list; do
      if [ -e "$list" ]; then sha256sum "$list"; else echo "none $list"; fi
    done
}
before=$(lists)

cd "$work"
octave-cli --norc --no-gui -q --eval "
  pkg prefix '$work/share' '$work/lib';
  pkg local_list '$work/local_list';
  pkg global_list '$work/global_list';
  pkg install -local '$tarball';
  pkg load epipolar;
  failed = {};
  for name = strsplit (strtrim ('$functions'))
    text = evalc (['help ' name{1}]);
    if (isempty (strfind (text, name{1})))
      printf ('help %s gives no help text\n', name{1});
      failed{end + 1} = name{1};
    endif
    [n, m] = test (name{1}, 'quiet', stdout);
    printf ('%-10s %d of %d tests pass\n', name{1}, n, m);
    if (n != m || m == 0)
      failed{end + 1} = name{1};
    endif
  endfor
  where = which ('kronrows');
  if (! strncmp (where, '$work/', numel ('$work/')))
    printf ('kronrows comes from %s, not the temporary prefix\n', where);
    failed{end + 1} = 'prefix';
  endif
  exit (! isempty (failed));
"
after=$(lists)
if [ "$before" != "$after" ]; then
  echo "the system's package lists changed:"; diff <(echo "$before") <(echo "$after")
  exit 1
fi
echo "package: installed, loaded and tested in $work"
