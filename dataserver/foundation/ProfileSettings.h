#pragma once
// Typed access to the data server's profile (the application object's, see
// DarvoApp.h) with defaults and clamping. Numbers are kept as text.
// Without an application object every read gives its default and every
// write fails.
#include <memory>

#include "dataserver/foundation/SafeString.h"

namespace yrel::platform {
class HiveBatch;
}

BOOL GetProfileStringValue(CSafeString& out, const char* section, const char* key, const char* defaultValue);
// A new[] copy (free with StrFree), null on failure.
char* GetProfileStringCopy(const char* section, const char* key, const char* defaultValue);
// "%ld" clamped to [minimum, maximum]; the default (unclamped) when missing or
// not a number.
long GetProfileLong(const char* section, const char* key, long defaultValue, long minimum, long maximum);
double GetProfileDouble(const char* section, const char* key, double defaultValue, double minimum, double maximum);
BOOL WriteProfileStringValue(const char* section, const char* key, const char* text);
BOOL WriteProfileLong(const char* section, const char* key, long value);
BOOL WriteProfileDouble(const char* section, const char* key, double value, int decimals);

// The profile writes made while one lives go out in one commit, so a set
// of many keys is saved without a flush per key.
class CProfileWriteBatch {
 public:
  CProfileWriteBatch();
  ~CProfileWriteBatch();
  CProfileWriteBatch(const CProfileWriteBatch&) = delete;
  CProfileWriteBatch& operator=(const CProfileWriteBatch&) = delete;

 private:
  std::unique_ptr<yrel::platform::HiveBatch> m_batch;
};
