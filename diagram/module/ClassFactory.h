#pragma once
// CClassFactory: the one class-factory kind of the library's classes, and
// the object map rows that cache one factory each.
//
// A factory counts its references under its own critical section; while a
// client holds it beyond the map's own reference (count 2 and up) it holds
// one module lock, so the cached factory does not keep the library loaded.
// CreateInstance: E_POINTER for a null out pointer, CLASS_E_NOAGGREGATION
// for an outer object with an interface other than IUnknown, else the
// row's creator. Threads: any.
#include <mutex>

#include "platform/com/ClassObjects.h"
#include "platform/com/Unknown.h"

using InstanceCreator = HRESULT (*)(IUnknown* outer, REFIID iid, void** object);

class CClassFactory final : public IClassFactory {
 public:
  explicit CClassFactory(InstanceCreator creator) : m_creator(creator) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** object) override;
  STDMETHODIMP LockServer(BOOL lock) override;

 private:
  ~CClassFactory() = default;

  std::mutex m_guard;
  ULONG m_refs = 0;
  InstanceCreator m_creator;
};

// One row of a library's object map; factory is made on first request and
// released by ReleaseClassFactories.
struct ClassObjectRow {
  const CLSID* clsid;
  InstanceCreator create;
  HRESULT (*updateRegistry)(BOOL registering);
  CClassFactory* factory;
};

// DllGetClassObject over a map ending with a null clsid: E_POINTER,
// CLASS_E_CLASSNOTAVAILABLE, or the factory's QueryInterface.
HRESULT GetMapClassObject(ClassObjectRow* map, REFCLSID clsid, REFIID iid, void** object);
void ReleaseClassFactories(ClassObjectRow* map);
