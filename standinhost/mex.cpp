// The stand-in libmex: a host error abandons the call and returns to standinInvoke.
#include "standin.h"

void mexErrMsgTxt(const char *message) {
  standinRecord(opErrMsgTxt, nullptr);
  standinRaise(message);
}

int standinInvoke(mexFunctionType fn, int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  jmp_buf callerContext;
  jmp_buf *outer = standinSetErrorReturn(&callerContext);
  if (setjmp(callerContext)) {
    standinSetErrorReturn(outer);
    return 1;
  }
  fn(nlhs, plhs, nrhs, prhs);
  standinSetErrorReturn(outer);
  return 0;
}
