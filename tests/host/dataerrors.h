// The estimators' errors that only the data decides, after the estimator has run: a table
// row of them, and the check that such a call raises its error and leaves nothing behind.
#ifndef TESTS_HOST_DATAERRORS_H
#define TESTS_HOST_DATAERRORS_H

#include <ostream>
#include <vector>

#include "hostcall.h"

struct DataError {
  const char *name;
  std::vector<double> U;  // 6-by-20
  const char *what, *message;
};

inline void PrintTo(const DataError &c, std::ostream *os) { *os << c.name; }

// U with the columns from finiteColumns on given a NaN or an infinity in one of the
// coordinates read (x1, y1, x2, y2 in turn).
std::vector<double> withNonFinite(std::vector<double> U, size_t finiteColumns);

// Calls `function` with U (6-by-20 from c) and then the arguments after it, three results
// asked for: the call raises c's error with c's message, stores no result and creates
// none, and gives back every block of scratch it took (scratchBlocks of them) before.
void expectDataError(const char *function, const DataError &c,
                     const std::vector<const mxArray *> &after, size_t scratchBlocks);

#endif
