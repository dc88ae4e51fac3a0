// The tool functions' registry store and its two records.
#include "automation/core/SettingsRegistry.h"
#include "automation/core/WindowPositions.h"
#include "automation/tools/Tools.h"

// Passes registry queries, reads and writes by key and value name on to the shared settings
// functions, so that the tool object offers them as methods. The boot mode record is built on the
// long value methods here, while window positions go to a store of their own.
BOOL CTools::RegExistKey(LPCSTR key) { return KqvRegistryKeyExists(key); }

BOOL CTools::RegCreateKey(LPCSTR key) { return KqvCreateRegistryKey(key); }

BOOL CTools::RegValueExists(LPCSTR key, LPCSTR name) { return KqvRegistryValueExists(key, name); }

CString CTools::GetRegStringValue(LPCSTR key, LPCSTR name) { return KqvReadRegistryString(key, name); }

void CTools::SetRegStringValue(LPCSTR key, LPCSTR name, LPCSTR text) { KqvWriteRegistryString(key, name, text); }

// The registry keeps an unsigned 32-bit value; the casts here and in SetRegLongValue carry the
// sign through, so -1 is stored as 0xFFFFFFFF and read back as -1.
LONG CTools::GetRegLongValue(LPCSTR key, LPCSTR name) { return static_cast<LONG>(KqvGetRegistryDword(key, name)); }

void CTools::SetRegLongValue(LPCSTR key, LPCSTR name, LONG value) {
  KqvSetRegistryDword(key, name, static_cast<DWORD>(value));
}

double CTools::GetRegDoubleValue(LPCSTR key, LPCSTR name) { return KqvReadRegistryDouble(key, name); }

void CTools::SetRegDoubleValue(LPCSTR key, LPCSTR name, double value) { KqvWriteRegistryDouble(key, name, value); }

LONG CTools::RegCountSubKeys(LPCSTR key) { return KqvCountRegistrySubkeys(key); }

CString CTools::RegSubkeyName(LPCSTR key, LONG index) { return KqvRegistrySubkeyName(key, index); }

BOOL CTools::RegDeleteKey(LPCSTR key) { return KqvDeleteRegistryKey(key); }

// Key and value name must stay the same as in LoadHardwareBootMode, which reads this record back.
// The result is TRUE whatever the write did.
BOOL CTools::SaveHardwareBootMode(LONG bootMode) {
  SetRegLongValue("UI", "LastBootMode", bootMode);
  return TRUE;
}

BOOL CTools::LoadHardwareBootMode(LONG* bootMode) {
  const LONG mode = GetRegLongValue("UI", "LastBootMode");
  if (bootMode) *bootMode = mode;
  return TRUE;
}

void CTools::SaveWindowPosition(LPCSTR name, LONG top, LONG left) { KqvStoreWindowPlace(name, top, left); }

void CTools::LoadWindowPosition(LPCSTR name, LONG* top, LONG* left) {
  // Starting from 0 gives the caller defined numbers even if the load writes nothing; either
  // pointer may be null when only one is wanted.
  LONG t = 0, l = 0;
  KqvLoadWindowPlace(name, &t, &l);
  if (top) *top = t;
  if (left) *left = l;
}
