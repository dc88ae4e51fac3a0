#pragma once
// CRegistrySettings: the server's registry values under GetBasePath() +
// "<subkey>" of one root key, opened with one access mask. Reads
// create a missing key; a missing value or one of another type reads as
// empty or 0. Any thread (each call opens and closes its key).
#include <string>

#include "platform/registry/Registry.h"

namespace yrel::hardware {

class CRegistrySettings {
 public:
  // The maker's key from the server's message table, with a closing backslash.
  static std::string GetBasePath();

  CRegistrySettings(HKEY root, REGSAM access) : root_(root), access_(access) {}

  bool KeyExists(const std::string& subkey) const;
  bool CreateKey(const std::string& subkey) const;
  // Whether the key holds a value of that name (compared without case).
  bool EnumValues(const std::string& subkey, const std::string& name) const;
  std::string ReadString(const std::string& subkey, const std::string& name) const;
  // An empty text deletes the value.
  bool WriteString(const std::string& subkey, const std::string& name, const std::string& text) const;
  long ReadLong(const std::string& subkey, const std::string& name) const;
  bool WriteLong(const std::string& subkey, const std::string& name, long value) const;
  // A REG_SZ number ("%lf"); 0.0 when missing, of another type or no number.
  double ReadDouble(const std::string& subkey, const std::string& name) const;
  // Stored as REG_SZ text in "%le" form.
  bool WriteDouble(const std::string& subkey, const std::string& name, double value) const;

 private:
  HKEY Open(const std::string& subkey, bool create) const;

  HKEY root_;
  REGSAM access_;
};

}  // namespace yrel::hardware
