/*
 * Declares the automation methods through which clients read a channel's line, switch its
 * wavelength and calibrate it. Results come back through the last pointer argument, with yes or no
 * answers as SHORT.
 */
#pragma once
// The IAttenuatorChannel automation object of one channel or of the
// collection.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/IAttenuatorChannel.h"

namespace yrel::hardware {

// Named only, because AttenuatorChannelOle.h does the same with the dispatch class.
class CAttenuatorChannelOle;

class AttenuatorChannelDispatch : public DeviceDispatch<IAttenuatorChannel, CAttenuatorChannelOle> {
 public:
  // QueryInterface answers from this map; a new interface must be entered here to be reachable.
  BEGIN_COM_MAP(AttenuatorChannelDispatch)
  COM_INTERFACE_ENTRY(IAttenuatorChannel)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(lWavelengthFromChannelIndex)(LONG channel, LONG index, LONG* nanometres) override;
  STDMETHOD(lWavelengthsPerChannel)(LONG channel, LONG* count) override;
  STDMETHOD(strChannelStatus)(LONG channel, BSTR* status) override;
  STDMETHOD(SwitchWavelength)(LONG nanometres, SHORT* result) override;
  STDMETHOD(lChannelNo)(LONG* channel) override;
  STDMETHOD(lWavelength)(LONG* nanometres) override;
  STDMETHOD(bStoreAOMData)(SHORT* result) override;
  STDMETHOD(ClearCalibrationData)() override;
  STDMETHOD(bAddMeasuredData)(DOUBLE x, DOUBLE y, SHORT* result) override;
  STDMETHOD(lCalibrate)(DOUBLE accuracy, LONG* result) override;
  STDMETHOD(bIsCalibrated)(SHORT* calibrated) override;
};

}  // namespace yrel::hardware
