/*
 * Spoils chosen columns of a 6-row data set and checks that a call which fails on its data
 * releases its own scratch. The check pairs the allocations in the host's log with the frees;
 * blocks that the host releases when an error is raised are not logged as frees, so they would
 * show as unpaired.
 */
#include "dataerrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

std::vector<double> withNonFinite(std::vector<double> U, size_t finiteColumns) {
  const size_t coordinates[] = {0, 1, 3, 4};
  for (size_t column = finiteColumns; column < U.size() / 6; ++column)
    U[6 * column + coordinates[column % 4]] = column % 2 ? NAN : INFINITY;
  return U;
}

void expectDataError(const char *function, const DataError &c,
                     const std::vector<const mxArray *> &after, size_t scratchBlocks) {
  mexFunctionType fn = loadDeliverable(function);
  ASSERT_NE(fn, nullptr);
  const mxArray *U = doubleArgument(6, 20, c.U);
  std::vector<const mxArray *> args{U};
  args.insert(args.end(), after.begin(), after.end());
  HostCall call = callDeliverable(fn, 3, args);
  expectRaisedLeavingNothing(call, function, c.what, c.message);
  std::vector<const void *> given, freed;
  for (const standinCall &entry : call.log) {
    if (entry.op == opMalloc || entry.op == opCalloc) given.push_back(entry.block);
    if (entry.op == opFree) freed.push_back(entry.block);
  }
  // Blocks may be freed in any order, so both lists are sorted before they are compared.
  std::sort(given.begin(), given.end());
  std::sort(freed.begin(), freed.end());
  EXPECT_EQ(given.size(), scratchBlocks);
  EXPECT_EQ(given, freed);
  destroyArguments({U});
}
