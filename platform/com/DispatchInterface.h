#pragma once
// Declaring a dispatch or dual interface once. A member list macro names each
// member as M(kind, dispid, name, (parameters)), for example
//
//   #define IHARDWARE_MEMBERS(M)
//     M(PROPGET, 1, pFilterSets, (RETVAL IDispatch** result))
//     M(METHOD, 29, bGetSystemState, (LONG* state, LONG* kind, RETVAL VARIANT_BOOL* result))
//     M(PROPGET, 39, UpdateEventIntervalms, (RETVAL LONG* value))
//     M(PROPPUT, 39, UpdateEventIntervalms, (LONG value))
//     M(NAME, 39, UpdateInterval, ())
//   YREL_DUAL_INTERFACE(IHardware, IDispatch, IHARDWARE_MEMBERS,
//                       0x634CED20, 0x227B, 0x11D4, 0xA7, 0x4D, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
//
// (each line of the list ends with a backslash). From that one list come the
// interface's virtual slots in list order (after its base's; PROPGET, PROPPUT
// and PROPPUTREF members are get_, put_ and putref_ slots), its IID, and its
// DISPID table with names and parameter kinds, from which GetIDsOfNames,
// Invoke and the type information answer. A member may answer at any DISPID
// and slots may stand in any order; NAME adds a further name for a DISPID
// without a slot, and SLOT a virtual slot that is no automation member (its
// DISPID is not used). In a parameter list, RETVAL marks the return value (a
// property get's last parameter is always one) and OPTIONAL an argument a
// caller may leave out; VARIANT_BOOL, DATE and SCODE parameters are VT_BOOL,
// VT_DATE and VT_ERROR (their C++ types are shared with SHORT, DOUBLE and LONG);
// enumerations travel as VT_I4.
//
// YREL_DISPINTERFACE declares a dispatch-only interface (events, automation
// documents): the same list gives the table and the slots that a C++ sink or
// server implements, but clients reach it only through Invoke.
#include "platform/com/DispatchTable.h"

#ifndef OPTIONAL
#define OPTIONAL
#endif
#ifndef RETVAL
#define RETVAL
#endif

#define YREL_DISP_SLOT_(kind, dispid, name, params) YREL_DISP_SLOT_##kind(name, params)
#define YREL_DISP_SLOT_METHOD(name, params) STDMETHOD(name) params PURE;
#define YREL_DISP_SLOT_PROPGET(name, params) STDMETHOD(get_##name) params PURE;
#define YREL_DISP_SLOT_PROPPUT(name, params) STDMETHOD(put_##name) params PURE;
#define YREL_DISP_SLOT_PROPPUTREF(name, params) STDMETHOD(putref_##name) params PURE;
#define YREL_DISP_SLOT_NAME(name, params)
#define YREL_DISP_SLOT_SLOT(name, params) STDMETHOD(name) params PURE;

// A read-write property in one line of a member list: its get and put slots.
#define YREL_DISP_RW(M, dispid, name, type) \
  M(PROPGET, dispid, name, (RETVAL type * value)) M(PROPPUT, dispid, name, (type value))
// A read-only property.
#define YREL_DISP_RO(M, dispid, name, type) M(PROPGET, dispid, name, (RETVAL type * value))

// Inside a class that implements a declared interface: the overriding
// declarations of all its slots, YREL_DISP_OVERRIDES(IFOO_MEMBERS).
#define YREL_DISP_OVERRIDES(MEMBERS) MEMBERS(YREL_DISP_OVERRIDE_)
#define YREL_DISP_OVERRIDE_(kind, dispid, name, params) YREL_DISP_OVERRIDE_##kind(name, params)
#define YREL_DISP_OVERRIDE_METHOD(name, params) STDMETHOD(name) params override;
#define YREL_DISP_OVERRIDE_PROPGET(name, params) STDMETHOD(get_##name) params override;
#define YREL_DISP_OVERRIDE_PROPPUT(name, params) STDMETHOD(put_##name) params override;
#define YREL_DISP_OVERRIDE_PROPPUTREF(name, params) STDMETHOD(putref_##name) params override;
#define YREL_DISP_OVERRIDE_NAME(name, params)
#define YREL_DISP_OVERRIDE_SLOT(name, params) STDMETHOD(name) params override;

