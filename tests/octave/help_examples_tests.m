## The worked example in each function's help, run as a user copies it from `help`: the
## lines after "Example" up to "See also", in a fresh workspace, with nothing defined
## beforehand but the examples/ folder on the path. An example that needs a variable it
## does not define, or calls a function wrongly, fails here.

%!function names = listed_functions ()
%!  ## The functions of functions.txt (not the shared folders), beside tools/.
%!  root = fullfile (fileparts (which ("run_suites")), "..");
%!  names = {};
%!  for line = strsplit (fileread (fullfile (root, "functions.txt")), "\n")
%!    words = strsplit (strtrim (regexprep (line{1}, "#.*$", "")));
%!    if (! isempty (words{1}) && ! strcmp (words{1}, "shared"))
%!      names{end + 1} = words{1};
%!    endif
%!  endfor
%!endfunction

%!function code = example_of (name)
%!  lines = strsplit (evalc (sprintf ("help %s", name)), "\n");
%!  first = find (! cellfun (@isempty, regexp (lines, '^\s*Example\>')), 1);
%!  last = find (! cellfun (@isempty, regexp (lines, '^\s*See also')), 1);
%!  assert (! isempty (first) && ! isempty (last) && last > first + 1, ...
%!          sprintf ("%s: no example in its help", name));
%!  code = strjoin (lines(first + 1:last - 1), "\n");
%!endfunction

%!function problem = run_example (code)
%!  ## In a function's own workspace, so that nothing of the caller's is defined.
%!  problem = "";
%!  try
%!    evalc (code);
%!  catch err
%!    problem = err.message;
%!  end_try_catch
%!endfunction

%!test
%! names = listed_functions ();
%! assert (numel (names) >= 9);
%! state = {rand("state"), randn("state")};
%! unwind_protect
%!   rand ("state", 1); randn ("state", 1);
%!   for k = 1:numel (names)
%!     problem = run_example (example_of (names{k}));
%!     assert (isempty (problem), "%s's example: %s", names{k}, problem);
%!   endfor
%! unwind_protect_cleanup
%!   rand ("state", state{1}); randn ("state", state{2});
%! end_unwind_protect
