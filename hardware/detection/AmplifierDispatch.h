#pragma once
// The IAmplifier automation object of one amplifier or of the collection.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/IAmplifier.h"

namespace yrel::hardware {

class CAmplifierOle;

class AmplifierDispatch : public DeviceDispatch<IAmplifier, CAmplifierOle> {
 public:
  BEGIN_COM_MAP(AmplifierDispatch)
  COM_INTERFACE_ENTRY(IAmplifier)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(get_dGain)(double* gain) override;
  STDMETHOD(put_dGain)(double gain) override;
  STDMETHOD(get_dOffset)(double* offset) override;
  STDMETHOD(put_dOffset)(double offset) override;
  STDMETHOD(get_dGainCorrection)(double* correction) override;
  STDMETHOD(put_dGainCorrection)(double correction) override;
  STDMETHOD(dMinGain)(double* gain) override;
  STDMETHOD(dMaxGain)(double* gain) override;
  STDMETHOD(dMinOffset)(double* offset) override;
  STDMETHOD(dMaxOffset)(double* offset) override;
  STDMETHOD(dUpdateGain)(double* gain) override;
  STDMETHOD(dUpdateOffset)(double* offset) override;
  STDMETHOD(PutdGain)(LONG track, double value) override;
  STDMETHOD(PutdOffset)(LONG track, double value) override;
  STDMETHOD(get_bGainCorr)(SHORT* on) override;
  STDMETHOD(put_bGainCorr)(SHORT on) override;
  STDMETHOD(WriteGainWithIncr)(LONG track, double value, double increment, SHORT* result) override;
  STDMETHOD(WriteOffsetWithIncr)(LONG track, double value, double increment, SHORT* result) override;
  STDMETHOD(get_dGainCorrectionT)(LONG track, double* correction) override;
  STDMETHOD(put_dGainCorrectionT)(LONG track, double correction) override;
  STDMETHOD(get_dOffsetCorrectionT)(LONG track, double* correction) override;
  STDMETHOD(put_dOffsetCorrectionT)(LONG track, double correction) override;
  STDMETHOD(get_dOffsetCorrection)(double* correction) override;
  STDMETHOD(put_dOffsetCorrection)(double correction) override;
  STDMETHOD(WriteOffsetcorrectionToDB)(SHORT* result) override;
};

}  // namespace yrel::hardware
