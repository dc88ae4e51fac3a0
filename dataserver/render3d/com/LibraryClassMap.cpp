/*
 * Creates the library's COM objects from one table of classes, either directly inside the process
 * or through factories registered with COM. Both ways use the same factory per class, made on
 * first use and never deleted. Registering stores a cookie per class, which revoking needs to undo
 * it. A mutex guards the cookies, and once-flags guard the making of the factories.
 */
#include "dataserver/render3d/com/LibraryClassMap.h"

#include <mutex>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/com/Initialize.h"
#include "dataserver/render3d/com/RenderProperties.h"
#include "dataserver/render3d/com/RenderSeries.h"
#include "dataserver/render3d/com/RenderWindow.h"
#include "dataserver/render3d/core/LibraryLock.h"
#include "interfaces/render3d/RenderLibraryIds.h"

namespace {

// A new class needs a row here, placed before the null row, because the loops stop at the first
// null clsid.
const LibraryClass kClasses[] = {
    {&CLSID_Initialize, "Yrel3D.Initialize", "Yrel3D.Initialize.2", "Both", &CLibraryObject<CInitialize>::CreateInstance},
    {&CLSID_RenderProperties, "Yrel3D.RenderProperties", "Yrel3D.RenderProperties.2", "Both",
     &CLibraryObject<CRenderProperties>::CreateInstance},
    {&CLSID_RenderSeries, "Yrel3D.RenderSeries", "Yrel3D.RenderSeries.2", "Both",
     &CLibraryObject<CRenderSeries>::CreateInstance},
    {&CLSID_RenderWindow, "Yrel3D.RenderWindow", "Yrel3D.RenderWindow.2", "Both",
     &CLibraryObject<CRenderWindow>::CreateInstance},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// A class's factory: lives with the process, so its references are not counted.
class CLibraryClassFactory final : public IClassFactory {
 public:
  explicit CLibraryClassFactory(yrel::atl::CreatorFunction create) : m_create(create) {}
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed counts suffice because no release deletes the factory; COM callers may use these numbers
  // for diagnosis only.
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  // The outer object is passed on, so the class's own creator decides about aggregation.
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** out) override { return m_create(outer, iid, out); }
  STDMETHOD(LockServer)(BOOL lock) override {
    // Holding a factory does not count as use of the library, so a client that wants it kept
    // loaded has to lock it here.
    if (lock)
      LockRenderLibrary();
    else
      UnlockRenderLibrary();
    return S_OK;
  }

 private:
  yrel::atl::CreatorFunction m_create;
};

// The result points into kClasses, which lets GetLibraryClassFactory work out the row number from
// it.
const LibraryClass* Find(REFCLSID clsid) {
  for (const LibraryClass* each = kClasses; each->clsid; ++each)
    if (*each->clsid == clsid) return each;
  return nullptr;
}

// The cookies of the registered factories; kept past the module's static
// destructors, which may revoke them after this file's objects ended.
struct Registrations {
  std::mutex lock;
  std::vector<DWORD> cookies;
};

// The static is set once even if several threads make the first call together.
Registrations& TheRegistrations() {
  static Registrations* registrations = new Registrations;
  return *registrations;
}

}  // namespace

const LibraryClass* GetLibraryClasses() { return kClasses; }

IClassFactory* GetLibraryClassFactory(REFCLSID clsid) {
  const LibraryClass* entry = Find(clsid);
  if (!entry) return nullptr;
  // One kept factory per class, made on first use.
  static CLibraryClassFactory* factories[std::size(kClasses)] = {};
  static std::once_flag made[std::size(kClasses)];
  // The row number selects both the factory and its flag: the render series class, third in the
  // table, uses slot 2 of each array.
  const size_t index = static_cast<size_t>(entry - kClasses);
  // Threads arriving together wait until the factory is stored, so the read below finds it. Should
  // the allocation throw, the flag stays unset and the next call tries again.
  std::call_once(made[index], [&] { factories[index] = new CLibraryClassFactory(entry->create); });
  return factories[index];
}

HRESULT CreateLibraryObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return RecordError(E_INVALIDARG);
  IClassFactory* factory = GetLibraryClassFactory(clsid);
  if (!factory) return RecordError(CLASS_E_CLASSNOTAVAILABLE);
  // Going straight to the factory works without any COM registration. The null outer means that
  // objects made here are not aggregated.
  return factory->CreateInstance(nullptr, iid, out);
}

HRESULT RegisterLibraryClassObjects() {
  Registrations& registrations = TheRegistrations();
  std::lock_guard<std::mutex> guard(registrations.lock);
  std::vector<DWORD>& cookies = registrations.cookies;
  // Stored cookies mean the classes are registered already, so a repeated call adds nothing and a
  // single revoke undoes them all.
  if (!cookies.empty()) return S_OK;
  for (const LibraryClass* each = kClasses; each->clsid; ++each) {
    DWORD cookie = 0;
    const HRESULT hr = CoRegisterClassObject(*each->clsid, GetLibraryClassFactory(*each->clsid), CLSCTX_INPROC_SERVER,
                                             REGCLS_MULTIPLEUSE, &cookie);
    if (FAILED(hr)) {
      // Registration is all or nothing: if the third class fails, the first two are revoked. The
      // emptied list lets a later call start afresh.
      for (DWORD made : cookies) CoRevokeClassObject(made);
      cookies.clear();
      return RecordError(hr);
    }
    cookies.push_back(cookie);
  }
  return S_OK;
}

void RevokeLibraryClassObjects() {
  Registrations& registrations = TheRegistrations();
  std::lock_guard<std::mutex> guard(registrations.lock);
  for (DWORD cookie : registrations.cookies) CoRevokeClassObject(cookie);
  // Clearing makes a second revoke harmless and allows the classes to be registered again.
  registrations.cookies.clear();
}
