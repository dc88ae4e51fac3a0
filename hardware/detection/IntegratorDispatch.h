/*
 * Declares the COM methods through which automation clients reach a CIntegratorOle. The interface
 * and the target class go to DeviceDispatch as template arguments, and this class adds no fields
 * of its own. CIntegratorOle makes the object in its constructor and drops it in its destructor.
 */
#pragma once
// The IIntegrator automation object of one integrator or of the collection.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/IIntegrator.h"

namespace yrel::hardware {

// A forward declaration is enough, because the methods that use the class are defined in the .cpp.
class CIntegratorOle;

class IntegratorDispatch : public DeviceDispatch<IIntegrator, CIntegratorOle> {
 public:
  // QueryInterface finds the interfaces listed here; without the IDispatch entry a late-bound
  // client could not get hold of the object.
  BEGIN_COM_MAP(IntegratorDispatch)
  COM_INTERFACE_ENTRY(IIntegrator)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(get_lModeBits)(LONG* bits) override;
  STDMETHOD(put_lModeBits)(LONG bits) override;
  STDMETHOD(get_dIntegrationTime)(double* seconds) override;
  STDMETHOD(put_dIntegrationTime)(double seconds) override;
  STDMETHOD(get_dCountingTrigger)(double* trigger) override;
  STDMETHOD(put_dCountingTrigger)(double trigger) override;
  // The argument order matches ReadCalibrationData, so values read there can be passed back
  // unchanged.
  STDMETHOD(bStoreCallibrationData)(double k0, double b0, double k1, double b1, double k2, double b2, double k3,
                                    double b3, double s0, SHORT* result) override;
  STDMETHOD(dGainCorrection)(double* correction) override;
  STDMETHOD(lInputChannelNo)(LONG* channel) override;
  STDMETHOD(dCalcObservationPerc)(double pixelTime, double* percent) override;
  STDMETHOD(dCalcGainCorrection)(double pixelTime, double percent, double* correction) override;
  STDMETHOD(strKind)(BSTR* kind) override;
  STDMETHOD(ReadCalibrationData)(double* k0, double* b0, double* k1, double* b1, double* k2, double* b2, double* k3,
                                 double* b3, double* s0) override;
  STDMETHOD(dMaxPixelTime)(double* seconds) override;
  STDMETHOD(dMinPixelTime)(double* seconds) override;
  STDMETHOD(get_lCalibrationMode)(LONG* mode) override;
  STDMETHOD(put_lCalibrationMode)(LONG mode) override;
  STDMETHOD(lTimeSwitchLevels)(LONG* count) override;
  STDMETHOD(dTimeSwitchLevel)(LONG index, double* microseconds) override;
};

}  // namespace yrel::hardware
