## A suite without tests, for run_suites_tests.m.
