## failures = run_suites (paths, suites)
##
## Runs Octave test suites with the folders of the cell array PATHS on the path and returns
## the names of those that fail, as a cell array. A suite is a function name (its %! tests,
## which Octave reads from the help file beside the function) or a test file. One rule for
## every suite: it passes when it runs at least one test and every test passes; a function
## must also have help text that names it.
##
## From a shell: tools/run-suites DIR... -- SUITE...
function failures = run_suites (paths, suites)
  if (! isempty (paths))
    addpath (paths{:});
  endif

  failures = {};
  for k = 1:numel (suites)
    suite = suites{k};
    [~, label] = fileparts (suite);
    problem = "";
    if (! any (suite == filesep ()) && ! has_help (suite))
      problem = ", no help text";
    endif
    [passed, ran] = test (suite, "quiet", stdout);
    if (ran == 0)
      problem = [problem ", no tests ran"];
    endif
    printf ("%-24s %3d of %3d tests pass%s\n", label, passed, ran, problem);
    if (passed != ran || ! isempty (problem))
      failures{end + 1} = label;
    endif
  endfor
  if (! isempty (failures))
    printf ("failed: %s\n", strjoin (failures, ", "));
  endif
endfunction

function yes = has_help (name)
  try
    yes = ! isempty (strfind (evalc (["help " name]), name));
  catch
    yes = false;
  end_try_catch
endfunction
