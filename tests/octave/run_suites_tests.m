## The pass rule of tools/run_suites.m, which every Octave test stage relies on: a suite
## fails when a test fails, when it runs no test, and when a function has no help text.

%!test
%! here = fullfile (fileparts (which ("run_suites")), "..", "tests", "octave", "runner");
%! suites = cellfun (@(name) fullfile (here, [name ".m"]), ...
%!                   {"passing_suite", "failing_suite", "empty_suite"}, "UniformOutput", false);
%! failures = {};
%! evalc ("failures = run_suites ({here}, [suites {'no_such_function', 'undocumented'}]);");
%! assert (failures, {"failing_suite", "empty_suite", "no_such_function", "undocumented"});
%! evalc ("failures = run_suites ({}, {'epierr'});");
%! assert (failures, {});
