## build_mex's compiler flags in Octave: on a 32-bit x86 host SSE2 arithmetic, whose results
## are those of every other build (the x87's wider intermediates change last bits); elsewhere
## the compiler's own. Stand-ins for the host's mex, mkoctfile and computer record the
## flags each function's build is given.

%!function flags = build_flags (arch)
%!  stubs = tempname ();
%!  mkdir (stubs);
%!  files = {"mex", "function mex (varargin)\n  calls = getappdata (0, \"build_mex_flags\");\n  setappdata (0, \"build_mex_flags\", [calls, {getenv(\"CXXFLAGS\")}]);\nend\n";
%!           "mkoctfile", "function out = mkoctfile (varargin)\n  out = \"-O2\";\nend\n";
%!           "computer", "function c = computer (varargin)\n  c = getappdata (0, \"build_mex_arch\");\nend\n"};
%!  for k = 1:rows (files)
%!    fid = fopen (fullfile (stubs, [files{k, 1} ".m"]), "w");
%!    fputs (fid, files{k, 2});
%!    fclose (fid);
%!  endfor
%!  root = fullfile (fileparts (which ("run_suites")), "..");
%!  out = tempname ();
%!  setappdata (0, "build_mex_arch", arch);
%!  setappdata (0, "build_mex_flags", {});
%!  state = warning ("off", "Octave:shadowed-function");
%!  saved = path ();
%!  unwind_protect
%!    addpath (root);
%!    addpath (stubs);
%!    evalc ("build_mex ('-R2018a', out);");
%!    flags = getappdata (0, "build_mex_flags");
%!  unwind_protect_cleanup
%!    path (saved);
%!    warning (state);
%!    rmappdata (0, "build_mex_arch");
%!    rmappdata (0, "build_mex_flags");
%!    confirm_recursive_rmdir (false, "local");
%!    rmdir (stubs, "s");
%!    if (exist (out, "dir"))
%!      rmdir (out, "s");
%!    endif
%!  end_unwind_protect
%!endfunction

%!test
%! functions = numel (regexp (fileread (fullfile (fileparts (which ("run_suites")), "..", ...
%!                                               "functions.txt")), "^(?!shared)[a-z]", "lineanchors"));
%! for arch = {"i686-pc-linux-gnu", "GLNX86"}
%!   flags = build_flags (arch{1});
%!   assert (numel (flags), functions);
%!   assert (all (cellfun (@(f) ! isempty (strfind (f, "-msse2 -mfpmath=sse")), flags)));
%!   assert (all (cellfun (@(f) ! isempty (strfind (f, "-ffp-contract=off")), flags)));
%! endfor
%! for arch = {"x86_64-pc-linux-gnu", "aarch64-unknown-linux-gnu"}
%!   flags = build_flags (arch{1});
%!   assert (numel (flags), functions);
%!   assert (! any (cellfun (@(f) ! isempty (strfind (f, "-mfpmath")), flags)));
%!   assert (all (cellfun (@(f) ! isempty (strfind (f, "-ffp-contract=off")), flags)));
%! endfor
