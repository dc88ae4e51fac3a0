#pragma once
// Insert replacement of error and table texts: the template's inserts "%1",
// "%2", ... are replaced by the arguments, formatted by the printf
// specifiers (one per insert, separated by blanks or tabs: "%s %ld"). Every
// other "%" of the template comes out doubled, ready for one more printf.
#include <cstdarg>

#include "dataserver/foundation/SafeString.h"

// Fills `out`; `shortage` is set when the template lacks an insert for one
// of the pieces. Null or empty specifiers give the template unchanged.
// Returns 0 when memory runs out.
int FormatInsertsV(CSafeString& out, const char* templateText, const char* specifiers, bool* shortage, va_list args);
