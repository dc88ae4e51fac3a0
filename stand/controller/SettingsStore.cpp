/*
 * Moves single values between memory and one registry subkey per settings name. The typed reads go
 * through ReadRaw and the typed writes through WriteRaw, and both refuse an invalid name before a
 * key is touched; doubles take an extra step through text. Reads open existing keys while writes
 * create them, so a lookup leaves no empty name behind for CountSettings to count. No state is
 * kept between calls: a key is opened and closed within the call that uses it.
 */
#include "stand/controller/SettingsStore.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"

namespace stativo {
namespace {

std::string KeyOf(const char* settings) { return std::string(CSettingsStore::kStoreKey) + "\\" + settings; }

// An open key closed at the end of scope.
class Key {
 public:
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  bool Open(const std::string& path) {
    return RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key_) == ERROR_SUCCESS;
  }
  bool Create(const std::string& path) {
    return RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                           nullptr) == ERROR_SUCCESS;
  }
  HKEY get() const { return key_; }

 private:
  // Holds one handle, so Open or Create is called once per object; a second call would overwrite
  // the handle the destructor has to close.
  HKEY key_ = nullptr;
};

bool ReadRaw(const char* settings, const char* value, DWORD wanted, std::vector<BYTE>* data) {
  if (!CSettingsStore::IsValidName(settings)) return false;
  Key key;
  if (!key.Open(KeyOf(settings))) return false;
  DWORD type = 0, size = 0;
  // The first query fetches the type and byte count without data; a value of another type counts
  // as unreadable, so text under a DWORD name yields the caller's default.
  if (RegQueryValueExA(key.get(), value, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != wanted)
    return false;
  data->resize(size);
  return RegQueryValueExA(key.get(), value, nullptr, &type, data->data(), &size) == ERROR_SUCCESS &&
         (data->resize(size), true);
}

bool WriteRaw(const char* settings, const char* value, DWORD type, const BYTE* data, DWORD size) {
  if (!CSettingsStore::IsValidName(settings)) return false;
  Key key;
  return key.Create(KeyOf(settings)) && RegSetValueExA(key.get(), value, 0, type, data, size) == ERROR_SUCCESS;
}

}  // namespace

bool CSettingsStore::IsValidName(const char* name) {
  if (!name || !*name || std::strstr(name, "..")) return false;
  for (const char* c = name; *c; ++c) {
    // Unsigned, so that a byte such as 0xE4, which is -28 as a signed char, is not taken for a
    // control character below 0x20.
    const unsigned char ch = static_cast<unsigned char>(*c);
    if (ch == '\\' || ch == '/' || ch < 0x20 || ch == 0x7F) return false;
  }
  return true;
}

LONG CSettingsStore::ReadDword(const char* settings, const char* value, LONG def, LONG min, LONG max) {
  std::vector<BYTE> data;
  LONG x = def;
  if (ReadRaw(settings, value, REG_DWORD, &data) && data.size() == sizeof(DWORD)) std::memcpy(&x, data.data(), 4);
  // The default passes the limits too: def -1 with min 0 returns 0.
  if (x < min) x = min;
  if (x > max) x = max;
  return x;
}

double CSettingsStore::ReadDouble(const char* settings, const char* value, double def, double min, double max) {
  CSafeString text;
  double x = def;
  if (ReadString(settings, value, "", &text) && std::sscanf(static_cast<const char*>(text), "%lf", &x) != 1) x = def;
  // A NaN fails both comparisons, so without the explicit test it would pass the limits.
  if (std::isnan(x) || x < min) x = min;
  if (x > max) x = max;
  return x;
}

bool CSettingsStore::ReadString(const char* settings, const char* value, const char* def, CSafeString* text) {
  std::vector<BYTE> data;
  if (!ReadRaw(settings, value, REG_SZ, &data)) {
    text->Assign(def ? def : "");
    return false;
  }
  // Exactly the characters written: one trailing zero is the terminator.
  size_t length = data.size();
  if (length > 0 && data[length - 1] == 0) --length;
  return text->Assign(reinterpret_cast<const char*>(data.data()), static_cast<int>(length)) != 0 || length == 0;
}

bool CSettingsStore::WriteDword(const char* settings, const char* value, LONG x) {
  DWORD data = static_cast<DWORD>(x);
  return WriteRaw(settings, value, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

bool CSettingsStore::WriteDouble(const char* settings, const char* value, double x, int decimals) {
  CSafeString text;
  // Precision ends here: 12.346 with 2 decimals is stored as "12.35" and reads back as 12.35.
  text.Format("%.*lf", decimals, x);
  return WriteString(settings, value, text);
}

bool CSettingsStore::WriteString(const char* settings, const char* value, const char* text) {
  const char* data = text ? text : "";
  return WriteRaw(settings, value, REG_SZ, reinterpret_cast<const BYTE*>(data),
                  static_cast<DWORD>(std::strlen(data) + 1));
}

LONG CSettingsStore::CountSettings() {
  Key key;
  if (!key.Open(kStoreKey)) return 0;
  DWORD subkeys = 0;
  if (RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr) != ERROR_SUCCESS)
    return 0;
  return static_cast<LONG>(subkeys);
}

bool CSettingsStore::SettingsName(LONG index, CSafeString* name) {
  name->Empty();
  Key key;
  if (index < 0 || !key.Open(kStoreKey)) return false;
  char buffer[256];
  // On input the length counts the terminator, on output it does not, so it can go straight to
  // Assign; 256 holds the longest key name, 255 characters, and its zero.
  DWORD length = sizeof buffer;
  if (RegEnumKeyExA(key.get(), static_cast<DWORD>(index), buffer, &length, nullptr, nullptr, nullptr, nullptr) !=
      ERROR_SUCCESS)
    return false;
  return name->Assign(buffer, static_cast<int>(length)) != 0;
}

bool CSettingsStore::DeleteSettings(const char* settings) {
  // Checked first because RegDeleteTreeA given a null name would clear the whole store key.
  if (!IsValidName(settings)) return false;
  Key store;
  if (!store.Open(kStoreKey)) return false;
  return RegDeleteTreeA(store.get(), settings) == ERROR_SUCCESS;
}

}  // namespace stativo
