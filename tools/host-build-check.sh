#!/usr/bin/env bash
# Builds every function of a source tree with build_mex.m in the GNU Octave on the PATH,
# under one complex API, and runs against that build the %! tests of each function and the
# suites of tests/octave/ (with the test-only MEX files there, built into <output>/tests).
# Fails when a build fails, a test fails or a suite runs no test.
# For the 64-bit Octave of the amd64 root:
#   tools/amd64-root.sh run DIR -- tools/host-build-check.sh SRC OUT -R2018a
# Usage: host-build-check.sh <source tree> <output folder> <-R2017b|-R2018a> [mex flag...]
set -u
[ $# -ge 3 ] || { echo "usage: $0 <source tree> <output folder> <-R2017b|-R2018a> [mex flag...]" >&2; exit 2; }
src=$(cd "$1" && pwd) || exit 2
mkdir -p "$2" && out=$(cd "$2" && pwd) || exit 2
api=$3
shift 3
flags=""
for flag in "$@"; do flags="$flags, '${flag//\'/\'\'}'"; done

exec octave-cli --norc --no-gui -q --eval "
  cd('$src');
  try
    build_mex('$api', '$out', {${flags#, }});
    mkdir(fullfile('$out', 'tests'));
    setenv('CXXFLAGS', [strtrim(mkoctfile('-p', 'CXXFLAGS')) ' -ffp-contract=off']);
    for file = dir(fullfile('$src', 'tests', 'octave', '*.cpp'))'
      [~, name] = fileparts(file.name);
      mex('$api', ['-I' fullfile('$src', 'mexframe')], '-o', fullfile('$out', 'tests', [name '.mex']), ...
          fullfile(file.folder, file.name), fullfile('$src', 'mexframe', 'gateway.cpp'));
    end
  catch failure
    disp(failure.message);
    exit(1);
  end
  addpath('$out', fullfile('$out', 'tests'), fullfile('$src', 'examples'));
  # build_mex put the help file, with its %! tests, of every function it built beside it.
  suites = {};
  for file = dir(fullfile('$out', '*.m'))'
    suites{end + 1} = file.name(1:end - 2);
  end
  for file = dir(fullfile('$src', 'tests', 'octave', '*.m'))'
    suites{end + 1} = fullfile(file.folder, file.name);
  end
  failures = 0;
  for k = 1:numel(suites)
    [n, m] = test(suites{k}, 'quiet', stdout);
    printf('%s: %d of %d passed ($api)\n', suites{k}, n, m);
    failures += (n != m || m == 0);
  end
  printf('host-build-check $api: %d of %d suites failed\n', failures, numel(suites));
  exit(failures > 0);
"
