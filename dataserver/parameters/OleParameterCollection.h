#pragma once
// TOleParameterCollection: the automation face of a collection of a
// recording's parameter tree over its dispatch interface (Count, Item,
// AddNew, Remove); the rest is COleCollectionCommandTarget's. Derived is the
// concrete collection, which names Interface in its maps.
#include "dataserver/parameters/OleAndDatabaseCommandTarget.h"
#include "dataserver/parameters/OleCollectionCommandTarget.h"
#include "dataserver/parameters/ParameterAutomation.h"
#include "interfaces/dataserver/IOleParameterCollections.h"

template <class Derived, class Interface>
class TOleParameterCollection : public COleCollectionCommandTarget, public AfxInterfacePart<Derived, Interface> {
 public:
  explicit TOleParameterCollection(COleAndDatabaseCommandTarget* owner) : COleCollectionCommandTarget(owner) {}
  using COleCollectionCommandTarget::AddRef;
  using COleCollectionCommandTarget::Release;

  // The number of entries, empty ones included; read without the lock.
  STDMETHODIMP get_Count(LONG* count) override { return yrel::document::ReturnValue(count, GetCount()); }
  // Nothing (a null dispatch) for an index outside, a name no item has or
  // a selector of another type.
  STDMETHODIMP Item(VARIANT Selector, IDispatch** item) override {
    return yrel::document::ReturnDispatch(item, GetItem(Selector));
  }
  // Nothing when the scan controller refuses the new item.
  STDMETHODIMP AddNew(IDispatch** item) override {
    if (!item) return E_POINTER;
    Lock();
    HRESULT hr = yrel::document::ReturnDispatch(item, AddNewItem());
    Unlock();
    return hr;
  }
  STDMETHODIMP Remove(LONG Index, VARIANT_BOOL* removed) override {
    return yrel::document::ReturnBool(removed, RemoveAt(Index));
  }
};

// Inside a concrete collection: its run-time class and maps.
#define YREL_COLLECTION_AUTOMATION(Class) \
  DECLARE_DYNCREATE(Class)                \
  DECLARE_DISPATCH_MAP()                  \
  DECLARE_INTERFACE_MAP()
