// The string's operations on table texts, system texts and the environment.
#include <vector>

#include "dataserver/foundation/InsertFormat.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/foundation/StringTable.h"
#include "platform/base/Environment.h"

int CSafeString::LoadTableString(LONG id) {
  CSafeString text;
  if (!LookupTableOrModuleString(id, text)) return 0;
  *this = text;
  return 1;
}

int CSafeString::FormatTableString(LONG id, const char* specifiers, ...) {
  va_list args;
  va_start(args, specifiers);
  CSafeString text;
  bool ok = FormatTableStringV(text, id, specifiers, args);
  va_end(args);
  if (!ok) return 0;
  *this = text;
  return 1;
}

int CSafeString::AppendTableString(LONG id) {
  CSafeString text;
  return text.LoadTableString(id) && Append(text);
}

int CSafeString::AppendFormatTableString(LONG id, const char* specifiers, ...) {
  va_list args;
  va_start(args, specifiers);
  CSafeString text;
  bool ok = FormatTableStringV(text, id, specifiers, args);
  va_end(args);
  return ok && Append(text);
}

int CSafeString::FormatInserts(const char* templateText, const char* specifiers, int* shortage, va_list args) {
  bool cut = false;
  CSafeString text;
  int ok = FormatInsertsV(text, templateText, specifiers, &cut, args);
  if (shortage) *shortage = cut ? 1 : 0;
  if (!ok) return 0;
  *this = text;
  return 1;
}

int CSafeString::FormatSystemError(DWORD error) {
  CSafeString text;
  if (!LoadSystemErrorText(error, text)) return 0;
  *this = text;
  return 1;
}

int CSafeString::GetEnvironmentVariable(const char* name) {
  for (DWORD size = 100; size <= 2147483546u - 100; size += 100) {
    std::vector<char> buffer(size);
    DWORD length = ::GetEnvironmentVariableA(name, buffer.data(), size);
    if (length == 0) {
      Empty();
      return 1;
    }
    if (length < size) return Assign(buffer.data(), static_cast<int>(length));
  }
  return 0;
}
