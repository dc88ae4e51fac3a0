#pragma once
// ILastErrorSource over the error registry, for the 3D library's objects:
// the calling thread's recorded code (S_OK when none), and its code and text
// (a new BSTR for the caller), which stay recorded.
#include "dataserver/foundation/ErrorRegistry.h"
#include "interfaces/dataserver/LastErrorSource.h"

class IErrorSourceImpl : public ILastErrorSource {
 public:
  STDMETHOD(GetLastErrorCode)() override { return LastErrorSourceGetCode(); }
  STDMETHOD(TakeLastError)(HRESULT* code, BSTR* text) override { return LastErrorSourceGet(code, text); }
};
