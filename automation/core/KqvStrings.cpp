/*
 * Loads a string resource through a 1024-byte buffer, which cuts longer texts, and answers the
 * fallback when no characters were loaded.
 */
#include "automation/core/KqvStrings.h"

#include "automation/core/KqvModuleState.h"
#include "platform/base/Resources.h"

CString KqvLoadString(UINT id, LPCSTR fallback) {
  char text[1024] = {};
  const int length = ::LoadStringA(KqvInstance(), id, text, sizeof text);
  return length > 0 ? CString(text, length) : CString(fallback);
}
