/*
 * Loads string-table texts by id, copied into a std::string.
 */
#include "dataserver/views/analysis/AnalysisStrings.h"

#include "dataserver/foundation/SafeString.h"

std::string AnalysisText(UINT id) {
  CSafeString text;
  text.LoadString(id);
  return static_cast<const char*>(text);
}
