#pragma once
// The last failure recorded for the calling thread, as the diagram and
// table window classes hand it out, and as the library reads it from a
// client object whose call failed. Every member works on the caller's
// thread's record only.
#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"

struct IErrorSource : IDispatch {
  // The recorded code (0: none); the record stays.
  STDMETHOD(get_ErrorCode)(LONG* Code) PURE;
  // Takes the record and hands out a copy of its text.
  STDMETHOD(get_ErrorText)(BSTR* Text) PURE;
  // The recorded code as the result; the record stays.
  STDMETHOD_(LONG, GetErrorCode)() PURE;
  // Takes the record: its code and text (either pointer may be null).
  STDMETHOD(FetchError)(LONG* Code, BSTR* Text) PURE;

 protected:
  ~IErrorSource() = default;
};
YREL_DECLARE_IID(IErrorSource, 0x417F466C, 0xE10C, 0x4FE2, 0x97, 0x7A, 0x5F, 0x7E, 0x6D, 0xDA, 0x70, 0xC3);
