#pragma once
// Rich error information: a failing member describes the failure in an error
// object (CreateErrorInfo, then SetErrorInfo on the calling thread); the caller
// takes it with GetErrorInfo after the failed call, if the object says through
// ISupportErrorInfo that the interface reports so. One error object per
// thread; GetErrorInfo hands it over and clears it.
#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

struct IErrorInfo : IUnknown {
  STDMETHOD(GetGUID)(GUID* guid) PURE;
  STDMETHOD(GetSource)(BSTR* source) PURE;
  STDMETHOD(GetDescription)(BSTR* description) PURE;
  STDMETHOD(GetHelpFile)(BSTR* helpFile) PURE;
  STDMETHOD(GetHelpContext)(DWORD* helpContext) PURE;

 protected:
  ~IErrorInfo() = default;
};
YREL_DECLARE_IID(IErrorInfo, 0x1CF2B120, 0x547D, 0x101B, 0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19);

struct ICreateErrorInfo : IUnknown {
  STDMETHOD(SetGUID)(REFGUID guid) PURE;
  STDMETHOD(SetSource)(LPOLESTR source) PURE;
  STDMETHOD(SetDescription)(LPOLESTR description) PURE;
  STDMETHOD(SetHelpFile)(LPOLESTR helpFile) PURE;
  STDMETHOD(SetHelpContext)(DWORD helpContext) PURE;

 protected:
  ~ICreateErrorInfo() = default;
};
YREL_DECLARE_IID(ICreateErrorInfo, 0x22F03340, 0x547D, 0x101B, 0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19);

struct ISupportErrorInfo : IUnknown {
  // S_OK when failures of this interface leave error info; S_FALSE otherwise.
  STDMETHOD(InterfaceSupportsErrorInfo)(REFIID riid) PURE;

 protected:
  ~ISupportErrorInfo() = default;
};
YREL_DECLARE_IID(ISupportErrorInfo, 0xDF0B3D60, 0x548F, 0x101B, 0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19);

HRESULT CreateErrorInfo(ICreateErrorInfo** errorInfo);
// Replaces the thread's error object (null clears it).
HRESULT SetErrorInfo(DWORD reserved, IErrorInfo* errorInfo);
// S_FALSE and null when the thread has none.
HRESULT GetErrorInfo(DWORD reserved, IErrorInfo** errorInfo);

namespace yrel::com {
// Builds and sets the thread's error object in one step; returns hr.
HRESULT ReportError(HRESULT hr, REFGUID iid, const char16_t* source, const char16_t* description);
}  // namespace yrel::com
