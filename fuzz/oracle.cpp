#include "oracle.h"

__attribute__((weak)) std::vector<std::string> optionNames() { return {}; }

__attribute__((weak)) std::vector<ExampleArray> exampleArrays() { return {}; }

std::vector<ExampleArray> exampleCalibrations() {
  return {{3, 3, {800, 0, 0, 0, 800, 0, 320, 240, 1}}, {3, 3, {700, 0, 0, 2, 720, 0, 300, 200, 1}}};
}

// Points 5 to 8 deep seen by K = [800 0 320; 0 800 240; 0 0 1] from [I | 0] and from a
// camera turned 0.1 rad about y and moved along (1, 0.1, 0.05), to 0.01 px.
ExampleArray exampleCorrespondences() {
  return {6, 10, {83.37,  59.41,  1, 300.46, 78.29,  1, 171.07, 470.98, 1, 386.26, 479.29, 1,
                  381.72, -14.37, 1, 599.74, -1.63,  1, 249.55, 91.70,  1, 462.57, 106.78, 1,
                  157.68, 185.13, 1, 350.02, 197.31, 1, 264.45, 23.78,  1, 454.52, 36.70,  1,
                  580.38, 366.19, 1, 817.12, 384.72, 1, 295.42, 208.90, 1, 476.44, 219.17, 1,
                  230.36, 272.44, 1, 410.73, 282.03, 1, 179.55, 278.42, 1, 416.47, 293.08, 1}};
}

bool isFullDouble(const mxArray *a) { return mxIsDouble(a) && !mxIsSparse(a); }

mwSize elementCount(const mxArray *a) { return mxGetM(a) * mxGetN(a); }
