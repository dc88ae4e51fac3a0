#pragma once
// IDispatch for an interface declared with YREL_DUAL_INTERFACE or
// YREL_DISPINTERFACE: names, calls and type information come from the
// interface's DISPID table. The further template arguments are accepted for
// the shape of existing declarations; the table carries what they would, and
// the interface's DispatchHelpOf its help strings.
#include "platform/com/DispatchInterface.h"
#include "platform/com/TypeInfo.h"

template <class I, const IID* = &__uuidof(I), const GUID* = nullptr, WORD = 1, WORD = 0>
class IDispatchImpl : public I {
 public:
  STDMETHOD(GetTypeInfoCount)(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  STDMETHOD(GetTypeInfo)(UINT index, LCID, ITypeInfo** typeInfo) override {
    if (!typeInfo) return E_POINTER;
    *typeInfo = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return yrel::com::CreateInterfaceTypeInfo(Table(), typeInfo, yrel::com::DispatchHelpOf<I>::Get());
  }
  STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* dispids) override {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return Table().GetIDsOfNames(names, count, dispids);
  }
  STDMETHOD(Invoke)(DISPID member, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                    EXCEPINFO* excepInfo, UINT* argErr) override {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return Table().Invoke(static_cast<I*>(this), member, flags, params, result, excepInfo, argErr);
  }

  static const yrel::com::DispatchInterface& Table() { return yrel::com::DispatchTableOf<I>::Get(); }
};
