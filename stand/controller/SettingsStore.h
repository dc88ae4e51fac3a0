#pragma once
// CSettingsStore: the named microscope settings in the registry, one subkey
// per name under the store key (kStoreKey) of HKEY_CURRENT_USER. Numbers
// are REG_DWORD, doubles REG_SZ text with a given number of decimals, names
// REG_SZ with their terminating zero.
//
// A settings name is one key: IsValidName refuses a name that could address
// another key (a separator, a control character, ".."). Reads open existing
// keys only, so reading never creates a name; writes create it. Stateless;
// any thread.
#include "dataserver/foundation/SafeString.h"
#include "platform/base/WinTypes.h"

namespace stativo {

class CSettingsStore {
 public:
  static constexpr const char* kStoreKey = "Software\\Gorm Kvist Pelm GmbH\\MicroscopeController";

  // Not empty, and no '\\', '/', control character or "..".
  static bool IsValidName(const char* name);

  // The DWORD, or def when it cannot be read; then raised to min and lowered to max.
  static LONG ReadDword(const char* settings, const char* value, LONG def, LONG min, LONG max);
  // The text read as a number ("%lf"), def when there is none; clamped, a NaN becomes min.
  static double ReadDouble(const char* settings, const char* value, double def, double min, double max);
  // Whether the text could be read; text is def when not.
  static bool ReadString(const char* settings, const char* value, const char* def, CSafeString* text);

  static bool WriteDword(const char* settings, const char* value, LONG x);
  static bool WriteDouble(const char* settings, const char* value, double x, int decimals);
  static bool WriteString(const char* settings, const char* value, const char* text);

  static LONG CountSettings();
  // The name of subkey index in the registry's order; false and empty when none.
  static bool SettingsName(LONG index, CSafeString* name);
  // Deletes the name's key with everything below it.
  static bool DeleteSettings(const char* settings);
};

}  // namespace stativo
