/*
 * Reads and writes typed profile entries as registry values. Each access opens the application
 * key, then the section key below it, works on one value and closes both again, so no handle is
 * kept between calls. The typed getters share ReadEntry and then check the stored type themselves;
 * the setters share WriteEntry, which stores the type it is given. Failures of the registry calls
 * are not passed on as codes: they turn into the default value, FALSE or null.
 */
#include "platform/registry/Profile.h"

#include <cstring>

#include "platform/registry/Registry.h"

namespace yrel::platform {
namespace {

// Closes a key when the scope ends.
class KeyCloser {
 public:
  explicit KeyCloser(HKEY key) : key_(key) {}
  ~KeyCloser() {
    if (key_) RegCloseKey(key_);
  }
  // Two copies would close the same handle twice.
  KeyCloser(const KeyCloser&) = delete;
  KeyCloser& operator=(const KeyCloser&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_;
};

HKEY CreateKey(HKEY parent, const std::string& path) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                     nullptr) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

// The entry's type and data; false when the section or entry is missing.
bool ReadEntry(const ProfileLocation& where, LPCSTR section, LPCSTR entry, DWORD* type, std::string* data) {
  if (!entry) return false;
  KeyCloser key(GetSectionKey(where, section));
  if (!key.get()) return false;
  DWORD size = 0;
  // The first query passes no buffer and only learns the size; the second fetches the bytes. If
  // another writer enlarges the value in between, the second query fails and the entry counts as
  // missing.
  if (RegQueryValueEx(key.get(), entry, nullptr, type, nullptr, &size) != ERROR_SUCCESS) return false;
  data->resize(size);
  if (RegQueryValueEx(key.get(), entry, nullptr, type, reinterpret_cast<LPBYTE>(data->data()), &size) !=
      ERROR_SUCCESS)
    return false;
  // The value may have shrunk between the two queries, so the length is cut to what was really
  // copied.
  data->resize(size);
  return true;
}

BOOL WriteEntry(const ProfileLocation& where, LPCSTR section, LPCSTR entry, DWORD type, const void* data,
                DWORD size) {
  if (!entry) return FALSE;
  KeyCloser key(GetSectionKey(where, section));
  if (!key.get()) return FALSE;
  // Null data is accepted only with size 0, which stores an empty value; with a larger size
  // RegSetValueEx refuses it.
  return RegSetValueEx(key.get(), entry, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}

}  // namespace

HKEY GetAppRegistryKey(const ProfileLocation& where) {
  if (where.company.empty() || where.application.empty()) return nullptr;
  return CreateKey(HKEY_CURRENT_USER, "Software\\" + where.company + "\\" + where.application);
}

HKEY GetSectionKey(const ProfileLocation& where, LPCSTR section) {
  if (!section) return nullptr;
  // The application key is closed on return; the section's handle stays usable because it carries
  // its own key id.
  KeyCloser app(GetAppRegistryKey(where));
  if (!app.get()) return nullptr;
  return CreateKey(app.get(), section);
}

UINT GetProfileInt(const ProfileLocation& where, LPCSTR section, LPCSTR entry, INT defaultValue) {
  DWORD type = REG_NONE;
  std::string data;
  // The size check protects the fixed four-byte copy below: a REG_DWORD value can be stored with
  // any length.
  if (!ReadEntry(where, section, entry, &type, &data) || type != REG_DWORD || data.size() != sizeof(DWORD))
    return static_cast<UINT>(defaultValue);
  DWORD value = 0;
  memcpy(&value, data.data(), sizeof value);
  // A negative number comes back as its unsigned pattern: -1 is returned as 4294967295, and
  // casting to INT restores it.
  return value;
}

BOOL WriteProfileInt(const ProfileLocation& where, LPCSTR section, LPCSTR entry, INT value) {
  DWORD stored = static_cast<DWORD>(value);
  return WriteEntry(where, section, entry, REG_DWORD, &stored, sizeof stored);
}

std::string GetProfileString(const ProfileLocation& where, LPCSTR section, LPCSTR entry, LPCSTR defaultValue) {
  DWORD type = REG_NONE;
  std::string data;
  if (!ReadEntry(where, section, entry, &type, &data) || (type != REG_SZ && type != REG_EXPAND_SZ))
    return defaultValue ? defaultValue : "";
  // The stored bytes normally include the terminator: "abc" is held as 4 bytes and cut to 3 here.
  // Data without a terminator is returned whole.
  size_t end = data.find('\0');
  if (end != std::string::npos) data.resize(end);
  return data;
}

BOOL WriteProfileString(const ProfileLocation& where, LPCSTR section, LPCSTR entry, LPCSTR value) {
  if (!section) return FALSE;
  // This test comes before the one for value, so with a null entry the value is ignored and the
  // whole section goes.
  if (!entry) {
    KeyCloser app(GetAppRegistryKey(where));
    return app.get() && RegDeleteKey(app.get(), section) == ERROR_SUCCESS;
  }
  if (!value) {
    KeyCloser key(GetSectionKey(where, section));
    return key.get() && RegDeleteValue(key.get(), entry) == ERROR_SUCCESS;
  }
  return WriteEntry(where, section, entry, REG_SZ, value, static_cast<DWORD>(strlen(value) + 1));
}

BOOL GetProfileBinary(const ProfileLocation& where, LPCSTR section, LPCSTR entry, LPBYTE* data, UINT* bytes) {
  if (!data || !bytes) return FALSE;
  *data = nullptr;
  *bytes = 0;
  DWORD type = REG_NONE;
  std::string stored;
  if (!ReadEntry(where, section, entry, &type, &stored) || type != REG_BINARY) return FALSE;
  *data = new BYTE[stored.size() ? stored.size() : 1];
  // An empty value still gets a one-byte block with a count of 0, so after TRUE there is a block
  // to delete[] in every case.
  memcpy(*data, stored.data(), stored.size());
  *bytes = static_cast<UINT>(stored.size());
  return TRUE;
}

BOOL WriteProfileBinary(const ProfileLocation& where, LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) {
  return WriteEntry(where, section, entry, REG_BINARY, data, bytes);
}

}  // namespace yrel::platform
