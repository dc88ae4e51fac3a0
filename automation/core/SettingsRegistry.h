#pragma once
// The host's settings in the registry: values below HKEY_CURRENT_USER under
// the maker's key ("Software\Gorm Kvist Pelm GmbH") and a section of it. The
// key is created when it is missing. Free functions, no state; the host's
// main thread.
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
// A text value (REG_SZ); empty when missing or not a text.
CString KqvReadRegistryString(LPCSTR section, LPCSTR name);
void KqvWriteRegistryString(LPCSTR section, LPCSTR name, LPCSTR value);
