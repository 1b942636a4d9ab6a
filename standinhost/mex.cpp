// The stand-in libmex: a host error abandons the call and returns to standinInvoke.
#include <stdarg.h>
#include <stdio.h>

#include "standin.h"

void mexErrMsgTxt(const char *message) {
  standinRecord(opErrMsgTxt, nullptr);
  standinRaise(message);
}

static char functionName[64];

void standinSetFunctionName(const char *name) {
  snprintf(functionName, sizeof functionName, "%s", name);
}

#if !defined(MEXAPI_GLNX86)
// The message is formatted first, so that the identifier is recorded with the finished text.
void mexErrMsgIdAndTxt(const char *identifier, const char *format, ...) {
  char message[512];
  va_list values;
  va_start(values, format);
  vsnprintf(message, sizeof message, format, values);
  va_end(values);
  standinRecord(opErrMsgIdAndTxt, nullptr);
  standinSetErrorIdentifier(identifier);
  standinRaise(message);
}

const char *mexFunctionName(void) { return functionName; }
#endif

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
