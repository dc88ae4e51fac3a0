#pragma once
// The IDAC automation object of one DAC device or of the DAC collection.
// Owned by its clients and by the object, which detaches it before it goes.
// Calls from any thread; the lock keeps the object alive for each call.
#include <mutex>

#include "interfaces/hardware/IDAC.h"
#include "platform/atl/AtlBase.h"

namespace yrel::hardware {

class CDACOle;

class DacDispatch : public CComObjectRootEx<CComMultiThreadModel>, public IDispatchImpl<IDAC> {
 public:
  BEGIN_COM_MAP(DacDispatch)
  COM_INTERFACE_ENTRY(IDAC)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  void Attach(CDACOle* object);
  void Detach();

  STDMETHOD(get_lValue)(LONG* value) override;
  STDMETHOD(put_lValue)(LONG value) override;
  STDMETHOD(get_Voltage)(double* voltage) override;
  STDMETHOD(put_Voltage)(double voltage) override;
  STDMETHOD(get_dUpperLimit)(double* limit) override;
  STDMETHOD(put_dUpperLimit)(double limit) override;
  STDMETHOD(get_dLowerLimit)(double* limit) override;
  STDMETHOD(put_dLowerLimit)(double limit) override;
  STDMETHOD(lCount)(LONG* count) override;
  STDMETHOD(bExists)(BSTR name, SHORT* exists) override;
  STDMETHOD(pItem)(VARIANT nameOrPosition, IDispatch** item) override;
  STDMETHOD(bRebootAll)(SHORT* result) override;
  STDMETHOD(lGetLastErrorCode)(LONG* code) override;
  STDMETHOD(HideErrorMessages)(SHORT hide) override;
  STDMETHOD(strName)(BSTR* name) override;
  STDMETHOD(strStatus)(BSTR* status) override;
  STDMETHOD(lStatus)(LONG* status) override;
  STDMETHOD(strSummary)(BSTR* summary) override;
  STDMETHOD(bReboot)(SHORT* result) override;
  STDMETHOD(lMinValue)(LONG* value) override;
  STDMETHOD(lMaxValue)(LONG* value) override;
  STDMETHOD(dMinVoltage)(double* voltage) override;
  STDMETHOD(dMaxVoltage)(double* voltage) override;
  STDMETHOD(bIsADC)(SHORT* isAdc) override;
  STDMETHOD(strKind)(BSTR* kind) override;
  STDMETHOD(bWriteCurrentVoltageToDB)(SHORT* result) override;

 private:
  // Sets *out to what `read` gives of the bound object, under the lock;
  // E_POINTER without an out, E_FAIL when none is bound.
  template <typename Out, typename Read>
  HRESULT Answer(Out* out, Read read) {
    if (!out) return E_POINTER;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!object_) return E_FAIL;
    *out = read(*object_);
    return S_OK;
  }
  template <typename Act>
  HRESULT Do(Act act) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!object_) return E_FAIL;
    act(*object_);
    return S_OK;
  }

  std::recursive_mutex lock_;
  CDACOle* object_ = nullptr;
};

}  // namespace yrel::hardware
