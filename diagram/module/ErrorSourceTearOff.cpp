/*
 * Exposes the calling thread's recorded error through a small COM object attached to an owner.
 * Create answers the error interface itself, and every later interface query goes to the owner, so
 * both share one identity. The tear-off counts its own references, and its reference on the owner
 * keeps the owner alive until the last one is released.
 */
#include "diagram/module/ErrorSourceTearOff.h"

#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/base/Interlocked.h"
#include "platform/com/HResult.h"

namespace {

// A BSTR copy of a registry text; null when memory runs out.
BSTR CopyText(const CSafeString& text) {
  // The length is passed explicitly, so the view does not search for a terminator.
  return yrel::com::BstrFromUtf8(std::string_view(text, static_cast<size_t>(text.GetLength())));
}

}  // namespace

CErrorSourceTearOff::CErrorSourceTearOff(IUnknown* owner) : m_owner(owner) { m_owner->AddRef(); }

CErrorSourceTearOff::~CErrorSourceTearOff() { m_owner->Release(); }

HRESULT CErrorSourceTearOff::Create(IUnknown* owner, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!owner) return E_UNEXPECTED;
  auto* tearOff = new (std::nothrow) CErrorSourceTearOff(owner);
  if (!tearOff) return RecordOutOfMemory();
  // This reference holds the object during the query. For its own interfaces the count runs 1, 2,
  // 1 and the client keeps the last; on the other path it runs 1, 0, and the tear-off is deleted
  // and gives back its owner reference.
  tearOff->AddRef();
  HRESULT result = S_OK;
  // These two must be answered here because the tear-off's QueryInterface only forwards to the
  // owner.
  if (iid == IID_IErrorSource || iid == IID_IDispatch) {
    *object = static_cast<IErrorSource*>(tearOff);
    tearOff->AddRef();
  } else {
    result = tearOff->QueryInterface(iid, object);
  }
  tearOff->Release();
  return result;
}

STDMETHODIMP CErrorSourceTearOff::QueryInterface(REFIID riid, void** object) {
  return m_owner->QueryInterface(riid, object);
}

STDMETHODIMP_(ULONG) CErrorSourceTearOff::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }

STDMETHODIMP_(ULONG) CErrorSourceTearOff::Release() {
  // The result is kept in a local because m_refs no longer exists after the delete.
  LONG left = InterlockedDecrement(&m_refs);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

// The interface is not described in the library's type library, so late
// binding fails the way the type library answers an unknown interface.
STDMETHODIMP CErrorSourceTearOff::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 1;
  return S_OK;
}

STDMETHODIMP CErrorSourceTearOff::GetTypeInfo(UINT, LCID, ITypeInfo** typeInfo) {
  if (!typeInfo) return E_POINTER;
  *typeInfo = nullptr;
  return TYPE_E_ELEMENTNOTFOUND;
}

STDMETHODIMP CErrorSourceTearOff::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return TYPE_E_ELEMENTNOTFOUND;
}

STDMETHODIMP CErrorSourceTearOff::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return TYPE_E_ELEMENTNOTFOUND;
}

STDMETHODIMP CErrorSourceTearOff::get_ErrorCode(LONG* Code) {
  if (!Code) return RecordError(E_INVALIDARG);
  *Code = GetRecordedError();
  return S_OK;
}

STDMETHODIMP CErrorSourceTearOff::get_ErrorText(BSTR* Text) {
  if (!Text) return RecordError(E_INVALIDARG);
  HRESULT code = 0;
  CSafeString text;
  TakeRecordedError(&code, &text);
  *Text = CopyText(text);
  if (!*Text) return RecordOutOfMemory();
  return S_OK;
}

STDMETHODIMP_(LONG) CErrorSourceTearOff::GetErrorCode() { return GetRecordedError(); }

STDMETHODIMP CErrorSourceTearOff::FetchError(LONG* Code, BSTR* Text) {
  HRESULT code = 0;
  CSafeString text;
  // Without a record the code is forced to 0, so the caller sees success whatever the call left in
  // the variable.
  if (!TakeRecordedError(&code, &text)) code = 0;
  // Either pointer may be null to skip that part; the record is taken in both cases.
  if (Code) *Code = code;
  if (Text) {
    *Text = CopyText(text);
    // Code has already been stored when the text copy fails, so a caller can still use it.
    if (!*Text) return E_OUTOFMEMORY;
  }
  return S_OK;
}
