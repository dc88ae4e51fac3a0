#pragma once
// What the class keys tell a container about a control: its miscellaneous
// status per aspect, its user type names and its verbs.
//
//   HKEY_CLASSES_ROOT\CLSID\{clsid}               user type (full form)
//       MiscStatus                               status of any aspect (decimal)
//       MiscStatus\<aspect>                      status of one aspect (decimal)
//       AuxUserType\<form>                       short and application names
//       Verb                                     the verbs, when there are any
// Any thread.
#include "platform/com/OleControl.h"

#define USERCLASSTYPE_FULL 1
#define USERCLASSTYPE_SHORT 2
#define USERCLASSTYPE_APPNAME 3
#define OLEOBJ_E_NOVERBS HR_(0x80040180L)

// REGDB_E_CLASSNOTREG without the class key; 0 when it names no status.
HRESULT OleRegGetMiscStatus(REFCLSID clsid, DWORD aspect, DWORD* status);
// A new CoTaskMemAlloc string; a form without its own name gets the full
// one. REGDB_E_CLASSNOTREG without the class key.
HRESULT OleRegGetUserType(REFCLSID clsid, DWORD form, LPOLESTR* userType);
// The class's verbs; OLEOBJ_E_NOVERBS when it registers none.
HRESULT OleRegEnumVerbs(REFCLSID clsid, IEnumOLEVERB** verbs);
