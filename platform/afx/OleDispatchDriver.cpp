/*
 * Turns typed C++ calls into IDispatch calls and their failures into exceptions. InvokeHelper,
 * GetProperty and SetProperty all end in AfxDispatchInvoke, which builds one VARIANT per type
 * byte, makes the call, frees what it built and converts the result to the caller's type.
 * Exceptions are thrown as pointers made with new. The driver class itself only keeps the object's
 * reference, and a per-thread flag pairs AfxOleInit with AfxOleTerm.
 */
#include "platform/afx/OleDispatchDriver.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/com/Utf16.h"

IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

std::string COleException::Message() const {
  char text[64];
  std::snprintf(text, sizeof(text), "The automation call failed (0x%08X).", static_cast<unsigned>(m_sc));
  return text;
}

namespace {
// Kept per thread because OleInitialize and OleUninitialize must be balanced on the same thread.
thread_local bool t_oleEntered = false;
}  // namespace

BOOL AfxOleInit() {
  if (t_oleEntered) return TRUE;
  // S_FALSE, for a thread that had already entered, counts as success too and also needs its own
  // OleUninitialize.
  t_oleEntered = SUCCEEDED(OleInitialize(nullptr));
  return t_oleEntered;
}

void AfxOleTerm() {
  if (!t_oleEntered) return;
  t_oleEntered = false;
  OleUninitialize();
}

COleDispatchDriver::COleDispatchDriver(LPDISPATCH dispatch, BOOL autoRelease)
    : m_lpDispatch(dispatch), m_bAutoRelease(autoRelease) {}

// The copy has its own reference and keeps the default m_bAutoRelease of TRUE, even when the other
// driver does not release.
COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& other) : m_lpDispatch(other.m_lpDispatch) {
  if (m_lpDispatch) m_lpDispatch->AddRef();
}

COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& other) {
  if (this != &other) {
    // The new reference is taken before the old one goes: both drivers may hold the same object,
    // and releasing first could destroy it.
    if (other.m_lpDispatch) other.m_lpDispatch->AddRef();
    ReleaseDispatch();
    m_lpDispatch = other.m_lpDispatch;
    m_bAutoRelease = TRUE;
  }
  return *this;
}

COleDispatchDriver::~COleDispatchDriver() { ReleaseDispatch(); }

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* error) {
  // The old object goes first, so a failed creation leaves the driver empty.
  ReleaseDispatch();
  LPDISPATCH dispatch = nullptr;
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  if (FAILED(hr)) {
    if (error) error->m_sc = hr;
    return FALSE;
  }
  AttachDispatch(dispatch, TRUE);
  return TRUE;
}

BOOL COleDispatchDriver::CreateDispatch(LPCSTR progId, COleException* error) {
  CLSID clsid;
  std::u16string name = yrel::com::Utf8ToUtf16(progId ? progId : "");
  HRESULT hr = CLSIDFromProgID(reinterpret_cast<LPCOLESTR>(name.c_str()), &clsid);
  // An unknown progId returns before anything is released, so the driver still holds its earlier
  // object.
  if (FAILED(hr)) {
    if (error) error->m_sc = hr;
    return FALSE;
  }
  return CreateDispatch(clsid, error);
}

void COleDispatchDriver::AttachDispatch(LPDISPATCH dispatch, BOOL autoRelease) {
  ReleaseDispatch();
  m_lpDispatch = dispatch;
  m_bAutoRelease = autoRelease;
}

LPDISPATCH COleDispatchDriver::DetachDispatch() {
  LPDISPATCH dispatch = m_lpDispatch;
  m_lpDispatch = nullptr;
  return dispatch;
}

void COleDispatchDriver::ReleaseDispatch() {
  if (m_lpDispatch && m_bAutoRelease) m_lpDispatch->Release();
  m_lpDispatch = nullptr;
}

