#pragma once
// One object of the FCS display server's dispatch interfaces (method
// database, measure parameters, beam path, sample carrier, device) held in
// memory for tests: a property get or a method with a return value answers
// what was put or set under its DISPID and index arguments, otherwise the
// empty value of its declared type; a member with a behaviour of its own has
// a handler. Failures are injected per DISPID.
//
// Reference counted (Create gives one reference). Threads: the caller's.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/atl/AtlBase.h"
#include "platform/com/Dispatch.h"
#include "platform/com/DispatchTable.h"

namespace yrel::fcs::testing {

class FakeFcsObject : public IDispatch {
 public:
  // The arguments a caller passed, first first; the put value is not among them.
  using Handler = std::function<HRESULT(const std::vector<CComVariant>& arguments, VARIANT* result)>;

  static FakeFcsObject* Create(const yrel::com::DispatchInterface& table);
  // The fake behind a dispatch handed out by one, or null.
  static FakeFcsObject* Of(IDispatch* object);

  const yrel::com::DispatchInterface& Table() const { return m_table; }
  void On(DISPID dispid, Handler handler) { m_handlers[dispid] = std::move(handler); }
  // A put's handler has the put value as its last argument.
  void OnPut(DISPID dispid, Handler handler) { m_putHandlers[dispid] = std::move(handler); }
  // A put is taken only when `allowed` answers true for its DISPID; a
  // refused put changes nothing and still answers S_OK, as the server's
  // refusals do.
  void GuardPuts(std::function<bool(DISPID)> allowed) { m_putsAllowed = std::move(allowed); }
  void FailAt(DISPID dispid, HRESULT hr) { m_failures[dispid] = hr; }
  void ClearFailures() { m_failures.clear(); }

  // What a get of dispid with these arguments answers (an index, a laser
  // name, a wavelength: each argument as its text).
  void Set(DISPID dispid, const CComVariant& value, const std::vector<CComVariant>& arguments = {});
  CComVariant Get(DISPID dispid, const std::vector<CComVariant>& arguments = {}) const;
  void Set(DISPID dispid, const CComVariant& value, LONG index) { Set(dispid, value, {CComVariant(index)}); }
  CComVariant Get(DISPID dispid, LONG index) const { return Get(dispid, {CComVariant(index)}); }
  // Takes over every value of another object of the same interface.
  void CopyValuesFrom(const FakeFcsObject& other) { m_values = other.m_values; }
  void ClearValues() { m_values.clear(); }

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(GetTypeInfoCount)(UINT* count) override;
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo** info) override;
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* dispids) override;
  STDMETHOD(Invoke)(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                    UINT*) override;

 private:
  explicit FakeFcsObject(const yrel::com::DispatchInterface& table) : m_table(table) {}
  virtual ~FakeFcsObject() = default;

  const yrel::com::DispatchInterface& m_table;
  using Key = std::pair<DISPID, std::vector<std::string>>;
  static Key KeyOf(DISPID dispid, const std::vector<CComVariant>& arguments);
  std::map<Key, CComVariant> m_values;
  std::map<DISPID, Handler> m_handlers, m_putHandlers;
  std::map<DISPID, HRESULT> m_failures;
  std::function<bool(DISPID)> m_putsAllowed;
  ULONG m_refs = 1;
};

// An empty answer of the type a member declares for its return value.
void FakeEmptyAnswer(VARTYPE vt, VARIANT* result);

}  // namespace yrel::fcs::testing
