#pragma once
// CRegistryPath: registry access by a textual path such as
// "Registry\User\Software\Gorm Kvist Pelm GmbH\Yrel3D": after an optional
// "\" and "Registry\" (or "REGISTRY\") the first component names the root
// ("User\", "Machine\", "Classes\", "Config\", "Users\", case as written).
// The scan controller and the 3D library keep their settings through it.
//
// OpenKey and the writes create missing keys; the reads open keys for
// reading only, never create them, and fall back to the caller's default
// (numbers then clamped). A text value reads only as REG_SZ of at least one
// byte, up to its first NUL. Doubles are written and read as text in the C
// locale's form ("0.8000"), whatever the process's locale.
//
// Made on the stack for one access or a few; holds no open key; any thread.
#include "dataserver/foundation/SafeString.h"
#include "platform/registry/Registry.h"

class CRegistryPath {
 public:
  int SetBasePath(const char* path);

  // The key of base path plus subPath (may be null), created when missing;
  // null when the root word is unknown or the key cannot be made. The caller
  // closes it.
  HKEY OpenKey(const char* subPath) const;

  // TRUE with the value's text; FALSE with the default in out.
  int ReadString(CSafeString& out, const char* subPath, const char* valueName, const char* defaultText) const;
  // A 4-byte value (signed), else the default; raised to minimum, then lowered to maximum.
  long ReadLong(const char* subPath, const char* valueName, long defaultValue, long minimum, long maximum) const;
  // The text as a number, else the default; a value not at least the
  // minimum (a NaN too) becomes the minimum, one above the maximum the maximum.
  double ReadDouble(const char* subPath, const char* valueName, double defaultValue, double minimum,
                    double maximum) const;

  // REG_SZ with its NUL; a null text is the empty text.
  int WriteString(const char* subPath, const char* valueName, const char* text) const;
  // REG_DWORD of the value's low 32 bits.
  int WriteLong(const char* subPath, const char* valueName, long value) const;
  // The value with `decimals` digits after the point ("%.*lf"), as a string.
  int WriteDouble(const char* subPath, const char* valueName, double value, int decimals) const;

 private:
  // The path below the root, with the root; false for an unknown root.
  bool Resolve(const char* subPath, HKEY& root, CSafeString& rest) const;
  HKEY OpenKeyForReading(const char* subPath) const;
  HKEY Open(const char* subPath, bool create) const;

  CSafeString base_;
};
