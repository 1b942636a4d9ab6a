% outdir = build_mex (api, outdir, flags)
%
% Builds every function listed in functions.txt with the mex command of the running host
% (MATLAB or GNU Octave), under the complex API that api names: '-R2017b' (real and
% imaginary parts apart) or '-R2018a' (interleaved). The MEX files and their help files go
% to outdir, by default build/mex/R2017b or build/mex/R2018a beside this file; the folder is
% printed and returned. flags, a cell array of text, goes to every mex call as well, e.g.
% {'-I/opt/eigen3'} where Eigen is in none of the usual folders (an unpacked Octave package
% of these functions carries Eigen in src/eigen3, beside its build_mex.m, and uses that).
%
% The sources follow one rule: in folder <name>/, the gateway is every .cpp whose file name
% starts with <name>, every other .cpp there is its kernel; a function compiles the kernels
% of the functions it calls as well, and the frame mexframe/gateway.cpp. No compile
% contracts floating-point operations, and on 32-bit x86 the arithmetic is SSE2's, not the
% x87's wider one, so that the results are bit for bit those of the CMake build.
%
% Example:
%   addpath(build_mex('-R2018a'));
%   test kronrows
function outdir = build_mex(api, outdir, flags)
  if nargin < 1 || ~(strcmp(api, '-R2017b') || strcmp(api, '-R2018a'))
    error('build_mex:api', 'API must be ''-R2017b'' or ''-R2018a''.');
  end
  root = fileparts(mfilename('fullpath'));
  if nargin < 2 || isempty(outdir)
    outdir = fullfile(root, 'build', 'mex', api(2:end));
  end
  if nargin < 3
    flags = {};
  end
  % Eigen (header only) is forbidden to allocate and held to its MPL2 parts.
  common = [{api, ['-I' fullfile(root, 'mexframe')], '-DEIGEN_NO_MALLOC', ...
             '-DEIGEN_MPL2_ONLY'}, eigen_include(root, flags), flags];
  if ~exist(outdir, 'dir')
    mkdir(outdir);
  end
  fprintf('build_mex: building into %s (%s)\n', outdir, api);
  [list, shared] = read_functions(fullfile(root, 'functions.txt'));
  for k = 1:numel(list)
    build_one(root, outdir, list{k}, shared, common);
  end
end

% Each entry of list: a cell array of a function's name, then the names of those it calls;
% shared: the names of the folders of shared kernels (lines 'shared name ...').
function [list, shared] = read_functions(file)
  list = {};
  shared = {};
  lines = regexp(fileread(file), '\r?\n', 'split');
  for k = 1:numel(lines)
    line = strtrim(regexprep(lines{k}, '#.*$', ''));
    if isempty(line)
      continue;
    end
    words = regexp(line, '\s+', 'split');
    if strcmp(words{1}, 'shared')
      shared{end + 1} = words{2}; %#ok<AGROW>
    else
      list{end + 1} = words; %#ok<AGROW>
    end
  end
end

% The -I flag for Eigen's headers: the copy an unpacked package carries beside this file,
% else the first of the usual folders that has them. None is needed when the caller's flags
% name a folder (-I...).
function flag = eigen_include(root, flags)
  flag = {};
  candidates = {fullfile(root, 'eigen3'), '/usr/include/eigen3', '/usr/local/include/eigen3', ...
                '/opt/homebrew/include/eigen3', '/opt/local/include/eigen3'};
  for k = 1:numel(candidates)
    if exist(fullfile(candidates{k}, 'Eigen', 'Core'), 'file')
      flag = {['-I' candidates{k}]};
      return;
    end
  end
  if ~any(strncmp(flags, '-I', 2))
    error('build_mex:eigen', ['build_mex: Eigen 3''s headers were not found: install them ' ...
          '(Debian: libeigen3-dev) or name their folder, build_mex(api, [], {''-I/path/to/eigen3''}).']);
  end
end

% The .cpp files of a function's folder: its gateway (names starting with the function's
% name) and its kernel (all others); of a shared folder, all are kernel.
function [gateway, kernel] = sources_of(root, name, shared)
  files = dir(fullfile(root, name, '*.cpp'));
  gateway = {};
  kernel = {};
  for k = 1:numel(files)
    file = fullfile(root, name, files(k).name);
    if ~any(strcmp(name, shared)) && strncmp(files(k).name, name, numel(name))
      gateway{end + 1} = file; %#ok<AGROW>
    else
      kernel{end + 1} = file; %#ok<AGROW>
    end
  end
end

function build_one(root, outdir, entry, shared, common)
  name = entry{1};
  [sources, kernel] = sources_of(root, name, shared);
  sources = [sources, kernel];
  includes = {['-I' fullfile(root, name)]};
  for k = 2:numel(entry)
    [ignored, used] = sources_of(root, entry{k}, shared); %#ok<ASGLU>
    sources = [sources, used]; %#ok<AGROW>
    includes{end + 1} = ['-I' fullfile(root, entry{k})]; %#ok<AGROW>
  end
  % mexframe/mexversion.cpp is left out: neither host asks a MEX file for its version (MATLAB's
  % mex adds a version of its own).
  sources{end + 1} = fullfile(root, 'mexframe', 'gateway.cpp');
  fprintf('build_mex: %s\n', name);
  if exist('OCTAVE_VERSION', 'builtin')
    % Octave's mex runs mkoctfile, which takes compiler flags from the environment.
    saved = getenv('CXXFLAGS');
    setenv('CXXFLAGS', [strtrim(mkoctfile('-p', 'CXXFLAGS')) ' -ffp-contract=off' ...
                        arithmetic_flags()]);
    try
      mex(common{:}, includes{:}, '-o', fullfile(outdir, [name '.' mexext()]), sources{:});
    catch failure
      restore_cxxflags(saved);
      rethrow(failure);
    end
    restore_cxxflags(saved);
  else
    % MATLAB's mex takes them as a variable assignment.
    mex(common{:}, includes{:}, ['CXXFLAGS=$CXXFLAGS -std=c++17 -ffp-contract=off' ...
                                 arithmetic_flags()], ...
        '-outdir', outdir, '-output', name, sources{:});
  end
  copyfile(fullfile(root, name, [name '.m']), outdir);
end

% On a 32-bit x86 host the compiler's default arithmetic is the x87's, whose wider
% intermediates change last bits (one of cubsolve's roots among them): SSE2's is that of
% every other build.
function flags = arithmetic_flags()
  if isempty(regexpi(computer(), '^(i[3-6]86|glnx86)', 'once'))
    flags = '';
  else
    flags = ' -msse2 -mfpmath=sse';
  end
end

% The caller's CXXFLAGS back as they were: unset when there were none.
function restore_cxxflags(saved)
  if isempty(saved)
    unsetenv('CXXFLAGS');
  else
    setenv('CXXFLAGS', saved);
  end
end
