#include "platform/afx/DispatchProxy.h"

namespace kqv::proxy {

BYTE ParamCode(const yrel::com::DispatchParam& param) {
  constexpr BYTE kByRef = 0x40;  // the driver's by-reference mark
  const BYTE base = static_cast<BYTE>(param.vt & VT_TYPEMASK);
  return param.byRef ? static_cast<BYTE>(base | kByRef) : base;
}

const yrel::com::DispatchMember& Member(const yrel::com::DispatchInterface& table, DISPID dispid, WORD flags) {
  const yrel::com::DispatchMember* member = table.Find(dispid, flags);
  if (!member) throw new COleException(DISP_E_MEMBERNOTFOUND);
  return *member;
}

}  // namespace kqv::proxy
