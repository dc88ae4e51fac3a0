#pragma once
// The library's own registry writer for its COM classes: the keys under
// HKEY_CLASSES_ROOT of a control class and of a plain object class, and
// their removal. Texts are UTF-8 (the platform registry's encoding).
//
// A writer step that fails leaves what was written and answers E_FAIL. The
// module path is the file of the module that holds this writer. No locks.
#include "platform/com/Guid.h"
#include "platform/registry/Registry.h"

// CLSID\{clsid} with ProgID, InprocServer32 (+ThreadingModel),
// ToolboxBitmap32, MiscStatus, Control, TypeLib, Version and Insertable, and
// the ProgID keys. description/libid/threadingModel may be null.
HRESULT RegisterControlClass(REFCLSID clsid, const char* progId, const char* description, DWORD toolboxBitmap,
                             DWORD miscStatus, const GUID* libid, DWORD progIdMajor, DWORD progIdMinor,
                             WORD typeLibMajor, WORD typeLibMinor, BOOL insertable, const char* threadingModel);
// CLSID\{clsid} with InprocServer32 (+ThreadingModel) and TypeLib, and the
// ProgID keys.
HRESULT RegisterObjectClass(REFCLSID clsid, const char* progId, const char* description, const GUID* libid,
                            DWORD progIdMajor, DWORD progIdMinor, const char* threadingModel);
// Removes CLSID\{clsid} and both ProgID keys; missing keys count as removed.
HRESULT UnregisterClass(REFCLSID clsid, const char* progId, DWORD progIdMajor, DWORD progIdMinor);
// Removes parent\name with everything below it; a Win32 error code.
LONG DeleteKeyTree(HKEY parent, const char* name);
// The module path written as InprocServer32: the short form, else the name.
std::string RegistryModulePath();
