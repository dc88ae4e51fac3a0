/*
 * Reports a failure and returns the 0 that callers pass on.
 */
#include "dataserver/display/engine/EngineMessages.h"

#include "dataserver/foundation/MessageReporter.h"

int ReportEngineFailure(DWORD code, BOOL silent) {
  ReportMessage(silent ? code | kSilentMessage : code);
  return 0;
}
