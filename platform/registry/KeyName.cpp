/*
 * Folds names for comparison, splits a backslash path into names, and escapes arbitrary text into
 * a single path component.
 */
#include "platform/registry/KeyName.h"

#include "platform/base/Utf8.h"
#include "platform/base/WinError.h"
#include "platform/registry/Registry.h"

namespace yrel::platform {

std::string FoldKeyName(std::string_view name) {
  std::string folded;
  folded.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    char32_t c = 0;
    bool valid = false;
    // The loop advances by this length alone, so it has to be at least 1 for undecodable bytes
    // too.
    size_t length = DecodeUtf8(name.substr(i), &c, &valid);
    if (valid) {
      AppendUtf8(folded, UpperCaseOf(c));
    } else {
      folded.append(name.substr(i, length));
    }
    i += length;
  }
  return folded;
}

LONG SplitKeyPath(const char* path, std::vector<std::string>* names) {
  names->clear();
  if (!path || !*path) return ERROR_SUCCESS;
  std::string_view rest = path;
  if (rest.front() == '\\') return ERROR_BAD_PATHNAME;
  // Just one separator is dropped: "a\" gives "a", while "a\\" still ends in an empty name and is
  // refused.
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

// Escaping '%' as well keeps results distinct: a backslash becomes "%5C", the text "%5C" becomes
// "%255C". Empty text gives a lone "%", which no other text can yield.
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
