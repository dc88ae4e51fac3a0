#pragma once
// The class keys of the registry: what a server library writes when it is
// registered and what creation by CLSID or ProgID reads.
//
//   HKEY_CLASSES_ROOT\CLSID\{clsid}            description
//       InprocServer32                         library path; ThreadingModel
//       ProgID, VersionIndependentProgID       the names
//       TypeLib                                {libid}
//   HKEY_CLASSES_ROOT\<ProgID>\CLSID           {clsid}
//   HKEY_CLASSES_ROOT\<VersionIndependentProgID>\CLSID, \CurVer
//   HKEY_CLASSES_ROOT\TypeLib\{libid}\<major.minor>            name
//       <locale>\win32 (hexadecimal)           library path
//       FLAGS; HELPDIR                         0; the help directory when given
//
// A ProgID is a key name, so one that could address another key (a
// backslash, empty, longer than 39 characters) is refused with
// CO_E_CLASSSTRING. Any thread.
#include <string>

#include "platform/com/Guid.h"

// A text beginning with "{" is taken as the CLSID itself.
HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid);
HRESULT CLSIDFromProgIDEx(LPCOLESTR progId, LPCLSID clsid);
// The ProgID in a new CoTaskMemAlloc string; REGDB_E_CLASSNOTREG when the
// class has none.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);

namespace yrel::com {

struct ClassRegistration {
  CLSID clsid;
  const char* description;               // default value of the CLSID key
  const char* progId;                    // may be null
  const char* versionIndependentProgId;  // may be null
  const char* threadingModel;            // "Apartment", "Both", "Free"; null writes no value
  const GUID* typeLibrary;               // LIBID, or null
};

// The identity of a type library whose declarations live under interfaces/.
struct TypeLibraryId {
  GUID libid;
  WORD major;
  WORD minor;
  const char* name;
  DWORD locale = 0;  // the library's locale id, 0 for a neutral one
};

// Writes the class keys; SELFREG_E_CLASS when a key cannot be written or a
// ProgID is refused.
HRESULT RegisterServerClass(const ClassRegistration& entry, const char* modulePath);
// Removes the class keys (and the ProgID keys that still name this class).
HRESULT UnregisterServerClass(const ClassRegistration& entry);
HRESULT RegisterTypeLibrary(const TypeLibraryId& library, const char* modulePath, const char* helpDirectory = nullptr);
HRESULT UnregisterTypeLibrary(const TypeLibraryId& library);

// The InprocServer32 path of a class; REGDB_E_CLASSNOTREG when absent.
HRESULT InprocServerPath(REFCLSID clsid, std::string* path);
// The default value of HKEY_CLASSES_ROOT\<key>; false when absent or not text.
bool ReadClassesRootDefault(const std::string& key, std::string* value);
// The ProgID check above, on UTF-8 text.
bool IsValidProgId(const std::string& progId);
// UTF-8 forms of CLSIDFromProgID / ProgIDFromCLSID.
HRESULT ClassIdFromProgId(const std::string& progId, CLSID* clsid);
HRESULT ProgIdFromClassId(REFCLSID clsid, std::string* progId);

}  // namespace yrel::com