#define YREL_DISP_ENTRY_(kind, dispid, name, params) YREL_DISP_ENTRY_##kind(dispid, name, #params)
#define YREL_DISP_ENTRY_METHOD(dispid, name, text) \
  ::yrel::com::MakeMember<&Self::name>(DISPATCH_METHOD, dispid, #name, text),
#define YREL_DISP_ENTRY_PROPGET(dispid, name, text) \
  ::yrel::com::MakeMember<&Self::get_##name>(DISPATCH_PROPERTYGET, dispid, #name, text),
#define YREL_DISP_ENTRY_PROPPUT(dispid, name, text) \
  ::yrel::com::MakeMember<&Self::put_##name>(DISPATCH_PROPERTYPUT, dispid, #name, text),
#define YREL_DISP_ENTRY_PROPPUTREF(dispid, name, text) \
  ::yrel::com::MakeMember<&Self::putref_##name>(DISPATCH_PROPERTYPUTREF, dispid, #name, text),
#define YREL_DISP_ENTRY_NAME(dispid, name, text) ::yrel::com::MakeName(dispid, #name),
#define YREL_DISP_ENTRY_SLOT(dispid, name, text)

#define YREL_DISP_BASE_TABLE_(Base) ::yrel::com::BaseDispatchTable<Base>()

namespace yrel::com {
template <class Base>
const DispatchInterface* BaseDispatchTable() {
  if constexpr (HasDispatchTable<Base>) return &DispatchTableOf<Base>::Get();
  else return nullptr;
}
}  // namespace yrel::com

// The DISPID table of an interface whose slots are declared by hand from the
// same member list (MEMBERS(YREL_DISP_SLOT_) inside the struct): one that
// appends IDispatch's members after its own, or that ends with a slot which
// is no automation member. Base is the interface whose table comes first
// (IUnknown: none); dual says whether the members are slots after IDispatch's.
#define YREL_DISPATCH_TABLE(Name, Base, MEMBERS, dual)                                             \
  template <>                                                                                     \
  struct yrel::com::DispatchTableOf<Name> {                                                       \
    using Self = Name;                                                                            \
    static const ::yrel::com::DispatchInterface& Get() {                                          \
      static const ::yrel::com::MemberEntry entries[] = {MEMBERS(YREL_DISP_ENTRY_){}};            \
      /* never destroyed: objects of other libraries may still call at exit */                     \
      static const ::yrel::com::DispatchInterface& table = *new ::yrel::com::DispatchInterface(   \
          #Name, IID_##Name, dual, YREL_DISP_BASE_TABLE_(Base),                                   \
          std::span<const ::yrel::com::MemberEntry>(entries, std::size(entries) - 1));            \
      return table;                                                                               \
    }                                                                                             \
  }

#define YREL_DISPATCH_DECLARE_(Name, Base, MEMBERS, dual, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
  struct Name : Base {                                                                            \
    MEMBERS(YREL_DISP_SLOT_)                                                                      \
   protected:                                                                                     \
    ~Name() = default;                                                                            \
  };                                                                                              \
  YREL_DECLARE_IID(Name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8);                              \
  YREL_DISPATCH_TABLE(Name, Base, MEMBERS, dual)

#define YREL_DUAL_INTERFACE(Name, Base, MEMBERS, ...) YREL_DISPATCH_DECLARE_(Name, Base, MEMBERS, true, __VA_ARGS__)
#define YREL_DISPINTERFACE(Name, MEMBERS, ...) YREL_DISPATCH_DECLARE_(Name, IDispatch, MEMBERS, false, __VA_ARGS__)
