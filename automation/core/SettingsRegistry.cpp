/*
 * Keeps the host's settings as registry values, each call opening the key it needs and closing it
 * again before it returns. Sections are turned into full paths in one place, and two openers split
 * the calls: one creates a missing key, the other only opens an existing one. Doubles travel as
 * text through the string reader and writer, so they share the length limit and the type check.
 * Deleting a key works from the bottom up, by recursion through the subkey count and the subkey
 * names.
 */
#include "automation/core/SettingsRegistry.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"
#include "platform/base/WinPrintf.h"
#include "platform/registry/Registry.h"

namespace {

// The section's key, opened or created with all rights; null when that fails.
CString FullPath(LPCSTR section) {
  // A null or empty section stands for the maker's key itself.
  CString path = KqvMakerKey();
  if (section && *section) path = path + "\\" + section;
  return path;
}

// A missing key is created here, so even reading a value leaves an empty section behind. The
// caller closes the handle.
HKEY OpenSection(LPCSTR section) {
  const CString path = FullPath(section);
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return nullptr;
  return key;
}

// The existing key, opened with all rights; null when it cannot be opened.
HKEY OpenExisting(LPCSTR section) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, FullPath(section), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return nullptr;
  return key;
}

}  // namespace

CString KqvMakerKey() { return KqvLoadString(IDS_MAKER_KEY, "Software\\Gorm Kvist Pelm GmbH"); }

DWORD KqvGetRegistryDword(LPCSTR section, LPCSTR name) {
  HKEY key = OpenSection(section);
  if (!key) return 0;
  DWORD type = 0, value = 0, size = sizeof value;
  const LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  // Type and size must both match; a stored 0 therefore looks the same as a missing value.
  return status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value ? value : 0;
}

void KqvSetRegistryDword(LPCSTR section, LPCSTR name, DWORD value) {
  HKEY key = OpenSection(section);
  if (!key) return;
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

CString KqvReadRegistryString(LPCSTR section, LPCSTR name) {
  HKEY key = OpenSection(section);
  if (!key) return CString();
  // The query may fill 255 of these 256 zeroed bytes, so the text is terminated even if the stored
  // data has no null. A text of 254 characters fits with its null; one of 255 needs 256 bytes,
  // fails the query and reads as empty.
  char text[kKqvRegistryTextLimit + 2] = {};
  DWORD type = 0, size = kKqvRegistryTextLimit + 1;
  const LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_SZ) return CString();
  return CString(text);
}

void KqvWriteRegistryString(LPCSTR section, LPCSTR name, LPCSTR value) {
  HKEY key = OpenSection(section);
  if (!key) return;
  const char* text = value ? value : "";
  if (!*text) {
    RegDeleteValueA(key, name);
    RegCloseKey(key);
    return;
  }
  // The size includes the terminating null, as REG_SZ data should.
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(std::strlen(text) + 1));
  RegCloseKey(key);
}

double KqvReadRegistryDouble(LPCSTR section, LPCSTR name) {
  const CString text = KqvReadRegistryString(section, name);
  double value = 0.0;
  // A leading number is enough: "12abc" reads as 12.
  if (text.IsEmpty() || std::sscanf(text, "%lf", &value) != 1) return 0.0;
  return value;
}

void KqvWriteRegistryDouble(LPCSTR section, LPCSTR name, double value) {
  char text[64];
  // Six decimals of the mantissa are kept, so 1.23456789 reads back as 1.234568.
  _snprintf(text, sizeof text, "%le", value);
  KqvWriteRegistryString(section, name, text);
}

// Goes through the opener that does not create, so asking does not bring the key into being.
BOOL KqvRegistryKeyExists(LPCSTR section) {
  HKEY key = OpenExisting(section);
  if (!key) return FALSE;
  RegCloseKey(key);
  return TRUE;
}

BOOL KqvCreateRegistryKey(LPCSTR section) {
  HKEY key = OpenSection(section);
  if (!key) return FALSE;
  RegCloseKey(key);
  return TRUE;
}

BOOL KqvRegistryValueExists(LPCSTR section, LPCSTR name) {
  if (!name) return FALSE;
  // Unlike the key test above, this creates a missing section and then finds no value in it.
  HKEY key = OpenSection(section);
  if (!key) return FALSE;
  BOOL found = FALSE;
  for (DWORD index = 0; !found; ++index) {
    char valueName[50] = {};
    // Set anew in each round, because the enumeration overwrites it with the length of the name it
    // found.
    DWORD length = sizeof valueName;
    const LONG status = RegEnumValueA(key, index, valueName, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_MORE_DATA) continue;  // longer than the names compared
    if (status != ERROR_SUCCESS) break;
    found = strcasecmp(valueName, name) == 0;
  }
  RegCloseKey(key);
  return found;
}

LONG KqvCountRegistrySubkeys(LPCSTR section) {
  HKEY key = OpenExisting(section);
  if (!key) return 0;
  DWORD count = 0;
  if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr) != ERROR_SUCCESS)
    count = 0;
  RegCloseKey(key);
  return static_cast<LONG>(count);
}

CString KqvRegistrySubkeyName(LPCSTR section, LONG index) {
  // Checked before the cast, which would turn -1 into a huge index.
  if (index < 0) return CString();
  HKEY key = OpenExisting(section);
  if (!key) return CString();
  char name[100] = {};
  DWORD length = sizeof name;
  const LONG status =
      RegEnumKeyExA(key, static_cast<DWORD>(index), name, &length, nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? CString(name) : CString();
}

BOOL KqvDeleteRegistryKey(LPCSTR section) {
  if (!section || !*section) return FALSE;  // never the maker's key itself
  const std::string path = section;
  // The subkeys first, as long as the first of them goes.
  for (LONG count = KqvCountRegistrySubkeys(section); count > 0;) {
    // Index 0 each time: once the first subkey is gone, the next one moves to the front.
    const CString first = KqvRegistrySubkeyName(section, 0);
    if (first.IsEmpty() || !KqvDeleteRegistryKey((path + "\\" + first.str()).c_str())) break;
    const LONG left = KqvCountRegistrySubkeys(section);
    // Ends the loop unless the count fell, so it cannot run forever on a subkey that stays.
    if (left >= count) break;
    count = left;
  }
  const std::string full = FullPath(section).str();
  // A backslash is sure to be found, as the section is not empty here. "UI\WindowPositions" is cut
  // into the parent ending in "UI" and the child "WindowPositions".
  const size_t cut = full.rfind('\\');
  HKEY parent = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, full.substr(0, cut).c_str(), 0, KEY_ALL_ACCESS, &parent) != ERROR_SUCCESS)
    return FALSE;
  // A key that still has subkeys is not deleted, so a loop broken off above ends in FALSE.
  const LONG status = RegDeleteKeyA(parent, full.substr(cut + 1).c_str());
  RegCloseKey(parent);
  return status == ERROR_SUCCESS;
}
