#pragma once
// CVoxcalc: the vector mathematics class ("Voxcalc.Voxcalc"). It keeps no
// state: every method works on its arguments only, on the caller's thread,
// and holds the recording and overlay interfaces it queries only for the
// call. No error information is set; the HRESULT is the only report.
//
// Owner: its COM references; it holds one module lock while it lives.
#include "interfaces/vectormath/IVoxcalc.h"
#include "platform/atl/IDispatchImpl.h"

class CVoxcalc final : public IDispatchImpl<IVoxcalc> {
 public:
  // The class factory's creator: no aggregation.
  static HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object);

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  YREL_DISP_OVERRIDES(IVOXCALC_MEMBERS)

 private:
  CVoxcalc();
  ~CVoxcalc();

  volatile LONG m_refs = 0;
};
