#pragma once
// BSTR: the automation string. The pointer addresses UTF-16 characters that
// end with a zero; the 32-bit byte length stands in the four bytes before
// them, so a BSTR may hold zeros and odd byte counts. A null BSTR is the empty
// string. Owned by whoever the COM rules say (callee allocates out-strings,
// caller frees); freed only with SysFreeString. Any thread.
#include <string>
#include <string_view>

#include "platform/com/Guid.h"

typedef OLECHAR* BSTR;
typedef BSTR* LPBSTR;

BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// length bytes copied from text (which may be null: contents left zero).
BSTR SysAllocStringByteLen(LPCSTR text, UINT length);
INT SysReAllocString(BSTR* target, const OLECHAR* text);
INT SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

namespace yrel::com {
// A new BSTR from UTF-8 ("ANSI") text; null only when memory runs out.
BSTR BstrFromUtf8(std::string_view text);
// The UTF-8 text of a BSTR (a null BSTR gives "").
std::string BstrToUtf8(BSTR text);
// The characters of a BSTR, its embedded zeros included.
inline std::u16string_view BstrView(BSTR text) { return text ? std::u16string_view(text, SysStringLen(text)) : std::u16string_view(); }
}  // namespace yrel::com
