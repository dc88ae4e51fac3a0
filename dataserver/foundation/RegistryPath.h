#pragma once
// CRegistryPath: registry access by a textual path such as
// "Registry\User\Software\Gorm Kvist Pelm GmbH\Ketra\Rastrion\": after an
// optional "Registry\" the first component names the root ("User\",
// "Machine\", "Classes\", "Config\", "Users\"). Keys are created when
// missing; reads fall back to the caller's default, numbers are clamped.
//
// Made on the stack for one access or a few; holds no open key.
#include "dataserver/foundation/SafeString.h"
#include "platform/registry/Registry.h"

class CRegistryPath {
 public:
  int SetBasePath(const char* path);

  // The key of base path plus subPath (may be null), created when missing;
  // null when the root word is unknown or the key cannot be made. The caller
  // closes it.
  HKEY OpenKey(const char* subPath) const;

  // A REG_SZ value of at least its terminator; anything else is a failed
  // read that leaves the default in out.
  int ReadString(CSafeString& out, const char* subPath, const char* valueName, const char* defaultText) const;
  long ReadLong(const char* subPath, const char* valueName, long defaultValue, long minimum, long maximum) const;
  double ReadDouble(const char* subPath, const char* valueName, double defaultValue, double minimum,
                    double maximum) const;

  int WriteString(const char* subPath, const char* valueName, const char* text) const;
  int WriteLong(const char* subPath, const char* valueName, long value) const;
  int WriteDouble(const char* subPath, const char* valueName, double value, int decimals) const;

 private:
  CSafeString base_;
};
