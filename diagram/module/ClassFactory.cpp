/*
 * Hands out class factories from an object map and ties client references to the module lock. The
 * first request for a class makes its factory and stores it in the row with one reference owned by
 * the map; later requests reuse it until ReleaseClassFactories drops that reference.
 */
#include "diagram/module/ClassFactory.h"

#include <new>

#include "diagram/module/ModuleLock.h"

namespace {
std::mutex& MapGuard() {
  static std::mutex guard;
  return guard;
}
}  // namespace

STDMETHODIMP CClassFactory::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IClassFactory) {
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CClassFactory::AddRef() {
  std::lock_guard<std::mutex> hold(m_guard);
  // The map's reference makes the count 1, so going from 1 to 2 means the first client. A third
  // reference takes no further lock, and falling back to 1 returns the one taken here.
  if (++m_refs == 2) ModuleLock();
  return m_refs;
}

STDMETHODIMP_(ULONG) CClassFactory::Release() {
  ULONG left;
  {
    std::lock_guard<std::mutex> hold(m_guard);
    left = --m_refs;
    if (left == 1) ModuleUnlock();
  }
  // The delete stands outside the block because the mutex is a member and must be unlocked before
  // it is destroyed.
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP CClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // An aggregating outer object must ask for IUnknown first, since it needs the inner object's own
  // unknown to control its lifetime.
  if (outer && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  return m_creator(outer, riid, object);
}

STDMETHODIMP CClassFactory::LockServer(BOOL lock) {
  if (lock) ModuleLock();
  else ModuleUnlock();
  return S_OK;
}

HRESULT GetMapClassObject(ClassObjectRow* map, REFCLSID clsid, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  for (ClassObjectRow* row = map; row->clsid; ++row) {
    if (*row->clsid != clsid) continue;
    {
      std::lock_guard<std::mutex> hold(MapGuard());
      // Tested under the guard so that two first requests arriving together make one factory.
      if (!row->factory) {
        row->factory = new (std::nothrow) CClassFactory(row->create);
        if (row->factory) row->factory->AddRef();
      }
    }
    if (!row->factory) return CLASS_E_CLASSNOTAVAILABLE;
    return row->factory->QueryInterface(iid, object);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

void ReleaseClassFactories(ClassObjectRow* map) {
  std::lock_guard<std::mutex> hold(MapGuard());
  for (ClassObjectRow* row = map; row->clsid; ++row) {
    if (row->factory) row->factory->Release();
    row->factory = nullptr;
  }
}
