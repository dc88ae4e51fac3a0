#pragma once
// The IScanner automation object of one scanner or of the collection.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/IScanner.h"

namespace yrel::hardware {

class CScannerOle;

class ScannerDispatch : public DeviceDispatch<IScanner, CScannerOle> {
 public:
  BEGIN_COM_MAP(ScannerDispatch)
  COM_INTERFACE_ENTRY(IScanner)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(get_dScannerFrequency)(double* frequency) override;
  STDMETHOD(put_dScannerFrequency)(double frequency) override;
  STDMETHOD(bMoveScanner)(LONG value, SHORT* result) override;
  STDMETHOD(dScannerPosition)(double* position) override;
  STDMETHOD(bMoveToPosition)(double position, SHORT* result) override;
  STDMETHOD(ReadSpecialCalibrationFreqIndexMax)(LONG* count) override;
  STDMETHOD(ReadSpecialCalibrationFreq)(LONG speed, LONG* pixelClock, LONG* count, VARIANT* frequency,
                                        VARIANT* amplitude, VARIANT* phase, SHORT* result) override;
  STDMETHOD(WriteSpecialCalibrationFreq)(LONG speed, LONG pixelClock, LONG count, VARIANT frequency, VARIANT amplitude,
                                         VARIANT phase, SHORT* result) override;
  STDMETHOD(WriteSpecialCalibrationFreq2DSP)(LONG speed, LONG pixelClock, LONG count, VARIANT frequency,
                                             VARIANT amplitude, VARIANT phase, SHORT* result) override;
  STDMETHOD(ReadCalibrationTable)(LONG* count, VARIANT* frequency, VARIANT* amplitude, VARIANT* phase,
                                  SHORT* result) override;
  STDMETHOD(InitAll)() override;
  STDMETHOD(dMaxZoom)(LONG speed, double* zoom) override;
  STDMETHOD(dReadMaxAngle)(double* angle) override;
  STDMETHOD(dReadMaxFrequency)(double zoom, double* frequency) override;
  STDMETHOD(lReadMaxSpeed)(LONG* speed) override;
  STDMETHOD(lGetSpeedFromFrequency)(double frequency, LONG* speed) override;
  STDMETHOD(dGetScannerFrequencyFromSpeed)(LONG speed, double* frequency) override;
  STDMETHOD(GetCalibrationParameters)(double* k2, double* k3, double* k4, double* k5, double* phi2, double* phi3,
                                      double* phi4, double* phi5) override;
  STDMETHOD(WriteCalibrationTable)(LONG count, VARIANT frequency, VARIANT amplitude, VARIANT phase,
                                   SHORT* result) override;
  STDMETHOD(ReadOptCalibrationTable)(LONG* count, VARIANT* frequency, VARIANT* amplitude, VARIANT* phase,
                                     SHORT* result) override;
  STDMETHOD(WriteOptCalibrationTable)(LONG count, VARIANT frequency, VARIANT amplitude, VARIANT phase,
                                      SHORT* result) override;

 private:
  HRESULT ReadTable(bool optimised, LONG* count, VARIANT* frequency, VARIANT* amplitude, VARIANT* phase, SHORT* result);
};

}  // namespace yrel::hardware