namespace {

constexpr BYTE kByRef = 0x40;  // the VTS_ strings' by-reference mark

// One argument from the variable list as a VARIANT (call order). `owned` tells
// whether the VARIANT was made here and must be cleared after the call.
VARIANT TakeArgument(BYTE code, va_list* list, bool* owned) {
  *owned = false;
  va_list& args = *list;
  VARIANT v;
  VariantInit(&v);
  if (code & kByRef) {
    // VTS_PI4 is 0x43: without the mark it is 3 (VT_I4), and the VARIANT becomes VT_BYREF | VT_I4.
    // The callee then writes straight into the caller's variable.
    VARTYPE base = static_cast<VARTYPE>(code & ~kByRef);
    v.vt = static_cast<VARTYPE>(VT_BYREF | base);
    v.byref = va_arg(args, void*);
    return v;
  }
  switch (code) {
    // Variable arguments arrive promoted, short and BYTE as int and float as double, so they must
    // be read in the wider type and narrowed here.
    case VT_I2: v.vt = VT_I2, v.iVal = static_cast<SHORT>(va_arg(args, int)); break;
    case VT_I4: v.vt = VT_I4, v.lVal = va_arg(args, LONG); break;
    case VT_R4: v.vt = VT_R4, v.fltVal = static_cast<float>(va_arg(args, double)); break;
    case VT_R8: v.vt = VT_R8, v.dblVal = va_arg(args, double); break;
    case VT_DATE: v.vt = VT_DATE, v.date = va_arg(args, double); break;
    case VT_BSTR: {
      const char* text = va_arg(args, const char*);
      v.vt = VT_BSTR, v.bstrVal = yrel::com::BstrFromUtf8(text ? text : "");
      *owned = true;
      break;
    }
    // Interface pointers are lent for the call: no reference is added, and `owned` stays false so
    // that none is released.
    case VT_DISPATCH: v.vt = VT_DISPATCH, v.pdispVal = va_arg(args, LPDISPATCH); break;
    case VT_UNKNOWN: v.vt = VT_UNKNOWN, v.punkVal = va_arg(args, LPUNKNOWN); break;
    // Any nonzero BOOL, such as 2, becomes VARIANT_TRUE, which is -1.
    case VT_BOOL: v.vt = VT_BOOL, v.boolVal = va_arg(args, BOOL) ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_UI1: v.vt = VT_UI1, v.bVal = static_cast<BYTE>(va_arg(args, int)); break;
    case VT_VARIANT: {
      // A null pointer is passed on as an empty VARIANT, as VariantInit left it.
      const VARIANT* given = va_arg(args, const VARIANT*);
      // A deep copy: the callee cannot reach the caller's VARIANT, and the
      // caller's strings and references stay its own.
      if (given) {
        HRESULT hr = VariantCopy(&v, given);
        if (FAILED(hr)) throw new COleException(hr);
        *owned = true;
      }
      break;
    }
    default: throw new COleException(DISP_E_TYPEMISMATCH);
  }
  return v;
}

void StoreResult(VARIANT& result, VARTYPE vtRet, void* pvRet) {
  if (vtRet == VT_EMPTY || !pvRet) return;
  if (vtRet == VT_VARIANT) {
    *static_cast<VARIANT*>(pvRet) = result;  // the caller now owns it
    // Emptying the source completes the move; otherwise the caller's later VariantClear would free
    // strings or references that the receiver now holds.
    VariantInit(&result);
    return;
  }
  VARIANT converted;
  VariantInit(&converted);
  // The member may answer in another type: a VT_I2 of 42 asked for as VT_I4 is stored as the LONG
  // 42. A value that cannot be converted throws.
  HRESULT hr = VariantChangeType(&converted, &result, 0, vtRet);
  if (FAILED(hr)) throw new COleException(hr);
  switch (vtRet) {
    case VT_I2: *static_cast<SHORT*>(pvRet) = converted.iVal; break;
    case VT_I4: *static_cast<LONG*>(pvRet) = converted.lVal; break;
    case VT_R4: *static_cast<float*>(pvRet) = converted.fltVal; break;
    case VT_R8: *static_cast<double*>(pvRet) = converted.dblVal; break;
    case VT_DATE: *static_cast<DATE*>(pvRet) = converted.date; break;
    case VT_BOOL: *static_cast<BOOL*>(pvRet) = converted.boolVal != VARIANT_FALSE; break;
    case VT_BSTR: *static_cast<CString*>(pvRet) = yrel::com::BstrToUtf8(converted.bstrVal); break;
    // The converted reference moves to the caller, and VT_EMPTY keeps the VariantClear below from
    // releasing it.
    case VT_DISPATCH: *static_cast<LPDISPATCH*>(pvRet) = converted.pdispVal, converted.vt = VT_EMPTY; break;
    case VT_UNKNOWN: *static_cast<LPUNKNOWN*>(pvRet) = converted.punkVal, converted.vt = VT_EMPTY; break;
    default: VariantClear(&converted); throw new COleException(DISP_E_TYPEMISMATCH);
  }
  VariantClear(&converted);
}

}  // namespace

