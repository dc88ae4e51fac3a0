#pragma once
// CDeviceDispatch: one hardware server object (a device, a collection, a
// filter) reached through IDispatch::Invoke, with its members named as the
// interface declaration names them; the DISPIDs come from that declaration.
// Reads convert the answer to the type asked for; a member the object does
// not answer, or an answer that cannot be converted, is the call's failure.
//
// Owner: the operation that looked the object up; it holds one reference and
// lets go when the operation ends. Apartment thread of the stand controller.
#include <initializer_list>
#include <string>

#include "dataserver/foundation/SafeString.h"
#include "platform/atl/AtlBase.h"

namespace stativo {

class CDeviceDispatch {
 public:
  CDeviceDispatch() = default;
  // Takes a reference of object; table is the interface's declaration.
  CDeviceDispatch(IDispatch* object, const yrel::com::DispatchInterface& table) : object_(object), table_(&table) {}
  template <class I>
  static CDeviceDispatch Of(IDispatch* object) {
    return CDeviceDispatch(object, yrel::com::DispatchTableOf<I>::Get());
  }

  explicit operator bool() const { return object_ != nullptr; }
  IDispatch* Object() const { return object_; }

  // A method or property get with arguments in call order.
  HRESULT Call(const char* member, std::initializer_list<CComVariant> args, VARIANT* result) const;
  HRESULT Put(const char* member, const CComVariant& value) const;

  HRESULT GetBool(const char* member, std::initializer_list<CComVariant> args, bool* value) const;
  HRESULT GetLong(const char* member, LONG* value) const;
  HRESULT GetDouble(const char* member, double* value) const;
  // A BSTR answer as text in the ANSI code page.
  HRESULT GetText(const char* member, CSafeString* text) const;
  // An object answer (null when the object answers none), typed by table.
  HRESULT GetObject(const char* member, std::initializer_list<CComVariant> args,
                    const yrel::com::DispatchInterface& table, CDeviceDispatch* object) const;

 private:
  HRESULT Read(const char* member, std::initializer_list<CComVariant> args, VARTYPE vt, CComVariant* value) const;
  DISPID Dispid(const char* member) const;

  CComPtr<IDispatch> object_;
  const yrel::com::DispatchInterface* table_ = nullptr;
};

}  // namespace stativo
