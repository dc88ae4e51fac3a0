#include "dataserver/session/ConversionHelpers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "dataserver/foundation/DarvoApp.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/Bstr.h"

BSTR AnsiToBstr(const char* text, int length) {
  if (!text) return nullptr;
  const size_t size = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  return yrel::com::BstrFromUtf8(std::string_view(text, size));
}

BSTR AnsiToNewBstr(const char* text) { return AnsiToBstr(text, -1); }

BOOL VariantToDouble(double* out, const VARIANT* value) {
  if (!out || !value) return FALSE;
  switch (value->vt) {
    case VT_I2: *out = value->iVal; return TRUE;
    case VT_I4: *out = value->lVal; return TRUE;
    case VT_R4: *out = value->fltVal; return TRUE;
    case VT_R8: *out = value->dblVal; return TRUE;
    default: return FALSE;
  }
}

BOOL VariantToLong(LONG* out, const VARIANT* value) {
  double number = 0;
  if (!out || !VariantToDouble(&number, value)) return FALSE;
  // A value a long cannot hold is refused, not wrapped.
  if (!std::isfinite(number) || number <= static_cast<double>(std::numeric_limits<LONG>::min()) - 1.0 ||
      number >= static_cast<double>(std::numeric_limits<LONG>::max()) + 1.0)
    return FALSE;
  *out = static_cast<LONG>(std::trunc(number));
  return TRUE;
}

BOOL VariantToBool(BOOL* out, const VARIANT* value) {
  if (!out || !value || value->vt != VT_BOOL) return FALSE;
  *out = value->boolVal != 0;
  return TRUE;
}

BOOL VariantToDate(double* out, const VARIANT* value) {
  if (!out || !value || value->vt != VT_DATE) return FALSE;
  *out = value->date;
  return TRUE;
}

int16_t** Alloc16BitMatrix(LONG rows, LONG columns) {
  if (rows <= 0 || columns <= 0) return nullptr;
  const unsigned __int128 elements = static_cast<unsigned __int128>(rows) * static_cast<unsigned>(columns);
  const unsigned __int128 bytes = rows * sizeof(int16_t*) + elements * sizeof(int16_t);
  if (bytes > std::numeric_limits<size_t>::max() / 2) return nullptr;
  auto* block = static_cast<int16_t**>(std::malloc(static_cast<size_t>(bytes)));
  if (!block) return nullptr;
  auto* first = reinterpret_cast<int16_t*>(block + rows);
  for (LONG i = 0; i < rows; ++i) block[i] = first + static_cast<size_t>(i) * static_cast<size_t>(columns);
  return block;
}

BOOL IsModuleMainThread() {
  const CDarvoApp* app = CDarvoApp::Current();
  return app && app->GetMainThreadId() == GetCurrentThreadId();
}
