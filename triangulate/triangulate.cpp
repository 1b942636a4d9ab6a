// [X, errors, inFront] = triangulate(U, P1, P2): the point in space of every correspondence
// of U seen by the cameras P1 and P2, its reprojection error and whether it is in front of
// both.
#include <stddef.h>

#include "cameras.h"
#include "gateway.h"
#include "mexapi.h"
#include "triangulation.h"

namespace {

// A camera argument called `name`: a real full double 3-by-4 matrix. Its data is not read.
void requireCamera(const mxArray *P, const char *name) {
  requireRealMatrix(P, 3, 4, name, "%s must be a real full double 3-by-4 camera matrix.",
                    "%s must be 3-by-4: a camera matrix, u ~ %s * [X; 1].");
}

// The cameras' data errors, in the order prepareCameras finds them.
void raiseCameraError(CameraPairStatus status) {
  switch (status) {
    case kCamera1NotFinite:
      raiseError("notFinite", "P1 must be finite: it holds a NaN or an Inf.");
    case kCamera2NotFinite:
      raiseError("notFinite", "P2 must be finite: it holds a NaN or an Inf.");
    case kCamera1RankDeficient:
      raiseError("rankDeficient", "P1 must have rank 3 to be a camera matrix.");
    case kCamera2RankDeficient:
      raiseError("rankDeficient", "P2 must have rank 3 to be a camera matrix.");
    case kCamerasShareCentre:
      raiseError("sameCentre",
                 "P1 and P2 must have distinct centres: from one centre no point can be "
                 "triangulated.");
    case kCamerasFine:
      break;
  }
}

}  // namespace

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  if (nlhs > 3) raiseError("outputs", "At most three outputs: X, errors and inFront.");
  requireArguments(nrhs, 3,
                   "Three arguments are needed: U, a 6-by-N double matrix of correspondences, "
                   "and the cameras P1 and P2, 3-by-4 each.");
  requireCorrespondences(prhs[0]);
  requireCamera(prhs[1], "P1");
  requireCamera(prhs[2], "P2");
  mwSize N = static_cast<mwSize>(mxGetN(prhs[0]));
  if (N == 0) raiseError("tooFew", "At least one correspondence is needed: U is 6-by-0.");

  CameraPair cameras;
  raiseCameraError(prepareCameras(realParts(prhs[1]), realParts(prhs[2]), cameras));

  const double *U = realParts(prhs[0]);
  plhs[0] = createResult(3, N);
  double *errors = nullptr;
  unsigned char *inFront = nullptr;
  if (nlhs >= 2) {
    plhs[1] = createResult(1, N);
    errors = static_cast<double *>(mxGetData(plhs[1]));
  }
  if (nlhs >= 3) {
    plhs[2] = requireCreated(mxCreateLogicalMatrix(1, N));
    inFront = mxGetLogicals(plhs[2]);
  }
  triangulatePoints(cameras, U, static_cast<ptrdiff_t>(N),
                    static_cast<double *>(mxGetData(plhs[0])), errors, inFront);
  releaseRealParts(prhs[0], U);
}
