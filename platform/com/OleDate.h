#pragma once
// OLE dates: a DATE is days since 30 December 1899 (its fraction is the time
// of day, also for dates before 1899, where the time counts forwards from the
// day's midnight). Pure functions; any thread.
#include <string>
#include <string_view>

#include "platform/com/VarType.h"
#include "platform/com/HResult.h"

// The DATE range: 1 January 100 to 31 December 9999.
#define OLE_DATE_MIN (-657434.0)
#define OLE_DATE_MAX 2958465.99999999

INT SystemTimeToVariantTime(const SYSTEMTIME* time, DOUBLE* date);
// Drops milliseconds; rounds to the nearest second.
INT VariantTimeToSystemTime(DOUBLE date, SYSTEMTIME* time);

namespace yrel::com {
// The English text of a date: "M/D/YYYY", "h:mm:ss AM/PM", or both; a date
// without time gives only the day, day 0 gives only the time.
std::u16string DateToText(DATE date);
// Parses "M/D/YYYY", "YYYY-MM-DD" (or "/"), two-digit years (00-29 as 20xx),
// an optional or lone time "H:MM[:SS] [AM|PM]". DISP_E_TYPEMISMATCH when the
// text is no date, DISP_E_OVERFLOW outside the DATE range.
HRESULT DateFromText(std::u16string_view text, DATE* date);
}  // namespace yrel::com
