/*
 * Holds a library's object map, lock count and type library identity, and serves class objects and
 * registry updates from them. The constructor publishes the module in _pAtlModule, through which
 * the free functions in yrel::atl reach it. Init must supply the map before a class can be found
 * or registered.
 */
#include "platform/atl/CComModule.h"

#include <filesystem>

#include "platform/base/Interlocked.h"
#include "platform/base/Module.h"

// Hidden visibility gives each shared library its own pointer, so libraries in one process do not
// share a module.
__attribute__((visibility("hidden"))) CComModule* _pAtlModule = nullptr;

CComModule::CComModule() { _pAtlModule = this; }

CComModule::~CComModule() {
  // A module constructed later may have taken the pointer over; it must keep it.
  if (_pAtlModule == this) _pAtlModule = nullptr;
}

HRESULT CComModule::Init(const _ATL_OBJMAP_ENTRY* map, HINSTANCE instance, const GUID* libid) {
  map_ = map;
  instance_ = instance;
  m_plibid = libid;
  return S_OK;
}

HRESULT CComModule::Init(const _ATL_OBJMAP_ENTRY* map, HINSTANCE instance, const yrel::com::TypeLibraryId* library) {
  library_ = library;
  return Init(map, instance, library ? &library->libid : nullptr);
}

// With a null map, lookups and registration find no classes; the lock count stays.
void CComModule::Term() { map_ = nullptr; }

LONG CComModule::Lock() { return InterlockedIncrement(&locks_); }

LONG CComModule::Unlock() { return InterlockedDecrement(&locks_); }

LONG CComModule::GetLockCount() const { return __atomic_load_n(&locks_, __ATOMIC_SEQ_CST); }

HRESULT CComModule::GetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // An entry with a null clsid ends the map.
  for (const _ATL_OBJMAP_ENTRY* e = map_; e && e->clsid; ++e)
    if (*e->clsid == clsid) return e->getClassObject(iid, out);
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CComModule::RegisterServer(BOOL registerTypeLib, const CLSID* clsid) {
  for (const _ATL_OBJMAP_ENTRY* e = map_; e && e->clsid; ++e) {
    if (clsid && *clsid != *e->clsid) continue;
    HRESULT hr = e->updateRegistry(TRUE);
    // The first failure ends registration, whereas UnregisterServer goes through the whole map
    // whatever an entry returns.
    if (FAILED(hr)) return hr;
  }
  if (registerTypeLib && library_) return yrel::com::RegisterTypeLibrary(*library_, ModulePath().c_str());
  return S_OK;
}

HRESULT CComModule::UnregisterServer(BOOL unregisterTypeLib, const CLSID* clsid) {
  for (const _ATL_OBJMAP_ENTRY* e = map_; e && e->clsid; ++e) {
    if (clsid && *clsid != *e->clsid) continue;
    e->updateRegistry(FALSE);
  }
  if (unregisterTypeLib && library_) return yrel::com::UnregisterTypeLibrary(*library_);
  return S_OK;
}

std::string CComModule::ModulePath() const {
  char path[4096];
  DWORD n = GetModuleFileNameA(instance_, path, sizeof path);
  // A length that fills the buffer means the path was cut off, so the result is empty.
  if (n == 0 || n >= sizeof path) return std::string();
  // A library loaded by a relative name reports that name; the registry needs
  // a path that holds from any folder.
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  return error ? std::string(path, n) : absolute.string();
}

namespace yrel::atl {

void LockModule() {
  if (_pAtlModule) _pAtlModule->Lock();
}

void UnlockModule() {
  if (_pAtlModule) _pAtlModule->Unlock();
}

HRESULT UpdateClassRegistry(BOOL registering, REFCLSID clsid, const char* progId, const char* versionIndependentProgId,
                            const char* description, const char* threadingModel) {
  com::ClassRegistration entry{clsid, description, progId, versionIndependentProgId, threadingModel,
                               _pAtlModule ? _pAtlModule->m_plibid : nullptr};
  // Removal needs no module path, so it comes before the module check.
  if (!registering) return com::UnregisterServerClass(entry);
  if (!_pAtlModule) return E_UNEXPECTED;
  return com::RegisterServerClass(entry, _pAtlModule->ModulePath().c_str());
}

}  // namespace yrel::atl
