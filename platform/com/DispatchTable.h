#pragma once
// The DISPID table of a dispatch or dual interface, built from the interface's
// one declaration (see DispatchInterface.h): for each member its DISPID, kind,
// name, the C++ slot that serves it and its parameters (name, automation type,
// by reference, optional, return value). IDispatch implementations answer
// GetIDsOfNames and Invoke from it, and type information is read from it.
//
// Invoke follows the automation rules: arguments stand last first in
// DISPPARAMS, named arguments carry the parameter's position as DISPID (a
// property put's value is named DISPID_PROPERTYPUT or stands last), values
// are converted to the parameter types (DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW,
// *argErr naming the argument), a missing optional VARIANT arrives as
// VT_ERROR/DISP_E_PARAMNOTFOUND, too few or too many arguments give
// DISP_E_BADPARAMCOUNT, a placeholder for a required one
// DISP_E_PARAMNOTOPTIONAL. A by-reference parameter takes a VT_BYREF argument
// of its type, or a VT_BYREF|VT_VARIANT whose VARIANT receives the value. A
// failing member gives DISP_E_EXCEPTION with its code and error info in the
// EXCEPINFO (its own code when no EXCEPINFO is passed).
//
// Tables are immutable once built (on first use, thread-safely); any thread.
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/com/Dispatch.h"
#include "platform/com/SafeArray.h"

namespace yrel::com {

// What a C++ parameter type is to automation.
struct ParamType {
  VARTYPE vt;         // base type; VT_VARIANT for VARIANT
  bool byRef;         // a pointer the callee writes through
  const IID* iid;     // an interface other than IUnknown/IDispatch: asked for with QueryInterface
};

struct DispatchParam {
  std::string name;
  VARTYPE vt;  // VT_BOOL, VT_DATE and VT_ERROR as the declaration spells them
  bool byRef = false;
  bool optional = false;
  bool retval = false;
  const IID* iid = nullptr;
};

struct DispatchMember;
using MemberCall = HRESULT (*)(void* self, VARIANT* slots);

struct MemberEntry {
  DISPID dispid;
  WORD kind;  // DISPATCH_METHOD, _PROPERTYGET, _PROPERTYPUT, _PROPERTYPUTREF; 0: a further name only
  const char* name;
  const char* signature;  // the declared parameter list, "(LONG lMode, RETVAL VARIANT_BOOL* result)"
  MemberCall call;
  const ParamType* types;
  UINT typeCount;
};

struct DispatchMember {
  DISPID dispid;
  WORD kind;
  std::string name;
  MemberCall call;
  std::vector<DispatchParam> params;  // every C++ parameter, the return value last
  // Parameters a caller passes (without the return value).
  UINT ArgumentCount() const { return static_cast<UINT>(params.size()) - (HasRetval() ? 1 : 0); }
  bool HasRetval() const { return !params.empty() && params.back().retval; }
  UINT OptionalCount() const;
};

class DispatchInterface {
 public:
  // dual: the members are also virtual-table slots after IDispatch's;
  // otherwise a dispatch interface, reached only through Invoke.
  DispatchInterface(const char* name, const IID& iid, bool dual, const DispatchInterface* base,
                    std::span<const MemberEntry> entries);

  const std::string& Name() const { return name_; }
  const IID& Iid() const { return iid_; }
  bool IsDual() const { return dual_; }
  const DispatchInterface* Base() const { return base_; }
  // Own members in declaration order (slot order for a dual interface).
  const std::vector<DispatchMember>& Members() const { return members_; }
  // Base members first, then own; aliases left out.
  std::vector<const DispatchMember*> AllMembers() const;

  // Case-insensitive; names[1..] are parameter names of the member.
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* dispids) const;
  // self is the interface pointer of this table's interface.
  HRESULT Invoke(void* self, DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                 UINT* argErr) const;
  // The member that serves dispid for a call of these flags, or null.
  const DispatchMember* Find(DISPID dispid, WORD flags) const;

 private:
  std::string name_;
  IID iid_;
  bool dual_;
  const DispatchInterface* base_;
  std::vector<DispatchMember> members_;
};

// The table of a declared interface; specialised by the declaration macros.
template <class Interface>
struct DispatchTableOf;
template <class T>
concept HasDispatchTable = requires { DispatchTableOf<T>::Get(); };

// ---- from C++ parameter types to the prepared argument slots ----

template <class T>
struct IsInterfacePointer : std::false_type {};
// Handle types (HWND, HBITMAP) point to structures that are never complete.
template <class T>
  requires requires { sizeof(T); } && std::is_base_of_v<IUnknown, T>
struct IsInterfacePointer<T*> : std::true_type {};

template <class T>
constexpr bool IsValueType = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, BSTR> || std::is_same_v<T, LPCOLESTR> ||
                             std::is_same_v<T, VARIANT> || std::is_same_v<T, SAFEARRAY*> || std::is_same_v<T, CY> ||
                             IsInterfacePointer<T>::value;

