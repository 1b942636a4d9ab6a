// triangulate: valid when U is a full double 6-by-N with N >= 1 and P1, P2 are real full
// double 3-by-4 cameras that pass the kernel's checks (finite, rank 3, distinct centres);
// X is then the kernel's, and the call stores up to three results.
#include "cameras.h"
#include "oracle.h"
#include "triangulation.h"

namespace {

bool isCamera(const mxArray *P) {
  return isFullDouble(P) && !mxIsComplex(P) && mxGetM(P) == 3 && mxGetN(P) == 4;
}

}  // namespace

// Cameras: [I | 0], [I | (-1, 0, 0)] and one with a calibration, [K | 0]; correspondences.
std::vector<ExampleArray> exampleArrays() {
  return {{3, 4, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
          {3, 4, {1, 0, 0, 0, 1, 0, 0, 0, 1, -1, 0, 0}},
          {3, 4, {800, 0, 0, 0, 800, 0, 320, 240, 1, 0, 0, 0}},
          exampleCorrespondences()};
}

Expected expectedResult(int nrhs, const mxArray *prhs[]) {
  if (nrhs < 3 || !isFullDouble(prhs[0]) || mxGetM(prhs[0]) != 6 || mxGetN(prhs[0]) < 1 ||
      !isCamera(prhs[1]) || !isCamera(prhs[2]))
    return {false, 0, 0, {}};
  CameraPair cameras;
  if (prepareCameras(mxGetPr(prhs[1]), mxGetPr(prhs[2]), cameras) != kCamerasFine)
    return {false, 0, 0, {}};
  mwSize N = mxGetN(prhs[0]);
  Expected e{true, 3, N, std::vector<double>(3 * static_cast<size_t>(N)), 3};
  triangulatePoints(cameras, mxGetPr(prhs[0]), static_cast<ptrdiff_t>(N), e.data.data(), nullptr,
                    nullptr);
  return e;
}
