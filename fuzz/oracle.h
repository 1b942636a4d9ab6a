// What a call of one gateway must give, decided from the arguments alone: whether it is
// valid and, if so, the result's shape and data from the kernel. Each fuzz target links
// the oracle of its own function.
#ifndef FUZZ_ORACLE_H
#define FUZZ_ORACLE_H

#include <vector>

#include "standin.h"

struct Expected {
  bool valid;
  int rows, columns;
  std::vector<double> data;
};

Expected expectedResult(int nrhs, const mxArray *prhs[]);

// Validity tests shared by the oracles, written from the functions' documented rules.
bool isFullDouble(const mxArray *a);
int elementCount(const mxArray *a);

#endif
