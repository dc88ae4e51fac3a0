/*
 * Converts GUIDs to and from the braced 38-character text form, for narrow and OLECHAR strings.
 * Parsing goes through one template that checks the text against a pattern, and formatting goes
 * through GuidToString, which the wide functions widen character by character. Buffers are 39
 * characters, the last for the terminating zero.
 */
#include "platform/com/Guid.h"

#include <cstdio>

#include "platform/com/TaskMemory.h"

namespace {

int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parses the 38-character braced form from any character type.
template <class Char>
bool ParseGuid(const Char* text, GUID* guid) {
  if (!text) return false;
  static const char pattern[] = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
  BYTE bytes[16];
  int nibble = 0;
  // A short text is never read past its end, because its terminator matches neither punctuation
  // nor a hex digit and stops the loop.
  for (int i = 0; pattern[i]; ++i) {
    Char c = text[i];
    if (pattern[i] != 'x') {
      if (c != static_cast<Char>(pattern[i])) return false;
      continue;
    }
    // The range test comes before the narrowing to int, and also turns away negative values of a
    // signed char.
    int v = (c >= 0 && c < 128) ? HexValue(static_cast<int>(c)) : -1;
    if (v < 0) return false;
    // The first digit of a pair is the high half: "1C" stores 0x10, then ORs in 0x0C to give 0x1C.
    if (nibble % 2 == 0) bytes[nibble / 2] = static_cast<BYTE>(v << 4);
    else bytes[nibble / 2] |= static_cast<BYTE>(v);
    ++nibble;
  }
  if (text[38] != 0) return false;
  // The text has the most significant byte first, so "1CF2B120" becomes 0x1CF2B120 on any byte
  // order. guid is written only from here on, so a failed parse leaves it unchanged.
  guid->Data1 = (DWORD(bytes[0]) << 24) | (DWORD(bytes[1]) << 16) | (DWORD(bytes[2]) << 8) | bytes[3];
  guid->Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
  guid->Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
  for (int i = 0; i < 8; ++i) guid->Data4[i] = bytes[8 + i];
  return true;
}

}  // namespace

namespace yrel::com {

std::string GuidToString(REFGUID g) {
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

bool GuidFromString(const char* text, GUID* guid) {
  GUID parsed;
  if (!ParseGuid(text, &parsed)) return false;
  *guid = parsed;
  return true;
}

}  // namespace yrel::com

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int cchMax) {
  // cchMax counts characters, not bytes; 0 means nothing was written.
  if (!buffer || cchMax < 39) return 0;
  std::string text = yrel::com::GuidToString(guid);
  for (int i = 0; i < 38; ++i) buffer[i] = static_cast<OLECHAR>(text[i]);
  buffer[38] = 0;
  return 39;
}

// On success the caller owns the text and frees it with CoTaskMemFree.
static HRESULT GuidText(REFGUID guid, LPOLESTR* text) {
  if (!text) return E_INVALIDARG;
  *text = static_cast<LPOLESTR>(CoTaskMemAlloc(39 * sizeof(OLECHAR)));
  if (!*text) return E_OUTOFMEMORY;
  StringFromGUID2(guid, *text, 39);
  return S_OK;
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text) { return GuidText(clsid, text); }
HRESULT StringFromIID(REFIID iid, LPOLESTR* text) { return GuidText(iid, text); }

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
  if (!clsid) return E_INVALIDARG;
  // Null or empty text is accepted as GUID_NULL; other malformed text gives CO_E_CLASSSTRING here
  // but E_INVALIDARG in IIDFromString.
  if (!text || !*text) {
    *clsid = GUID_NULL;
    return S_OK;
  }
  return ParseGuid(text, clsid) ? S_OK : CO_E_CLASSSTRING;
}

HRESULT IIDFromString(LPCOLESTR text, LPIID iid) {
  if (!iid) return E_INVALIDARG;
  if (!text || !*text) {
    *iid = GUID_NULL;
    return S_OK;
  }
  return ParseGuid(text, iid) ? S_OK : E_INVALIDARG;
}
