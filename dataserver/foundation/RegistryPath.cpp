/*
 * Reads and writes registry values under a key named by text. A read or write goes through Open,
 * which has Resolve join the base path and the sub-path, pick the root and leave the part below
 * it; a KeyHolder then closes the key when the method returns. Writers open with creation, readers
 * without, and a reader that gets no usable value falls back to the default. Doubles travel as
 * strings, through ReadString and WriteString.
 */
#include "dataserver/foundation/RegistryPath.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

struct RootWord {
  const char* word;
  HKEY key;
};

bool StartsWith(const char* text, const char* start) { return std::strncmp(text, start, std::strlen(start)) == 0; }

// An empty path stays empty, so that no leading separator is made; nonzero means success.
int AppendSeparator(CSafeString& path) {
  const int length = path.GetLength();
  if (length > 0 && path.GetAt(length - 1) != '\\') return path.Append("\\");
  return 1;
}

// Closes a key on every path.
class KeyHolder {
 public:
  explicit KeyHolder(HKEY key) : key_(key) {}
  ~KeyHolder() {
    if (key_) RegCloseKey(key_);
  }
  // A copy would close the same key twice.
  KeyHolder(const KeyHolder&) = delete;
  KeyHolder& operator=(const KeyHolder&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_;
};

// "%lf" in the C locale: leading blanks and a sign, then a number.
bool ParseDouble(const char* text, double& value) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  // from_chars accepts a minus sign but no plus, so the plus is skipped here.
  if (*text == '+') ++text;
  const char* end = text + std::strlen(text);
  double parsed = 0;
  // Text after the number is ignored, so "0.8 mm" gives 0.8; a number outside the range of double
  // is an error and leaves value alone.
  const auto [stop, error] = std::from_chars(text, end, parsed, std::chars_format::general);
  if (error != std::errc() || stop == text) return false;
  value = parsed;
  return true;
}

}  // namespace

int CRegistryPath::SetBasePath(const char* path) {
  try {
    return base_.Assign(path ? path : "");
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

bool CRegistryPath::Resolve(const char* subPath, HKEY& root, CSafeString& rest) const {
  static const RootWord roots[] = {{"User\\", HKEY_CURRENT_USER},
                                   {"Machine\\", HKEY_LOCAL_MACHINE},
                                   {"Classes\\", HKEY_CLASSES_ROOT},
                                   {"Config\\", HKEY_CURRENT_CONFIG},
                                   {"Users\\", HKEY_USERS}};
  CSafeString path;
  try {
    path = base_;
    // The root words end in a separator, so the path must too: "User" alone then matches "User\"
    // with nothing below it, and "Users\" is not taken for "User\".
    if (!AppendSeparator(path)) return false;
    if (subPath && (!path.Append(subPath) || !AppendSeparator(path))) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Base "Registry\User\Software" with sub-path "View" has become "Registry\User\Software\View\";
  // dropping the prefix and the root word leaves HKEY_CURRENT_USER and "Software\View\".
  const char* at = path;
  if (*at == '\\') ++at;
  if (StartsWith(at, "Registry\\")) at += std::strlen("Registry\\");
  if (StartsWith(at, "REGISTRY\\")) at += std::strlen("REGISTRY\\");
  for (const RootWord& candidate : roots) {
    if (StartsWith(at, candidate.word)) {
      root = candidate.key;
      return rest.Assign(at + std::strlen(candidate.word)) != 0;
    }
  }
  return false;
}

HKEY CRegistryPath::OpenKey(const char* subPath) const { return Open(subPath, true); }

HKEY CRegistryPath::OpenKeyForReading(const char* subPath) const { return Open(subPath, false); }

HKEY CRegistryPath::Open(const char* subPath, bool create) const {
  HKEY root = nullptr;
  CSafeString rest;
  if (!Resolve(subPath, root, rest)) return nullptr;
  HKEY key = nullptr;
  // Creating asks for full access, reading for read access alone, so reads also work on keys the
  // user may not change.
  const LSTATUS status =
      create ? RegCreateKeyExA(root, rest, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr)
             : RegOpenKeyExA(root, rest, 0, KEY_READ, &key);
  return status == ERROR_SUCCESS ? key : nullptr;
}

int CRegistryPath::ReadString(CSafeString& out, const char* subPath, const char* valueName,
                              const char* defaultText) const {
  try {
    out.Empty();
    KeyHolder key(OpenKeyForReading(subPath));
    DWORD type = 0, size = 0;
    if (key.get() && RegQueryValueExA(key.get(), valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_SZ && size >= 1) {
      // The extra zero byte ends a stored text that lacks its NUL.
      std::vector<char> buffer(size + 1, '\0');
      DWORD read = size;
      // The value may change between the two queries, so its type and size are checked again.
      if (RegQueryValueExA(key.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &read) ==
              ERROR_SUCCESS &&
          type == REG_SZ && read <= size && out.Assign(buffer.data()))
        return 1;
    }
    out.Empty();
    if (!out.Assign(defaultText ? defaultText : "")) out.Empty();
  } catch (const std::bad_alloc&) {
    out.Empty();
  }
  return 0;
}

long CRegistryPath::ReadLong(const char* subPath, const char* valueName, long defaultValue, long minimum,
                             long maximum) const {
  long value = defaultValue;
  KeyHolder key(OpenKeyForReading(subPath));
  DWORD type = 0, stored = 0, size = sizeof(stored);
  // The size decides, not the type. The stored bits pass through int32_t, so 0xFFFFFFFF reads as
  // -1 even where long has 64 bits.
  if (key.get() &&
      RegQueryValueExA(key.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size) ==
          ERROR_SUCCESS &&
      size == sizeof(stored))
    value = static_cast<int32_t>(stored);
  if (value < minimum) value = minimum;
  if (value > maximum) value = maximum;
  return value;
}

double CRegistryPath::ReadDouble(const char* subPath, const char* valueName, double defaultValue, double minimum,
                                 double maximum) const {
  double value = defaultValue;
  CSafeString text;
  if (ReadString(text, subPath, valueName, "") && !ParseDouble(text, value)) value = defaultValue;
  // Negated because a NaN fails both comparisons; a plain value < minimum would let it through.
  if (!(value >= minimum)) value = minimum;
  if (value > maximum) value = maximum;
  return value;
}

int CRegistryPath::WriteString(const char* subPath, const char* valueName, const char* text) const {
  KeyHolder key(OpenKey(subPath));
  if (!key.get()) return 0;
  const char* value = text ? text : "";
  return RegSetValueExA(key.get(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                        DWORD(std::strlen(value) + 1)) == ERROR_SUCCESS;
}

int CRegistryPath::WriteLong(const char* subPath, const char* valueName, long value) const {
  KeyHolder key(OpenKey(subPath));
  if (!key.get()) return 0;
  const DWORD stored = static_cast<DWORD>(static_cast<int32_t>(value));
  return RegSetValueExA(key.get(), valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored),
                        sizeof(stored)) == ERROR_SUCCESS;
}

int CRegistryPath::WriteDouble(const char* subPath, const char* valueName, double value, int decimals) const {
  try {
    if (decimals < 0) decimals = 6;  // as printf takes a negative precision
    // The largest double has 309 digits before the point; with a sign, the point and the decimals
    // it still fits in this size.
    std::string text(static_cast<size_t>(decimals) + 330, '\0');
    const auto [end, error] =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    if (error != std::errc()) return 0;
    // to_chars writes no NUL but reports the end, where the text is cut.
    text.resize(static_cast<size_t>(end - text.data()));
    return WriteString(subPath, valueName, text.c_str());
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
