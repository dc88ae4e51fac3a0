#pragma once
// UTF-8 <-> UTF-16 for the automation boundary: BSTRs and OLE strings are
// UTF-16, the system's "ANSI" text is UTF-8. Invalid input becomes U+FFFD, so
// a conversion never fails; any thread.
#include <string>
#include <string_view>

namespace yrel::com {
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
}  // namespace yrel::com
