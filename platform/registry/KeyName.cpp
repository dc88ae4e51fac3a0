#include "platform/registry/KeyName.h"

#include "platform/base/WinError.h"
#include "platform/registry/Registry.h"

namespace yrel::platform {
namespace {

char32_t UpperOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c < 0x80) return c;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs upper/lower at even/odd code points, except
    // for the runs 0x139-0x148 and 0x179-0x17E that pair odd/even.
    bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    if (oddUpper) return (c % 2 == 0) ? c - 1 : c;
    return (c % 2 == 1) ? c - 1 : c;
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
  if (c == 0x3C2) return 0x3A3;  // final sigma
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::string FoldKeyName(std::string_view name) {
  std::string folded;
  folded.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    auto byte = static_cast<unsigned char>(name[i]);
    if (byte < 0x80) {
      folded.push_back(static_cast<char>(UpperOf(byte)));
      ++i;
      continue;
    }
    // Only two-byte sequences hold characters that fold; a longer or
    // malformed sequence is copied byte by byte.
    if ((byte & 0xE0) == 0xC0 && i + 1 < name.size() &&
        (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80) {
      char32_t c = ((byte & 0x1F) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3F);
      if (c >= 0x80) {
        AppendUtf8(UpperOf(c), &folded);
        i += 2;
        continue;
      }
    }
    folded.push_back(name[i]);
    ++i;
  }
  return folded;
}

LONG SplitKeyPath(const char* path, std::vector<std::string>* names) {
  names->clear();
  if (!path || !*path) return ERROR_SUCCESS;
  std::string_view rest = path;
  if (rest.front() == '\\') return ERROR_BAD_PATHNAME;
  if (rest.back() == '\\') rest.remove_suffix(1);
  while (true) {
    size_t slash = rest.find('\\');
    std::string_view name = rest.substr(0, slash);
    if (name.empty()) return ERROR_BAD_PATHNAME;
    names->emplace_back(name);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return ERROR_SUCCESS;
}

std::string RegistryKeyComponent(std::string_view text) {
  if (text.empty()) return "%";
  std::string component;
  component.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': component += "%5C"; break;
      case '%': component += "%25"; break;
      case '\0': component += "%00"; break;
      default: component.push_back(c);
    }
  }
  return component;
}

}  // namespace yrel::platform
