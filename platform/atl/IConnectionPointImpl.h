#pragma once
// Event sources: a class derives from IConnectionPointContainerImpl<Class>
// and from one IConnectionPointImpl<Class, &IID_Events> per outgoing
// interface, and lists them in a connection-point map:
//
//   BEGIN_CONNECTION_POINT_MAP(CHardware)
//   CONNECTION_POINT_ENTRY(IID__IHardwareEvent)
//   END_CONNECTION_POINT_MAP()
//
// Events go to every advised sink through IDispatch::Invoke by DISPID
// (FireEvent). The connection lists are guarded (see ConnectionPoint), so
// sinks may be advised and events fired from any thread.
#include <initializer_list>

#include "platform/atl/CComVariant.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/Enumerators.h"

static_assert(sizeof(CComVariant) == sizeof(VARIANT), "CComVariant arrays are VARIANT arrays");

namespace yrel::atl {
struct ConnectionPointMapEntry {
  const IID* iid;
  com::ConnectionPoint* (*point)(void* object);
};
}  // namespace yrel::atl

template <class T, const IID* piid>
class IConnectionPointImpl {
 public:
  IConnectionPointImpl() : point_(&Container, this, *piid) {}

  yrel::com::ConnectionPoint& Point() { return point_; }
  // Calls dispid on every sink with the arguments in call order.
  HRESULT FireEvent(DISPID dispid, std::initializer_list<CComVariant> args = {}) {
    return point_.Fire(dispid, args.begin(), static_cast<UINT>(args.size()));
  }

 private:
  // Only called once the T holding this base is complete.
  static IConnectionPointContainer* Container(void* self) {
    return static_cast<IConnectionPointContainer*>(static_cast<T*>(static_cast<IConnectionPointImpl*>(self)));
  }

  yrel::com::ConnectionPoint point_;
};

template <class T>
class IConnectionPointContainerImpl : public IConnectionPointContainer {
 public:
  STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** points) override {
    if (!points) return E_POINTER;
    std::vector<IConnectionPoint*> items;
    for (const yrel::atl::ConnectionPointMapEntry* e = T::GetConnMap(); e->iid; ++e) {
      IConnectionPoint* point = e->point(static_cast<T*>(this));
      point->AddRef();
      items.push_back(point);
    }
    return yrel::com::CreateConnectionPointEnum(std::move(items), points);
  }
  STDMETHOD(FindConnectionPoint)(REFIID riid, IConnectionPoint** point) override {
    if (!point) return E_POINTER;
    *point = nullptr;
    for (const yrel::atl::ConnectionPointMapEntry* e = T::GetConnMap(); e->iid; ++e) {
      if (*e->iid != riid) continue;
      *point = e->point(static_cast<T*>(this));
      (*point)->AddRef();
      return S_OK;
    }
    return CONNECT_E_NOCONNECTION;
  }
};

#define BEGIN_CONNECTION_POINT_MAP(x)                                     \
  using _CPMapClass = x;                                                  \
  static const ::yrel::atl::ConnectionPointMapEntry* GetConnMap() {       \
    static const ::yrel::atl::ConnectionPointMapEntry entries[] = {
#define CONNECTION_POINT_ENTRY(iid)                                                              \
  {&iid, [](void* self) -> ::yrel::com::ConnectionPoint* {                                       \
     return &static_cast<_CPMapClass*>(self)->IConnectionPointImpl<_CPMapClass, &iid>::Point();  \
   }},
#define END_CONNECTION_POINT_MAP() \
  {nullptr, nullptr}               \
  }                                \
  ;                                \
  return entries;                  \
  }

// Advises (unadvises) a sink at a source's connection point for iid.
inline HRESULT AtlAdvise(IUnknown* source, IUnknown* sink, REFIID iid, DWORD* cookie) {
  return yrel::com::Advise(source, sink, iid, cookie);
}
inline HRESULT AtlUnadvise(IUnknown* source, REFIID iid, DWORD cookie) { return yrel::com::Unadvise(source, iid, cookie); }
