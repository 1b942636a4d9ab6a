## A suite whose tests pass, for run_suites_tests.m.
%!assert (1 + 1, 2)
