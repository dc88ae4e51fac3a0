#pragma once
// An application's profile in the registry, as the application framework
// keeps it: HKEY_CURRENT_USER\Software\<company>\<application>, one subkey
// per section and one named value per entry. The framework's application
// object calls these with the location it was given; keys are created when
// missing, also when only reading.
//
// Free functions without state; any thread may call them.
#include <string>

#include "platform/base/WinTypes.h"

namespace yrel::platform {

struct ProfileLocation {
  std::string company;      // the registry key the application registers
  std::string application;  // the profile name
};

// The open application key (caller closes), or null when the location has
// no company or application or the key cannot be created.
HKEY GetAppRegistryKey(const ProfileLocation& where);
// The open key of a section below it (caller closes), or null.
HKEY GetSectionKey(const ProfileLocation& where, LPCSTR section);

// A REG_DWORD entry; the default when it is missing or of another type.
UINT GetProfileInt(const ProfileLocation& where, LPCSTR section, LPCSTR entry, INT defaultValue);
BOOL WriteProfileInt(const ProfileLocation& where, LPCSTR section, LPCSTR entry, INT value);

// A REG_SZ (or REG_EXPAND_SZ) entry; the default (null: "") when it is
// missing or of another type.
std::string GetProfileString(const ProfileLocation& where, LPCSTR section, LPCSTR entry, LPCSTR defaultValue);
// A null entry deletes the section (when it has no subkeys); a null value
// deletes the entry.
BOOL WriteProfileString(const ProfileLocation& where, LPCSTR section, LPCSTR entry, LPCSTR value);

// A REG_BINARY entry in a new[] block the caller deletes; FALSE with a null
// block and 0 bytes when it is missing or of another type.
BOOL GetProfileBinary(const ProfileLocation& where, LPCSTR section, LPCSTR entry, LPBYTE* data, UINT* bytes);
BOOL WriteProfileBinary(const ProfileLocation& where, LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes);

}  // namespace yrel::platform