void AfxDispatchInvoke(LPDISPATCH dispatch, DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet, const BYTE* info,
                       va_list* args) {
  // An empty driver ends here with an exception, not with a call through null.
  if (!dispatch) throw new COleException(E_POINTER);
  std::vector<VARIANT> arguments;
  std::vector<bool> owned;
  auto clearOwned = [&] {
    for (size_t i = 0; i < arguments.size(); ++i)
      if (owned[i]) VariantClear(&arguments[i]);  // the rest belong to the caller
  };
  try {
    // A null or empty type string reads no arguments, which is why `args` may then be null.
    for (const BYTE* p = info; p && *p; ++p) {
      bool made = false;
      arguments.push_back(TakeArgument(*p, args, &made));
      owned.push_back(made);
    }
  } catch (...) {
    // A bad type byte or a failed copy can throw halfway through the list; the arguments already
    // made are freed before the exception goes on.
    clearOwned();
    throw;
  }
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO error{};
  // Locale 0, as the framework's driver names it: the server's neutral texts.
  HRESULT hr = yrel::com::DispatchInvoke(dispatch, dispid, flags, arguments.data(), static_cast<UINT>(arguments.size()),
                                         vtRet == VT_EMPTY ? nullptr : &result, &error, nullptr, 0);
  // The arguments are cleared before hr is examined, so the throwing paths below need not do it.
  clearOwned();
  // The member itself raised an error: its texts are copied into the exception, then the BSTRs,
  // which belong to the caller of Invoke, are freed.
  if (hr == DISP_E_EXCEPTION) {
    auto* e = new COleDispatchException;
    e->m_wCode = error.wCode;
    e->m_scError = error.scode;
    e->m_strSource = yrel::com::BstrToUtf8(error.bstrSource);
    e->m_strDescription = yrel::com::BstrToUtf8(error.bstrDescription);
    e->m_strHelpFile = yrel::com::BstrToUtf8(error.bstrHelpFile);
    e->m_dwHelpContext = error.dwHelpContext;
    SysFreeString(error.bstrSource);
    SysFreeString(error.bstrDescription);
    SysFreeString(error.bstrHelpFile);
    VariantClear(&result);
    throw e;
  }
  if (FAILED(hr)) {
    VariantClear(&result);
    throw new COleException(hr);
  }
  try {
    StoreResult(result, vtRet, pvRet);
  } catch (...) {
    VariantClear(&result);
    throw;
  }
  VariantClear(&result);
}

void COleDispatchDriver::InvokeHelper(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet, const BYTE* paramInfo, ...) {
  va_list args;
  va_start(args, paramInfo);
  // va_end must run in the function that ran va_start, so an exception is caught, the list ended
  // and the exception thrown on.
  try {
    AfxDispatchInvoke(m_lpDispatch, dispid, flags, vtRet, pvRet, paramInfo, &args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void COleDispatchDriver::GetProperty(DISPID dispid, VARTYPE vtProp, void* pvProp) const {
  const_cast<COleDispatchDriver*>(this)->InvokeHelper(dispid, DISPATCH_PROPERTYGET, vtProp, pvProp, nullptr);
}

void COleDispatchDriver::SetProperty(DISPID dispid, VARTYPE vtProp, ...) {
  // Forms a type string of one argument with its ending zero.
  BYTE info[2] = {static_cast<BYTE>(vtProp), 0};
  va_list args;
  va_start(args, vtProp);
  try {
    // An object property is set by reference, any other type by value.
    AfxDispatchInvoke(m_lpDispatch, dispid, vtProp == VT_DISPATCH ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT, VT_EMPTY,
           nullptr, info, &args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}
