#pragma once
// The host's settings in the registry: keys and values below
// HKEY_CURRENT_USER under the maker's key ("Software\Gorm Kvist Pelm GmbH")
// and a relative path (section) of it. The readers and writers of values
// create the key when it is missing; no call throws or keeps a handle open.
// Free functions, no state; the host's main thread.
#include "platform/afx/String.h"

// The maker's key below HKEY_CURRENT_USER.
CString KqvMakerKey();
// 0 when the key cannot be opened, the value is missing or not a REG_DWORD.
DWORD KqvGetRegistryDword(LPCSTR section, LPCSTR name);
// Nothing happens when the key cannot be opened.
void KqvSetRegistryDword(LPCSTR section, LPCSTR name, DWORD value);
// A double kept as text ("%le"); 0.0 when missing, unreadable or not a text.
double KqvReadRegistryDouble(LPCSTR section, LPCSTR name);
void KqvWriteRegistryDouble(LPCSTR section, LPCSTR name, double value);
// A text value (REG_SZ); empty when missing, not a text or longer than
// kKqvRegistryTextLimit characters.
CString KqvReadRegistryString(LPCSTR section, LPCSTR name);
// Empty (or null) text deletes the value.
void KqvWriteRegistryString(LPCSTR section, LPCSTR name, LPCSTR value);
inline constexpr int kKqvRegistryTextLimit = 254;

// TRUE when the key can be opened.
BOOL KqvRegistryKeyExists(LPCSTR section);
// TRUE when the key was created or opened.
BOOL KqvCreateRegistryKey(LPCSTR section);
// TRUE when the key holds a value of that name (case ignored; names of up
// to 49 characters are compared).
BOOL KqvRegistryValueExists(LPCSTR section, LPCSTR name);
// The number of direct subkeys; 0 when the key cannot be opened.
LONG KqvCountRegistrySubkeys(LPCSTR section);
// The name of a direct subkey (index from 0, names up to 99 characters);
// empty when the key cannot be opened or the index is out of range.
CString KqvRegistrySubkeyName(LPCSTR section, LONG index);
// Deletes the key with every key below it; TRUE only when the key itself
// went. An empty path (the maker's key itself) is refused with FALSE.
BOOL KqvDeleteRegistryKey(LPCSTR section);
