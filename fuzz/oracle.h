// What a call of one gateway must give, decided from the arguments alone: whether it is
// valid and, if so, the first result's shape and data from the kernel, and how many results
// it stores. Each fuzz target links the oracle of its own function.
#ifndef FUZZ_ORACLE_H
#define FUZZ_ORACLE_H

#include <string>
#include <vector>

#include "standin.h"

struct Expected {
  bool valid;
  mwSize rows, columns;      // of the first result, a real double matrix
  std::vector<double> data;  // its data; left empty, it is not compared
  // The results a valid call stores at most: it fills the first min(results, max(1, nlhs))
  // slots and leaves the rest null.
  int results = 1;
};

Expected expectedResult(int nrhs, const mxArray *prhs[]);

// Option names the gateway takes. Char arguments carry one of them now and then, so that
// calls with valid options are frequent. An oracle of a gateway with options defines it; the
// default (a weak definition in oracle.cpp) gives none.
std::vector<std::string> optionNames();

// Arrays a valid call needs that random data almost never makes, such as a calibration
// matrix with its exact zeros and its 1: now and then an argument is one of them, at times
// with one entry changed, so that calls get past the checks into the kernel. An oracle
// defines it where its function takes such an array; the default (weak) gives none.
struct ExampleArray {
  mwSize rows, columns;
  std::vector<double> values;  // column-major
};
std::vector<ExampleArray> exampleArrays();
// For the oracles' examples: two calibrations, the second with a skew K(1,2); ten
// correspondences (6-by-10, pixels) of one rigid scene seen by the first.
std::vector<ExampleArray> exampleCalibrations();
ExampleArray exampleCorrespondences();

// Validity tests shared by the oracles, written from the functions' documented rules.
bool isFullDouble(const mxArray *a);
mwSize elementCount(const mxArray *a);

#endif
