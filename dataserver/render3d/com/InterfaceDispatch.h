#pragma once
// IDispatch from an interface's DISPID table for the 3D library's objects,
// which ship no type library: one type information (read from the table),
// names and calls by DISPID.
//
// LibraryDispatch<I> gives the four answers for an object that implements
// I; CInterfaceDispatch<I> is an IDispatch of its own for an interface that
// is no IDispatch but appends IDispatch's members after its own (its
// IUnknown members go to the interface, so it shares the object's identity
// and life; a member of the object).
#include "platform/com/DispatchInterface.h"
#include "platform/com/TypeInfo.h"

template <class I>
struct LibraryDispatch {
  static const yrel::com::DispatchInterface& Table() { return yrel::com::DispatchTableOf<I>::Get(); }
  static HRESULT GetTypeInfoCount(UINT* count) {
    if (!count) return E_INVALIDARG;
    *count = 1;
    return S_OK;
  }
  static HRESULT GetTypeInfo(UINT index, ITypeInfo** typeInfo) {
    if (!typeInfo) return E_INVALIDARG;
    *typeInfo = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return yrel::com::CreateInterfaceTypeInfo(Table(), typeInfo);
  }
  static HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, DISPID* dispids) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return Table().GetIDsOfNames(names, count, dispids);
  }
  static HRESULT Invoke(I* self, DISPID member, REFIID riid, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* excepInfo, UINT* argErr) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return Table().Invoke(self, member, flags, params, result, excepInfo, argErr);
  }
};

// The four appended members of an interface I, answered from its table.
#define YREL_LIBRARY_DISPATCH_MEMBERS(I)                                                                      \
  STDMETHOD(GetTypeInfoCount)(UINT * count) override { return LibraryDispatch<I>::GetTypeInfoCount(count); } \
  STDMETHOD(GetTypeInfo)(UINT index, LCID, ITypeInfo * *typeInfo) override {                                  \
    return LibraryDispatch<I>::GetTypeInfo(index, typeInfo);                                                  \
  }                                                                                                           \
  STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR * names, UINT count, LCID, DISPID * dispids) override {      \
    return LibraryDispatch<I>::GetIDsOfNames(riid, names, count, dispids);                                    \
  }                                                                                                           \
  STDMETHOD(Invoke)(DISPID member, REFIID riid, LCID, WORD flags, DISPPARAMS * params, VARIANT * result,      \
                    EXCEPINFO * excepInfo, UINT * argErr) override {                                          \
    return LibraryDispatch<I>::Invoke(static_cast<I*>(this), member, riid, flags, params, result, excepInfo,  \
                                      argErr);                                                                \
  }

template <class I>
class CInterfaceDispatch final : public IDispatch {
 public:
  explicit CInterfaceDispatch(I* target) : m_target(target) {}
  CInterfaceDispatch(const CInterfaceDispatch&) = delete;
  CInterfaceDispatch& operator=(const CInterfaceDispatch&) = delete;

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override { return m_target->QueryInterface(iid, out); }
  STDMETHOD_(ULONG, AddRef)() override { return m_target->AddRef(); }
  STDMETHOD_(ULONG, Release)() override { return m_target->Release(); }
  STDMETHOD(GetTypeInfoCount)(UINT* count) override { return LibraryDispatch<I>::GetTypeInfoCount(count); }
  STDMETHOD(GetTypeInfo)(UINT index, LCID, ITypeInfo** typeInfo) override {
    return LibraryDispatch<I>::GetTypeInfo(index, typeInfo);
  }
  STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* dispids) override {
    return LibraryDispatch<I>::GetIDsOfNames(riid, names, count, dispids);
  }
  STDMETHOD(Invoke)(DISPID member, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                    EXCEPINFO* excepInfo, UINT* argErr) override {
    return LibraryDispatch<I>::Invoke(m_target, member, riid, flags, params, result, excepInfo, argErr);
  }

 private:
  I* m_target;
};
