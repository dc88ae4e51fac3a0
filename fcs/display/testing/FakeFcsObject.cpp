/*
 * Serves property and method calls from a value map keyed by DISPID and index arguments. Set, Get
 * and Invoke build their keys through KeyOf, so a value set by a test is what a call with the same
 * arguments reads. Invoke looks the member up in the dispatch table, then tries an injected
 * failure, the put guard, a handler and at last the map. Nothing here locks.
 */
#include "fcs/display/testing/FakeFcsObject.h"

#include "platform/com/Bstr.h"

namespace yrel::fcs::testing {

namespace {

// Answers the fake itself, so that a fake can take over another's values.
const IID IID_FakeFcsObject = {0x5a0c2d11, 0x7e0b, 0x4f3a, {0x9d, 0x61, 0x2b, 0x44, 0x18, 0x90, 0xc3, 0x7e}};

}  // namespace

// Zeroing the eight bytes of dblVal makes the integer, floating and boolean members of the union
// read as zero, whichever of them vt selects. The string answer is an allocation the receiver must
// clear.
void FakeEmptyAnswer(VARTYPE vt, VARIANT* result) {
  if (!result) return;
  VariantInit(result);
  switch (vt) {
    case VT_VARIANT:
    case VT_EMPTY: return;
    case VT_BSTR: result->vt = VT_BSTR, result->bstrVal = yrel::com::BstrFromUtf8(""); return;
    case VT_DISPATCH: result->vt = VT_DISPATCH, result->pdispVal = nullptr; return;
    default: result->vt = vt, result->dblVal = 0.0; return;
  }
}

FakeFcsObject* FakeFcsObject::Create(const yrel::com::DispatchInterface& table) { return new FakeFcsObject(table); }

FakeFcsObject* FakeFcsObject::Of(IDispatch* object) {
  FakeFcsObject* fake = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_FakeFcsObject, reinterpret_cast<void**>(&fake)))) return nullptr;
  // QueryInterface added a reference; dropping it here leaves a borrowed pointer, good only while
  // the caller holds the object.
  fake->Release();
  return fake;
}

// Arguments are compared as text, so index 3 passed as VT_I2 or as VT_I4 gives the same key. An
// argument that does not convert counts as an empty string.
FakeFcsObject::Key FakeFcsObject::KeyOf(DISPID dispid, const std::vector<CComVariant>& arguments) {
  Key key{dispid, {}};
  for (const CComVariant& argument : arguments) {
    CComVariant text;
    key.second.push_back(SUCCEEDED(VariantChangeType(&text, &argument, 0, VT_BSTR))
                             ? yrel::com::BstrToUtf8(text.bstrVal)
                             : std::string());
  }
  return key;
}

void FakeFcsObject::Set(DISPID dispid, const CComVariant& value, const std::vector<CComVariant>& arguments) {
  m_values[KeyOf(dispid, arguments)] = value;
}

CComVariant FakeFcsObject::Get(DISPID dispid, const std::vector<CComVariant>& arguments) const {
  auto it = m_values.find(KeyOf(dispid, arguments));
  return it == m_values.end() ? CComVariant() : it->second;
}

STDMETHODIMP FakeFcsObject::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == m_table.Iid() || iid == IID_FakeFcsObject) {
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) FakeFcsObject::Release() {
  const ULONG left = --m_refs;
  if (!left) delete this;
  return left;
}

STDMETHODIMP FakeFcsObject::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

STDMETHODIMP FakeFcsObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return TYPE_E_ELEMENTNOTFOUND;
}

STDMETHODIMP FakeFcsObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* dispids) {
  return m_table.GetIDsOfNames(names, count, dispids);
}

STDMETHODIMP FakeFcsObject::Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT*) {
  const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
  const yrel::com::DispatchMember* member = m_table.Find(dispid, flags);
  if (!member) return DISP_E_MEMBERNOTFOUND;
  if (auto failure = m_failures.find(dispid); failure != m_failures.end()) return failure->second;
  DISPPARAMS none{};
  if (!params) params = &none;
  // Positional arguments come last first; a put's value is the named one at 0.
  const UINT first = put ? 1 : 0;
  if (params->cArgs < first) return DISP_E_BADPARAMCOUNT;
  std::vector<CComVariant> arguments;
  // A put with one index has cArgs 2: the loop takes rgvarg[1], the index, and leaves rgvarg[0],
  // the value, alone.
  for (UINT i = params->cArgs; i > first; --i) {
    const VARIANT& given = params->rgvarg[i - 1];
    arguments.emplace_back(given.vt == (VT_BYREF | VT_VARIANT) && given.pvarVal ? *given.pvarVal : given);
  }
  // The guard runs before the put handlers, so a refused put does not reach them.
  if (put && m_putsAllowed && !m_putsAllowed(dispid)) return S_OK;
  auto& handlers = put ? m_putHandlers : m_handlers;
  if (auto handler = handlers.find(dispid); handler != handlers.end()) {
    if (put) arguments.emplace_back(params->rgvarg[0]);
    if (result) VariantInit(result);
    return handler->second(arguments, result);
  }
  const Key key = KeyOf(dispid, arguments);
  if (put) {
    m_values[key] = CComVariant(params->rgvarg[0]);
    return S_OK;
  }
  if (!result) return S_OK;
  const VARTYPE vt = member->HasRetval() ? member->params.back().vt : VT_EMPTY;
  FakeEmptyAnswer(vt, result);
  auto held = m_values.find(key);
  if (held == m_values.end()) return S_OK;
  // These types get the held value unconverted; copying a dispatch adds a reference for the
  // caller.
  if (vt == VT_VARIANT || vt == VT_EMPTY || vt == VT_DISPATCH) return VariantCopy(result, &held->second);
  VARIANT converted;
  VariantInit(&converted);
  // A value that does not convert to the declared type leaves the empty answer in place.
  if (FAILED(VariantChangeType(&converted, &held->second, 0, vt))) return S_OK;
  // Frees the empty string a VT_BSTR answer holds before the converted value, which hands over its
  // ownership, overwrites it.
  VariantClear(result);
  *result = converted;
  return S_OK;
}

}  // namespace yrel::fcs::testing
