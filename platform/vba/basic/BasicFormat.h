#pragma once
// The language's Format: the named formats ("Fixed", "Short Date", ...) and
// the user-defined number, date and text patterns, with sections split by
// ";". A pattern it does not take is run-time error 5, never the value
// shown unformatted.
#include <string>

#include "platform/vba/basic/BasicValue.h"

namespace yrel::vba::basic {

// firstDay: 1 Sunday ... 7 Saturday (the week for "w" and "ww");
// firstWeek: 0 or 1, the week holding January 1st is the first.
Value FormatValue(const VARIANT& value, const std::string& pattern, LONG firstDay, LONG firstWeek);

}  // namespace yrel::vba::basic
