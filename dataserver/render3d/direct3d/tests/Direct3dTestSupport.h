#pragma once
// What the back-end tests share: the text recorded for the thread.
#include <string>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/SafeString.h"

namespace yrel::testing {

inline std::string RecordedD3dText() {
  HRESULT code = 0;
  CSafeString text;
  return GetRecordedErrorAndText(&code, &text) ? std::string(text) : std::string();
}

}  // namespace yrel::testing
