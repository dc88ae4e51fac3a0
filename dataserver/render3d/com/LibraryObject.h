#pragma once
// What every COM class of the 3D library shares: it is free-threaded
// (atomic counts; its own CSharedLock serialises its state), it holds the
// library's module lock while it lives, it may be made part of an outer
// object (aggregation), and its factory records every failure it returns.
//
// A class derives from CLibraryObject<Class> and its interfaces, lists them
// in a COM map (BEGIN_COM_MAP ...; the first entry is its identity) and is
// made with CLibraryObject<Class>::CreateInstance or through the class map.
#include "dataserver/render3d/core/LibraryLock.h"
#include "platform/atl/CComCoClass.h"

template <class T>
class CLibraryObject : public CComObjectRootEx<CComMultiThreadModel> {
 public:
  static constexpr bool kAggregatable = true;

  // A new object with the requested interface (one reference), or inside
  // `outer`, whose IUnknown then receives the object's own (only IUnknown
  // may be asked for). A final construction or a query that fails destroys
  // the object again. Failures are recorded.
  static HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out);

 protected:
  CLibraryObject() { LockRenderLibrary(); }
  ~CLibraryObject() { UnlockRenderLibrary(); }
};

namespace yrel::render3d {
HRESULT RecordCreationFailure(HRESULT result);
}  // namespace yrel::render3d

template <class T>
HRESULT CLibraryObject<T>::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
  if (!out) return yrel::render3d::RecordCreationFailure(E_POINTER);
  *out = nullptr;
  HRESULT hr = S_OK;
  if (outer) {
    if (iid != IID_IUnknown) return yrel::render3d::RecordCreationFailure(CLASS_E_NOAGGREGATION);
    CComAggObject<T>* inner = nullptr;
    hr = CComAggObject<T>::CreateInstance(outer, &inner);
    if (FAILED(hr)) return yrel::render3d::RecordCreationFailure(hr);
    inner->AddRef();
    *out = static_cast<IUnknown*>(inner);
    return S_OK;
  }
  CComObject<T>* object = nullptr;
  hr = CComObject<T>::CreateInstance(&object);
  if (FAILED(hr)) return yrel::render3d::RecordCreationFailure(hr);
  object->AddRef();
  hr = object->QueryInterface(iid, out);
  object->Release();
  return FAILED(hr) ? yrel::render3d::RecordCreationFailure(hr) : S_OK;
}

// A COM map entry for an interface that a member object of the class
// implements (an IDispatch of its own beside an interface that appends
// IDispatch's members, for example).
#define COM_INTERFACE_ENTRY_MEMBER(iid, member) \
  {&iid, [](void* self) -> IUnknown* { return &static_cast<_ComMapClass*>(self)->member; }},
