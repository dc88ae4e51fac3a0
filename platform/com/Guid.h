#pragma once
// GUIDs: the 16-byte identifiers of interfaces (IID), classes (CLSID) and type
// libraries, with the "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" text form that
// the registry and the servers' declarations use. Plain data; any thread.
#include <cstring>
#include <string>

#include "platform/base/WinTypes.h"
#include "platform/com/HResult.h"

typedef struct _GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
} GUID;

typedef GUID IID;
typedef GUID CLSID;
typedef GUID FMTID;
typedef IID* LPIID;
typedef CLSID* LPCLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;

inline bool IsEqualGUID(REFGUID a, REFGUID b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }
inline bool operator<(REFGUID a, REFGUID b) { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }

// Declares a GUID constant once for every translation unit that includes it.
#define DEFINE_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
  inline constexpr GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
#define IID_NULL GUID_NULL
#define CLSID_NULL GUID_NULL

// "{...}" text (38 characters plus the zero) into a buffer of cchMax WCHARs;
// returns the characters written including the zero, 0 when it does not fit.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int cchMax);
// The text in a new CoTaskMemAlloc buffer that the caller frees.
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);
HRESULT StringFromIID(REFIID iid, LPOLESTR* text);
// Parses "{...}" text; CO_E_CLASSSTRING (E_INVALIDARG for IIDs) when malformed.
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
HRESULT IIDFromString(LPCOLESTR text, LPIID iid);

namespace yrel::com {
// UTF-8 forms of the above for code that keeps GUIDs as registry text.
std::string GuidToString(REFGUID guid);
// Accepts the braced form only; false (and *guid untouched) when malformed.
bool GuidFromString(const char* text, GUID* guid);
}  // namespace yrel::com
