/*
 * Reads and writes typed settings through the application object's profile functions, keeping
 * numbers as text. Reads pass through ReadProfile, which turns a missing application or a thrown
 * exception into false; the numeric ones add a marker default that tells an absent key from a
 * stored one, then parse and clamp. Numeric writes are formatted in a small buffer and handed to
 * WriteProfileStringValue.
 */
#include "dataserver/foundation/ProfileSettings.h"

#include <cstdio>

#include "platform/afx/Exception.h"
#include "platform/afx/WinApp.h"
#include "dataserver/foundation/TextBuffer.h"
#include "platform/base/WinPrintf.h"
#include "platform/registry/Hive.h"
#include "platform/registry/Registry.h"

namespace {

// A default that no stored text can equal tells a missing key.
const char kMissing[] = "\x01missing\x01";

// The profile string, or false when there is no application or the read
// failed (the framework's exception is deleted).
bool ReadProfile(const char* section, const char* key, const char* defaultValue, CSafeString& text) {
  CWinApp* app = AfxGetApp();
  if (!app) return false;
  try {
    CString value = app->GetProfileString(section, key, defaultValue);
    return text.Assign(value) != 0;
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  return false;
}

// The stored text, or false when there is none.
bool ReadStored(const char* section, const char* key, CSafeString& text) {
  return ReadProfile(section, key, kMissing, text) && text.Compare(kMissing) != 0;
}

// Text that does not fit in 50 bytes with its NUL is not written, and the stored value stays.
// _vsnprintf may report this as a negative result or as the full length, so both are tested: 1e60
// with 3 decimals needs 65 characters and gives FALSE.
BOOL WriteFormatted(const char* section, const char* key, const char* format, ...) {
  char text[50];
  va_list args;
  va_start(args, format);
  int written = _vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  if (written < 0 || written >= static_cast<int>(sizeof(text))) return FALSE;
  return WriteProfileStringValue(section, key, text);
}

}  // namespace

BOOL GetProfileStringValue(CSafeString& out, const char* section, const char* key, const char* defaultValue) {
  if (ReadProfile(section, key, defaultValue, out)) return TRUE;
  // ReadProfile gives no usable text when it fails, so the default is stored here; a null one
  // becomes the empty text.
  out.Assign(defaultValue ? defaultValue : "");
  return FALSE;
}

char* GetProfileStringCopy(const char* section, const char* key, const char* defaultValue) {
  CSafeString value;
  GetProfileStringValue(value, section, key, defaultValue);
  char* copy = nullptr;
  return StrAssign(&copy, value) ? copy : nullptr;
}

long GetProfileLong(const char* section, const char* key, long defaultValue, long minimum, long maximum) {
  CSafeString text;
  long value = 0;
  // sscanf takes a leading number and ignores what follows, so "12 px" reads as 12.
  if (!ReadStored(section, key, text) || std::sscanf(text, "%ld", &value) != 1) return defaultValue;
  return value < minimum ? minimum : value > maximum ? maximum : value;
}

double GetProfileDouble(const char* section, const char* key, double defaultValue, double minimum, double maximum) {
  CSafeString text;
  double value = 0;
  if (!ReadStored(section, key, text) || std::sscanf(text, "%lf", &value) != 1) return defaultValue;
  return value < minimum ? minimum : value > maximum ? maximum : value;
}

BOOL WriteProfileStringValue(const char* section, const char* key, const char* text) {
  CWinApp* app = AfxGetApp();
  return app ? app->WriteProfileString(section, key, text) : FALSE;
}

BOOL WriteProfileLong(const char* section, const char* key, long value) {
  return WriteFormatted(section, key, "%ld", value);
}

BOOL WriteProfileDouble(const char* section, const char* key, double value, int decimals) {
  return WriteFormatted(section, key, "%.*lf", decimals, value);
}

CProfileWriteBatch::CProfileWriteBatch() : m_batch(std::make_unique<yrel::platform::HiveBatch>(HKEY_CURRENT_USER)) {}

// Defined here, where HiveBatch is a complete type; unique_ptr cannot delete the type that the
// header only declares.
CProfileWriteBatch::~CProfileWriteBatch() = default;
