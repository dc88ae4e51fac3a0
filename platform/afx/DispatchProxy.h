#pragma once
// Typed faces of a server's dispatch interfaces. CKqvProxy<I> is
// a dispatch driver (the framework's COleDispatchDriver) with one method per
// member of I, generated from I's one declaration under interfaces/:
//
//   KQV_DECLARE_PROXY(IKetra, IKETRA_MEMBERS);
//   CKqvProxy<IKetra> ketra;            // bound with AttachDispatch
//   SHORT booted = ketra.bBootAllNew(3L);
//   CString name = info.strFirmwareVersion("Dsp1");
//   LONG count = tracks.get_Count();
//
// Each method makes exactly one IDispatch::Invoke with the member's DISPID,
// invoke kind and parameter types as the declaration gives them; methods
// are named as the members (get_/put_ for properties). Arguments: 16- and
// 32-bit integers, doubles, texts (const char* in the ANSI code page) for
// BSTR parameters, VARIANTs, dispatch pointers, and pointers for by-reference
// parameters. The return value becomes the result: SHORT (flags too), LONG,
// double, CString for BSTR, IDispatch* (a reference for the caller) or a
// VARIANT (the caller clears it); without one the method answers nothing.
//
// The proxies hold no logic: no checks, no retries, no catching. A failing
// call raises the framework's COleDispatchException (the member failed, with
// the server's exception information) or COleException (any other failed
// HRESULT, or a result that does not convert), thrown as pointers.
//
// Owner and threads: as COleDispatchDriver (one reference, the host's main thread).
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/afx/OleDispatchDriver.h"
#include "platform/afx/String.h"
#include "platform/com/DispatchInterface.h"

namespace kqv::proxy {

template <class T>
struct Slot;
template <class C, class... P>
struct Slot<HRESULT (C::*)(P...)> {
  using Interface = C;
  using Params = std::tuple<P...>;
  static constexpr size_t count = sizeof...(P);
};

template <class T>
constexpr bool IsInterface = yrel::com::IsInterfacePointer<T>::value;

// The result a proxy method answers for a return value of type T.
template <class T>
auto ResultType() {
  if constexpr (std::is_same_v<T, BSTR>) return CString();
  else if constexpr (std::is_same_v<T, VARIANT>) return VARIANT();
  else if constexpr (IsInterface<T>) {
    if constexpr (std::is_base_of_v<IDispatch, std::remove_pointer_t<T>>) return static_cast<IDispatch*>(nullptr);
    else return static_cast<IUnknown*>(nullptr);
  } else if constexpr (std::is_enum_v<T>) return LONG();
  else return T();
}
template <class T>
using Result = decltype(ResultType<T>());

template <class T>
constexpr VARTYPE ResultVt() {
  if constexpr (std::is_same_v<T, BSTR>) return VT_BSTR;
  else if constexpr (std::is_same_v<T, VARIANT>) return VT_VARIANT;
  else if constexpr (IsInterface<T>)
    return std::is_base_of_v<IDispatch, std::remove_pointer_t<T>> ? VT_DISPATCH : VT_UNKNOWN;
  else if constexpr (std::is_enum_v<T>) return VT_I4;  // the type library's enumerations
  else if constexpr (std::is_same_v<T, SHORT>) return VT_I2;
  else if constexpr (std::is_same_v<T, LONG>) return VT_I4;
  else if constexpr (std::is_same_v<T, DOUBLE>) return VT_R8;
  else if constexpr (std::is_same_v<T, FLOAT>) return VT_R4;
  else static_assert(sizeof(T) == 0, "no proxy result for this type");
}

inline const char* Text(const char* text) { return text; }
inline const char* Text(const CString& text) { return text; }
inline const char* Text(const std::string& text) { return text.c_str(); }

// One argument as the framework's driver takes it from its argument list.
template <class P, class A>
auto Pass(A&& arg) {
  if constexpr (std::is_same_v<P, BSTR>) return Text(arg);
  else if constexpr (std::is_same_v<P, VARIANT>) return static_cast<const VARIANT*>(&arg);
  else if constexpr (IsInterface<P>) {
    if constexpr (std::is_base_of_v<IDispatch, std::remove_pointer_t<P>>) return static_cast<IDispatch*>(arg);
    else return static_cast<IUnknown*>(arg);
  } else if constexpr (std::is_pointer_v<P>) return static_cast<void*>(static_cast<P>(arg));
  else if constexpr (std::is_floating_point_v<P>) return static_cast<double>(arg);
  else if constexpr (sizeof(P) < sizeof(int)) return static_cast<int>(arg);
  else return static_cast<P>(arg);
}

// The driver's type code of a declared parameter.
BYTE ParamCode(const yrel::com::DispatchParam& param);
// The declaration's member for the call; raises COleException when the
// declaration has none.
const yrel::com::DispatchMember& Member(const yrel::com::DispatchInterface& table, DISPID dispid, WORD flags);

}  // namespace kqv::proxy

