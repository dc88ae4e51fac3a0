/*
 * Runs a server library's registration export between a load and a free, and tells whether a
 * library is mapped without mapping it.
 */
#include "platform/com/testing/ServerLibraries.h"

#include <dlfcn.h>

#include "platform/base/Module.h"

namespace yrel::com::testing {
namespace {
HRESULT CallEntry(const char* path, const char* entry) {
  HMODULE module = LoadLibraryA(path);
  if (!module) return CO_E_DLLNOTFOUND;
  using Entry = HRESULT (*)();
  auto call = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, entry)));
  // A library lacking the export gives CO_E_ERRORINDLL; the call comes before FreeLibrary because
  // its code lies in the module.
  HRESULT hr = call ? call() : CO_E_ERRORINDLL;
  FreeLibrary(module);
  return hr;
}
}  // namespace

HRESULT RegisterServerLibrary(const char* path) { return CallEntry(path, "DllRegisterServer"); }

HRESULT UnregisterServerLibrary(const char* path) { return CallEntry(path, "DllUnregisterServer"); }

bool LibraryMapped(const char* path) {
  void* library = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  // A successful RTLD_NOLOAD probe still takes a reference, which is given back here.
  if (library) dlclose(library);
  return library != nullptr;
}

}  // namespace yrel::com::testing
