/*
 * Declares the COM object through which clients drive a focus device, with one method for each
 * operation of IHighResFoc. MakeBoundDispatch creates it for a CHighResFocOle, which drops it
 * again in its destructor. Clients may hold references of their own, so it can outlive the focus
 * object.
 */
#pragma once
// The IHighResFoc automation object of one high-resolution focus drive or
// of the collection. bRebootAll and bSetZoom answer what really happened.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/IHighResFoc.h"

namespace yrel::hardware {

// A forward declaration is enough here; the .cpp includes the full class because its lambdas call
// into it.
class CHighResFocOle;

class HighResFocDispatch : public DeviceDispatch<IHighResFoc, CHighResFocOle> {
 public:
  // ATL answers a query for IUnknown from the first entry, so IHighResFoc has to stay a plain
  // interface entry at the top.
  BEGIN_COM_MAP(HighResFocDispatch)
  COM_INTERFACE_ENTRY(IHighResFoc)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(get_dCalibrate)(DOUBLE* value) override;
  STDMETHOD(put_dCalibrate)(DOUBLE value) override;
  STDMETHOD(get_dStep)(DOUBLE* value) override;
  STDMETHOD(put_dStep)(DOUBLE value) override;
  STDMETHOD(get_dPosition)(DOUBLE* value) override;
  STDMETHOD(put_dPosition)(DOUBLE value) override;
  // Acts on all drives in Devices(), whichever object it is called on.
  STDMETHOD(bRebootAll)(SHORT* result) override;
  STDMETHOD(SetPriorityPosition)(LONG index) override;
  // Accepted without any effect on the drive.
  STDMETHOD(SetCloseCondition)() override { return S_OK; }
  STDMETHOD(dZfinStep)(SHORT zoom, DOUBLE* step) override;
  STDMETHOD(dMaxPosition)(DOUBLE* value) override;
  STDMETHOD(dMinPosition)(DOUBLE* value) override;
  STDMETHOD(dMaxCalibrate)(DOUBLE* value) override;
  STDMETHOD(dMinCalibrate)(DOUBLE* value) override;
  STDMETHOD(bIsManuellCalibratable)(SHORT* result) override;
  STDMETHOD(bIsBusy)(SHORT* busy) override;
  STDMETHOD(bZSectStart)(DOUBLE position, DOUBLE step, DOUBLE height, SHORT* result) override;
  STDMETHOD(bZSectStep)(SHORT* result) override;
  STDMETHOD(bZSectFinish)(SHORT* result) override;
  STDMETHOD(bIsZSectEnable)(SHORT* result) override;
  STDMETHOD(Leveling)() override;
  STDMETHOD(dMaxRange)(DOUBLE* value) override;
  STDMETHOD(bCalcStepsizeForSectioning)(DOUBLE step, LONG planes, LONG* dacStep, LONG* zoom, SHORT* result) override;
  STDMETHOD(bSetZoom)(LONG zoom, SHORT* result) override;
  STDMETHOD(lZfinType)(LONG* type) override;
  STDMETHOD(strKind)(BSTR* kind) override;
  STDMETHOD(lObjectivePosition)(LONG* position) override;
};

}  // namespace yrel::hardware