template <class T>
constexpr VARTYPE ValueVarType() {
  if constexpr (std::is_enum_v<T>) {
    static_assert(sizeof(T) == sizeof(LONG), "automation enumerations are 32-bit");
    return VT_I4;
  } else if constexpr (std::is_same_v<T, CHAR> || std::is_same_v<T, signed char>) return VT_I1;
  else if constexpr (std::is_same_v<T, BYTE>) return VT_UI1;
  else if constexpr (std::is_same_v<T, SHORT>) return VT_I2;
  else if constexpr (std::is_same_v<T, USHORT>) return VT_UI2;
  else if constexpr (std::is_same_v<T, LONG>) return VT_I4;
  else if constexpr (std::is_same_v<T, ULONG>) return VT_UI4;
  else if constexpr (std::is_same_v<T, LONGLONG>) return VT_I8;
  else if constexpr (std::is_same_v<T, ULONGLONG>) return VT_UI8;
  else if constexpr (std::is_same_v<T, FLOAT>) return VT_R4;
  else if constexpr (std::is_same_v<T, DOUBLE>) return VT_R8;
  else if constexpr (std::is_same_v<T, BSTR> || std::is_same_v<T, LPCOLESTR>) return VT_BSTR;
  else if constexpr (std::is_same_v<T, VARIANT>) return VT_VARIANT;
  else if constexpr (std::is_same_v<T, SAFEARRAY*>) return VT_ARRAY | VT_VARIANT;
  else if constexpr (std::is_same_v<T, CY>) return VT_CY;
  else if constexpr (IsInterfacePointer<T>::value)
    return std::is_base_of_v<IDispatch, std::remove_pointer_t<T>> ? VT_DISPATCH : VT_UNKNOWN;
  else static_assert(sizeof(T) == 0, "no automation type for this parameter type");
}

template <class T>
constexpr const IID* ValueIid() {
  if constexpr (IsInterfacePointer<T>::value) {
    using I = std::remove_pointer_t<T>;
    if constexpr (std::is_same_v<I, IUnknown> || std::is_same_v<I, IDispatch>) return nullptr;
    else return &__uuidof(I);
  } else {
    return nullptr;
  }
}

// A parameter of a type automation cannot carry (a structure pointer, a
// reference) keeps its slot, is typed VT_VOID by reference and is refused by
// Invoke with DISP_E_BADVARTYPE.
template <class A>
constexpr ParamType ParamTypeOf() {
  if constexpr (IsValueType<A>) {
    return ParamType{ValueVarType<A>(), false, ValueIid<A>()};
  } else if constexpr (std::is_pointer_v<A> && IsValueType<std::remove_cv_t<std::remove_pointer_t<A>>>) {
    // A pointer to const is an input passed by reference.
    using P = std::remove_cv_t<std::remove_pointer_t<A>>;
    return ParamType{ValueVarType<P>(), true, ValueIid<P>()};
  } else if constexpr (std::is_pointer_v<A> || std::is_reference_v<A>) {
    return ParamType{VT_VOID, true, nullptr};
  } else {
    static_assert(sizeof(A) == 0, "no automation type for this parameter type");
  }
}

// Reads a prepared slot as the C++ parameter type.
template <class A>
A SlotValue(VARIANT& slot) {
  if constexpr (std::is_same_v<A, VARIANT>) return slot;
  else if constexpr (std::is_reference_v<A>) return *static_cast<std::remove_reference_t<A>*>(slot.byref);
  else if constexpr (!IsValueType<A>) return static_cast<A>(slot.byref);
  else if constexpr (IsInterfacePointer<A>::value) return static_cast<A>(slot.byref);
  else if constexpr (std::is_same_v<A, BSTR> || std::is_same_v<A, LPCOLESTR>) return slot.bstrVal;
  else if constexpr (std::is_same_v<A, SAFEARRAY*>) return slot.parray;
  else { A value; std::memcpy(&value, &slot.llVal, sizeof value); return value; }
}

template <class T>
struct MethodTraits;
template <class C, class... A>
struct MethodTraits<HRESULT (C::*)(A...)> {
  using Class = C;
  static constexpr std::array<ParamType, sizeof...(A)> types{ParamTypeOf<A>()...};
  template <auto Method, size_t... I>
  static HRESULT Call(C* self, VARIANT* slots, std::index_sequence<I...>) {
    return (self->*Method)(SlotValue<A>(slots[I])...);
  }
};

template <auto Method>
HRESULT CallMember(void* self, VARIANT* slots) {
  using Traits = MethodTraits<decltype(Method)>;
  return Traits::template Call<Method>(static_cast<typename Traits::Class*>(self), slots,
                                       std::make_index_sequence<Traits::types.size()>{});
}

template <auto Method>
constexpr MemberEntry MakeMember(WORD kind, DISPID dispid, const char* name, const char* signature) {
  using Traits = MethodTraits<decltype(Method)>;
  return MemberEntry{dispid, kind, name, signature, &CallMember<Method>, Traits::types.data(),
                     static_cast<UINT>(Traits::types.size())};
}

constexpr MemberEntry MakeName(DISPID dispid, const char* name) {
  return MemberEntry{dispid, 0, name, "()", nullptr, nullptr, 0};
}

}  // namespace yrel::com
