// The stand-in libmex: a host error abandons the call and returns to standinInvoke.
#include <stdarg.h>
#include <stdio.h>

#include "standin.h"

void mexErrMsgTxt(const char *message) {
  standinRecord(opErrMsgTxt, nullptr);
  standinRaise(message);
}

static char functionName[64];
static char warningMessage[512], warningIdentifier[128];

void mexWarnMsgTxt(const char *message) {
  standinRecord(opWarnMsgTxt, nullptr);
  snprintf(warningMessage, sizeof warningMessage, "%s", message);
  // This form has no identifier; clearing it keeps that of an earlier warning from being paired
  // with this message.
  warningIdentifier[0] = '\0';
}

const char *standinWarningMessage(void) { return warningMessage; }
const char *standinWarningIdentifier(void) { return warningIdentifier; }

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
  // Must come before standinRaise, which jumps away and does not return here.
  standinSetErrorIdentifier(identifier);
  standinRaise(message);
}

const char *mexFunctionName(void) { return functionName; }

void mexWarnMsgIdAndTxt(const char *identifier, const char *format, ...) {
  va_list values;
  va_start(values, format);
  vsnprintf(warningMessage, sizeof warningMessage, format, values);
  va_end(values);
  standinRecord(opWarnMsgIdAndTxt, nullptr);
  snprintf(warningIdentifier, sizeof warningIdentifier, "%s", identifier);
}
#endif

int standinInvoke(mexFunctionType fn, int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  jmp_buf callerContext;
  warningMessage[0] = warningIdentifier[0] = '\0';
  // The target is a local of this frame, so both ways out put the previous one back before
  // returning. Setting it also clears the last error's message and identifier.
  jmp_buf *outer = standinSetErrorReturn(&callerContext);
  // setjmp gives 0 when first called and 1 when standinRaise jumps back here, with fn abandoned
  // halfway. The variable outer is set before setjmp and not changed after it, so its value
  // survives the jump.
  if (setjmp(callerContext)) {
    standinSetErrorReturn(outer);
    return 1;
  }
  fn(nlhs, plhs, nrhs, prhs);
  standinSetErrorReturn(outer);
  return 0;
}
