#include "platform/base/Cp1252.h"

#include "platform/base/Utf8.h"

namespace yrel::platform {
namespace {

// Code points of bytes 0x80 to 0x9F; the rest of the bytes are their own code points.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool ByteOf(char32_t point, unsigned char& byte) {
  if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) {
    byte = static_cast<unsigned char>(point);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == point) {
      byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (unsigned char byte : bytes) {
    if (byte < 0x80) text += static_cast<char>(byte);
    else AppendUtf8(text, byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t{byte});
  }
  return text;
}

std::string Utf8ToCp1252(std::string_view text, bool* lossy) {
  std::string bytes;
  bytes.reserve(text.size());
  bool lost = false;
  while (!text.empty()) {
    char32_t point = 0;
    bool valid = true;
    size_t length = DecodeUtf8(text, &point, &valid);
    text.remove_prefix(length);
    unsigned char byte = '?';
    if (!valid || !ByteOf(point, byte)) {
      byte = '?';
      lost = true;
    }
    bytes += static_cast<char>(byte);
  }
  if (lossy) *lossy = lost;
  return bytes;
}

}  // namespace yrel::platform
