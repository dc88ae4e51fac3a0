#pragma once
// The code a pass returns when a callee failed: the error the callee
// recorded for this thread, else the callee's own negative code, else
// E_UNEXPECTED (recorded).
#include "dataserver/foundation/ErrorRegistry.h"

inline HRESULT PassRecordedError(HRESULT code) {
  const HRESULT recorded = GetRecordedError();
  return recorded < 0 ? recorded : (code < 0 ? code : RecordError(E_UNEXPECTED));
}
