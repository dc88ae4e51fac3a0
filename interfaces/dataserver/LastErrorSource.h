#pragma once
// Hands the calling thread's recorded error (the error registry's) to a
// client: the 3D rendering library's objects and render devices implement it
// over that registry, and their clients copy a failed call's error into
// their own thread's record through it.
#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

struct ILastErrorSource : IUnknown {
  // The code recorded for the calling thread, as the result.
  STDMETHOD(GetLastErrorCode)() PURE;
  // The calling thread's error: its code and text (a new BSTR the caller
  // frees); either pointer may be null; E_OUTOFMEMORY when the text cannot
  // be made. The 3D library's objects leave the error recorded.
  STDMETHOD(TakeLastError)(HRESULT* code, BSTR* text) PURE;

 protected:
  ~ILastErrorSource() = default;
};
YREL_DECLARE_IID(ILastErrorSource, 0xF70F031C, 0x25A4, 0x445E, 0xAA, 0xD3, 0x16, 0x9E, 0x12, 0xB5, 0x1B, 0x86);
