#pragma once
// IProvideClassInfo2 from the DISPID tables: the class's type information
// names its default interface and its default source (event) interface. A
// source interface without a DISPID table is named by GetGUID only. The
// class's CoClassHelpOf gives its name and help string.
#include <string>

#include "platform/com/DispatchInterface.h"
#include "platform/com/TypeInfo.h"

// nameFromInterface: a class without a name of its own is named after its
// default interface without the interface's "I" (IKetraLasers: KetraLasers).
template <const CLSID* pclsid, class SourceInterface, class DefaultInterface = void, bool nameFromInterface = false>
class IProvideClassInfo2Impl : public IProvideClassInfo2 {
 public:
  STDMETHOD(GetClassInfo)(ITypeInfo** typeInfo) override {
    using Help = yrel::com::CoClassHelpOf<pclsid>;
    std::string name = Help::name ? Help::name : "";
    if (name.empty() && nameFromInterface && DefaultTable()) name = DefaultTable()->Name().substr(1);
    yrel::com::CoClassDescription coclass{name.c_str(), *pclsid, DefaultTable(), SourceTable(), Help::text};
    if constexpr (requires { Help::creatable; }) coclass.creatable = Help::creatable;
    return yrel::com::CreateClassTypeInfo(coclass, typeInfo);
  }
  STDMETHOD(GetGUID)(DWORD kind, GUID* guid) override {
    if (!guid) return E_POINTER;
    *guid = GUID_NULL;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    if constexpr (!std::is_void_v<SourceInterface>) *guid = __uuidof(SourceInterface);
    return S_OK;
  }

 private:
  static const yrel::com::DispatchInterface* SourceTable() {
    if constexpr (std::is_void_v<SourceInterface>) return nullptr;
    else if constexpr (!yrel::com::HasDispatchTable<SourceInterface>) return nullptr;
    else return &yrel::com::DispatchTableOf<SourceInterface>::Get();
  }
  static const yrel::com::DispatchInterface* DefaultTable() {
    if constexpr (std::is_void_v<DefaultInterface>) return nullptr;
    else return &yrel::com::DispatchTableOf<DefaultInterface>::Get();
  }
};
