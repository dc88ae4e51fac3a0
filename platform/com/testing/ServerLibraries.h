#pragma once
// For tests that create servers: each test process has a registry of its
// own, so a test registers the built server libraries it needs first.
#include "platform/com/HResult.h"

namespace yrel::com::testing {

// Loads the library, calls its DllRegisterServer (or DllUnregisterServer) and
// unloads it again.
HRESULT RegisterServerLibrary(const char* path);
HRESULT UnregisterServerLibrary(const char* path);

// Whether the library is still mapped into the process, by whatever load:
// a server whose last object went is gone once its unused libraries are freed.
bool LibraryMapped(const char* path);

}  // namespace yrel::com::testing
