// The stand-in libmex: a host error abandons the call and returns to standinInvoke.
#include <setjmp.h>
#include <string.h>

#include "standin.h"

static jmp_buf callerContext;
static char errorMessage[512];

void mexErrMsgTxt(const char *message) {
  standinRecord(opErrMsgTxt, nullptr);
  strncpy(errorMessage, message, sizeof errorMessage - 1);
  errorMessage[sizeof errorMessage - 1] = '\0';
  longjmp(callerContext, 1);
}

int standinInvoke(mexFunctionType fn, int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  errorMessage[0] = '\0';
  if (setjmp(callerContext)) return 1;
  fn(nlhs, plhs, nrhs, prhs);
  return 0;
}

const char *standinErrorMessage(void) { return errorMessage; }
