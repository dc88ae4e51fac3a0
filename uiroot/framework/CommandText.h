#pragma once
// The root's narrow text: 8-bit text of the system code page (UTF-8), the
// class command names and the texts callbacks fill are kept in; and the
// conversions to and from BSTR, sized by the text.
#include <string>

#include "dataserver/foundation/SafeString.h"
#include "platform/com/Bstr.h"

namespace frontis {

using CCommandText = CSafeString;

// A new BSTR of the text (an empty BSTR for an empty text); null when it cannot be allocated.
BSTR NewBstr(const char* text);

// The BSTR as narrow text; a null BSTR gives false (the caller passes a null text).
bool BstrToText(BSTR text, std::string& out);

}  // namespace frontis
