## A suite with a failing test, for run_suites_tests.m.
%!assert (1 + 1, 2)
%!assert (1 + 1, 3)
