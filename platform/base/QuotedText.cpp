/*
 * Decodes one escape per call; the caller resumes at the returned index. Letter escapes return at
 * once, while octal and hex digits gather in value and share the conversion at the end.
 */
#include "platform/base/QuotedText.h"

#include <cctype>

#include "platform/base/Cp1252.h"

namespace yrel::platform {

size_t ReadTextEscape(const std::string& text, size_t i, std::string& out) {
  // A backslash that ends the text adds nothing.
  if (i >= text.size()) return i;
  const char e = text[i++];
  int value = -1;
  switch (e) {
    case 'n': out += '\n'; return i;
    case 't': out += '\t'; return i;
    case 'r': out += '\r'; return i;
    case 'a': out += '\a'; return i;
    case 'x': {
      value = 0;
      // At most two digits are taken: "\x414" gives 4 * 16 + 1 = 65, "A", and leaves the last "4"
      // as text.
      for (int digits = 0; digits < 2 && i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i]));
           ++digits, ++i)
        value = value * 16 + (std::isdigit(static_cast<unsigned char>(text[i]))
                                  ? text[i] - '0'
                                  : std::tolower(static_cast<unsigned char>(text[i])) - 'a' + 10);
      break;
    }
    default:
      if (e < '0' || e > '7') {
        out += e;
        return i;
      }
      value = e - '0';
      for (int digits = 1; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++digits)
        value = value * 8 + (text[i++] - '0');
      break;
  }
  // Three octal digits reach 511, so only the low eight bits count: "\777" becomes 0xFF.
  const char byte = static_cast<char>(value & 0xFF);
  if ((value & 0xFF) < 0x80) out += byte;
  else out += Cp1252ToUtf8(std::string_view(&byte, 1));
  return i;
}

}  // namespace yrel::platform
