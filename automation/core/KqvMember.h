#pragma once
// The frame every automation member of the host runs in, and the member
// conventions:
//   - the library's module state is current while the member runs;
//   - a null out-pointer answers kNullOutPointer before anything is done
//     (object out-pointers of some members answer E_INVALIDARG instead);
//   - out-values are cleared first and set from the result; yes/no results
//     are VARIANT_TRUE (-1) for any non-zero answer, else VARIANT_FALSE;
//   - a text result becomes a new BSTR owned by the caller, and
//     kStringNotAllocated when it cannot be made;
//   - every other outcome answers S_OK.
// No C++ exception leaves a member: a server call that raised (the proxies'
// COleDispatchException or COleException, or any other exception) answers
// DISP_E_EXCEPTION with an error object naming the failure, and the object
// stays usable.
//
//   STDMETHODIMP CoThing::Name(BSTR* name) {
//     return KqvMember(IID_IThing, [&] { return KqvPutString(name, wrapper_.GetName()); }, name);
//   }
#include <utility>

#include "automation/core/KqvModuleState.h"
#include "platform/afx/String.h"
#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"

constexpr HRESULT kNullOutPointer = static_cast<HRESULT>(0x80040520);
constexpr HRESULT kStringNotAllocated = static_cast<HRESULT>(0x80040503);
constexpr HRESULT kNoRecording = static_cast<HRESULT>(0x80040500);

namespace kqv {
// Sets the thread's error object for a failure of a member of `iid` that
// the exception in flight describes, and answers DISP_E_EXCEPTION. Call
// only inside a catch block.
HRESULT ReportCurrentException(REFIID iid) noexcept;
}  // namespace kqv

// Runs body (answering an HRESULT) in the member frame; the out-pointers
// listed after it are checked first.
template <class Body, class... Out>
HRESULT KqvMember(REFIID iid, Body&& body, Out*... outs) noexcept {
  if (((outs == nullptr) || ...)) return kNullOutPointer;
  CKqvModuleScope scope;
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    return kqv::ReportCurrentException(iid);
  }
}

// The out-value conventions.
inline HRESULT KqvPutBool(VARIANT_BOOL* out, BOOL value) {
  *out = value ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
// A null text gives a null BSTR (S_OK).
HRESULT KqvPutString(BSTR* out, const char* text);
inline HRESULT KqvPutString(BSTR* out, const CString& text) { return KqvPutString(out, static_cast<LPCSTR>(text)); }
// A BSTR argument as ANSI text; a null BSTR is an empty text.
CString KqvText(BSTR text);