// The driver all proxies share.
class CKqvDispatchProxy : public COleDispatchDriver {
 public:
  using COleDispatchDriver::COleDispatchDriver;

 protected:
  template <auto Slot, class... A>
  auto Call(WORD flags, DISPID dispid, A&&... args) {
    using Traits = kqv::proxy::Slot<decltype(Slot)>;
    constexpr size_t given = sizeof...(A);
    static_assert(given == Traits::count || given + 1 == Traits::count, "arguments do not match the declaration");
    const yrel::com::DispatchMember& member = kqv::proxy::Member(
        yrel::com::DispatchTableOf<typename Traits::Interface>::Get(), dispid, flags);
    BYTE info[Traits::count + 1] = {};
    for (size_t i = 0; i < given; ++i) info[i] = kqv::proxy::ParamCode(member.params[i]);
    return Invoke<Traits>(std::make_index_sequence<given>{}, dispid, flags, info, std::forward<A>(args)...);
  }

 private:
  template <class Traits, size_t... I, class... A>
  auto Invoke(std::index_sequence<I...>, DISPID dispid, WORD flags, const BYTE* info, A&&... args) {
    if constexpr (sizeof...(A) + 1 == Traits::count) {
      using Returned = std::remove_pointer_t<std::tuple_element_t<Traits::count - 1, typename Traits::Params>>;
      kqv::proxy::Result<Returned> result{};
      InvokeHelper(dispid, flags, kqv::proxy::ResultVt<Returned>(), &result, info,
                   kqv::proxy::Pass<std::tuple_element_t<I, typename Traits::Params>>(std::forward<A>(args))...);
      return result;
    } else {
      InvokeHelper(dispid, flags, VT_EMPTY, nullptr, info,
                   kqv::proxy::Pass<std::tuple_element_t<I, typename Traits::Params>>(std::forward<A>(args))...);
    }
  }
};

template <class I>
class CKqvProxy;

#define KQV_PROXY_MEMBER_(kind, dispid, name, params) KQV_PROXY_##kind(dispid, name)
#define KQV_PROXY_METHOD(dispid, name)                                                                    \
  template <class... A>                                                                                   \
  auto name(A&&... args) {                                                                                \
    return this->template Call<&Interface::name>(DISPATCH_METHOD, dispid, std::forward<A>(args)...);      \
  }
#define KQV_PROXY_PROPGET(dispid, name)                                                                   \
  template <class... A>                                                                                   \
  auto get_##name(A&&... args) {                                                                          \
    return this->template Call<&Interface::get_##name>(DISPATCH_PROPERTYGET, dispid,                      \
                                                       std::forward<A>(args)...);                         \
  }
#define KQV_PROXY_PROPPUT(dispid, name)                                                                   \
  template <class... A>                                                                                   \
  void put_##name(A&&... args) {                                                                          \
    this->template Call<&Interface::put_##name>(DISPATCH_PROPERTYPUT, dispid, std::forward<A>(args)...); \
  }
#define KQV_PROXY_PROPPUTREF(dispid, name)                                                                \
  template <class... A>                                                                                   \
  void putref_##name(A&&... args) {                                                                       \
    this->template Call<&Interface::putref_##name>(DISPATCH_PROPERTYPUTREF, dispid,                       \
                                                   std::forward<A>(args)...);                             \
  }
#define KQV_PROXY_NAME(dispid, name)
#define KQV_PROXY_SLOT(dispid, name)

// The proxy of interface I from its member list.
#define KQV_DECLARE_PROXY(I, MEMBERS)                    \
  template <>                                            \
  class CKqvProxy<I> : public CKqvDispatchProxy {        \
   public:                                               \
    using Interface = I;                                 \
    using CKqvDispatchProxy::CKqvDispatchProxy;          \
    MEMBERS(KQV_PROXY_MEMBER_)                           \
  }
// The proxy of an interface that extends Base: Base's members as well.
#define KQV_DECLARE_DERIVED_PROXY(I, Base, MEMBERS)      \
  template <>                                            \
  class CKqvProxy<I> : public CKqvProxy<Base> {          \
   public:                                               \
    using Interface = I;                                 \
    using CKqvProxy<Base>::CKqvProxy;                    \
    MEMBERS(KQV_PROXY_MEMBER_)                           \
  }
