// The model chosen again at the inliers' own noise scale. MSAC's cost at the caller's
// threshold prefers, of the models that fit the true inliers, the one that takes in most
// correspondences besides. Where the inliers' residuals lie far below the threshold (exact
// data, precise matches), a wrong pose that fits them loosely but takes in a few false
// inliers too can cost less than the true one: with a small baseline many poses fit the data
// within the threshold. So where three deviations of the best model's inliers are below 0.8 of
// the threshold, minimal samples of those inliers are scored again with the threshold at
// three deviations; the best, optimised there, takes the model's place, and once more from
// its own deviation.
#ifndef ESSEST_SCALESELECTION_H
#define ESSEST_SCALESELECTION_H

#include <stddef.h>

#include "calibration.h"
#include "correspondences.h"
#include "random.h"
#include "search.h"

// best: the search's model of C's correspondences at threshold (pixels), replaced in place
// (its cost and inliers at threshold too) when a sharper one is found; seed, the model's
// (its local optimisation's samples). modelWork: the
// model's local optimisation scratch (EssentialModel::kWorkSize doubles); work: 2 * C.count
// doubles. The samples and the models scored are added to report, the samples no more than
// maxSamples with the search's.
void selectAtNoiseScale(const Correspondences &C, const Calibration &cal, double threshold,
                        uint32_t seed, int maxSamples, double *modelWork, double *work,
                        RandomState &random, Best &best, SearchReport &report);

#endif
