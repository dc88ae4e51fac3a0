#pragma once
// The module object of a server library: its object map (the creatable
// classes), its lock count (live objects plus LockServer locks) and its type
// library. A server defines one (CComModule _Module;) and answers its four
// exports from it. Each library that links this layer has its own module
// pointer (hidden), so two servers in one process never share one. The lock
// count changes atomically from any thread.
#include <string>

#include "platform/com/ServerRegistry.h"
#include "platform/com/Unknown.h"

namespace yrel::atl {
using CreatorFunction = HRESULT (*)(IUnknown* outer, REFIID iid, void** out);

// One creatable class.
struct ObjectMapEntry {
  const CLSID* clsid;
  HRESULT (*updateRegistry)(BOOL registering);
  HRESULT (*getClassObject)(REFIID iid, void** out);
};
}  // namespace yrel::atl

using _ATL_OBJMAP_ENTRY = yrel::atl::ObjectMapEntry;

#define BEGIN_OBJECT_MAP(x) static const ::yrel::atl::ObjectMapEntry x[] = {
#define OBJECT_ENTRY(clsid, Class) {&clsid, &Class::UpdateRegistry, &Class::GetClassObject},
#define END_OBJECT_MAP() {nullptr, nullptr, nullptr}};

class CComModule {
 public:
  CComModule();
  ~CComModule();
  CComModule(const CComModule&) = delete;
  CComModule& operator=(const CComModule&) = delete;

  // map ends with an entry whose clsid is null; it may be null (no classes).
  HRESULT Init(const _ATL_OBJMAP_ENTRY* map, HINSTANCE instance, const GUID* libid = nullptr);
  // As Init, with the full type-library identity for RegisterServer(TRUE).
  HRESULT Init(const _ATL_OBJMAP_ENTRY* map, HINSTANCE instance, const yrel::com::TypeLibraryId* library);
  void Term();

  LONG Lock();
  LONG Unlock();
  LONG GetLockCount() const;

  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out);
  // Every class of the map, or only clsid; with registerTypeLib, the library too.
  HRESULT RegisterServer(BOOL registerTypeLib = FALSE, const CLSID* clsid = nullptr);
  HRESULT UnregisterServer(BOOL unregisterTypeLib = FALSE, const CLSID* clsid = nullptr);
  HRESULT DllCanUnloadNow() const { return GetLockCount() == 0 ? S_OK : S_FALSE; }

  HINSTANCE GetModuleInstance() const { return instance_; }
  // The POSIX path of the library file.
  std::string ModulePath() const;
  const GUID* m_plibid = nullptr;

 private:
  const _ATL_OBJMAP_ENTRY* map_ = nullptr;
  HINSTANCE instance_ = nullptr;
  const yrel::com::TypeLibraryId* library_ = nullptr;
  LONG locks_ = 0;
};

// This library's module (set by the CComModule constructor).
__attribute__((visibility("hidden"))) extern CComModule* _pAtlModule;

namespace yrel::atl {
// The module lock that live objects hold; nothing without a module.
void LockModule();
void UnlockModule();
// Writes or removes a class's keys for this library's module.
HRESULT UpdateClassRegistry(BOOL registering, REFCLSID clsid, const char* progId, const char* versionIndependentProgId,
                            const char* description, const char* threadingModel);
}  // namespace yrel::atl
