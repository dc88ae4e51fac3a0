#pragma once
// Finding and creating COM classes. A class comes either from a class object
// that this process registered (CoRegisterClassObject: the programs' own
// classes) or from the server library named by the registry value
// HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32. In-process, handler and
// local-server contexts all resolve to these in-process sources. A server
// library, once loaded, stays loaded until CoFreeUnusedLibraries finds that
// its DllCanUnloadNow answers S_OK. Any thread that called CoInitialize(Ex).
#include "platform/com/Unknown.h"

typedef enum tagCLSCTX {
  CLSCTX_INPROC_SERVER = 0x1,
  CLSCTX_INPROC_HANDLER = 0x2,
  CLSCTX_LOCAL_SERVER = 0x4,
  CLSCTX_REMOTE_SERVER = 0x10,
} CLSCTX;
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

typedef enum tagREGCLS {
  REGCLS_SINGLEUSE = 0,
  REGCLS_MULTIPLEUSE = 1,
  REGCLS_MULTI_SEPARATE = 2,
  REGCLS_SUSPENDED = 4,
  REGCLS_SURROGATE = 8,
} REGCLS;

typedef struct _COSERVERINFO COSERVERINFO;

// The entry points every server library exports.
typedef HRESULT(STDAPICALLTYPE* LPFNGETCLASSOBJECT)(REFCLSID, REFIID, LPVOID*);
typedef HRESULT(STDAPICALLTYPE* LPFNCANUNLOADNOW)();

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, COSERVERINFO* serverInfo, REFIID riid, LPVOID* object);
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID riid, LPVOID* object);
// Registers a class object of this process (one reference kept) under a
// cookie that CoRevokeClassObject takes back.
HRESULT CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN classObject, DWORD context, DWORD flags, LPDWORD cookie);
HRESULT CoRevokeClassObject(DWORD cookie);
// Unloads every server library whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();
void CoFreeUnusedLibrariesEx(DWORD delay, DWORD reserved);

namespace yrel::com {
// The end of a thread's apartment: unloads the libraries that thread loaded
// and that can go, again while one library's end lets others go. A library
// whose objects still live stays loaded.
void FreeUnusedLibrariesOfThisThread();
// True while the server library at this path is loaded by the COM runtime.
bool IsServerLibraryLoaded(const char* path);
}  // namespace yrel::com
