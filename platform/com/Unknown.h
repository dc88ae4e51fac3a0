#pragma once
// IUnknown and IClassFactory, and the way an interface is tied to its IID.
//
// An interface is an abstract class whose virtual functions, in declaration
// order, are its slots (IUnknown's three first); it has no virtual destructor,
// so the slot order is the one its declaration states. YREL_DECLARE_IID binds
// an interface to its IID once, so __uuidof(IFoo) and IID_IFoo both name it.
#include <type_traits>

#include "platform/com/Guid.h"

#define STDMETHODCALLTYPE
#define STDAPICALLTYPE
#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
#define STDAPI_(type) extern "C" type
#define PURE = 0
#define interface struct

namespace yrel::com {
// The IID of an interface; specialised by YREL_DECLARE_IID.
template <class Interface>
struct InterfaceId;
template <class T>
concept HasIid = requires { InterfaceId<T>::value; };
}  // namespace yrel::com

#define YREL_DECLARE_IID(Interface, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
  DEFINE_GUID(IID_##Interface, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8);     \
  template <>                                                                 \
  struct yrel::com::InterfaceId<Interface> {                                  \
    static constexpr const GUID& value = IID_##Interface;                     \
  }

#define __uuidof(Interface) (::yrel::com::InterfaceId<std::remove_cv_t<Interface>>::value)
#define IID_PPV_ARGS(pp) __uuidof(std::remove_pointer_t<std::remove_reference_t<decltype(*(pp))>>), reinterpret_cast<void**>(pp)

struct IUnknown {
  STDMETHOD(QueryInterface)(REFIID riid, void** object) PURE;
  STDMETHOD_(ULONG, AddRef)() PURE;
  STDMETHOD_(ULONG, Release)() PURE;

 protected:
  ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;
YREL_DECLARE_IID(IUnknown, 0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct IClassFactory : IUnknown {
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID riid, void** object) PURE;
  STDMETHOD(LockServer)(BOOL lock) PURE;

 protected:
  ~IClassFactory() = default;
};
typedef IClassFactory* LPCLASSFACTORY;
YREL_DECLARE_IID(IClassFactory, 0x00000001, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
