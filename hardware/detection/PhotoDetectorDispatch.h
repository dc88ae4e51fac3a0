/*
 * Declares the COM methods through which automation clients reach a CPhotoDetectorOle.
 * DeviceDispatch takes the interface and the target class as template arguments, and this class
 * adds no fields, so detector state stays in the device. The four transmission methods with filter
 * arguments take the names in one fixed order, ef, nt1, nt2, nt3, ht, and the two that return a
 * vector share the private helper.
 */
#pragma once
// The IPhotoDetector automation object of one detector or of the detector
// collection.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/IPhotoDetector.h"

namespace yrel::hardware {

// The name alone is enough here; the .cpp includes the full class.
class CPhotoDetectorOle;

class PhotoDetectorDispatch : public DeviceDispatch<IPhotoDetector, CPhotoDetectorOle> {
 public:
  // QueryInterface finds the interfaces listed here, IDispatch among them for late-bound clients.
  BEGIN_COM_MAP(PhotoDetectorDispatch)
  COM_INTERFACE_ENTRY(IPhotoDetector)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(get_dVoltage)(double* voltage) override;
  STDMETHOD(put_dVoltage)(double voltage) override;
  STDMETHOD(get_dGain)(double* gain) override;
  STDMETHOD(put_dGain)(double gain) override;
  STDMETHOD(get_bOn)(SHORT* on) override;
  STDMETHOD(put_bOn)(SHORT on) override;
  STDMETHOD(dMinVoltage)(double* voltage) override;
  STDMETHOD(dMaxVoltage)(double* voltage) override;
  STDMETHOD(dMinGain)(double* gain) override;
  STDMETHOD(dMaxGain)(double* gain) override;
  STDMETHOD(bIsBusy)(SHORT* busy) override;
  STDMETHOD(dUpdateGain)(double* gain) override;
  STDMETHOD(lInputChannelNo)(LONG* channel) override;
  // Answers a code from 1 to 6, where 1 stands for a detector that matches none of the special
  // types.
  STDMETHOD(lDetectorType)(LONG* type) override;
  // The returned pointer carries a reference for the caller to release, and can be null.
  STDMETHOD(pNextElectricalDevice)(IDispatch** device) override;
  STDMETHOD(dTransmissionFromWavelength)(LONG wavelength, double* transmission) override;
  STDMETHOD(dCalcTransmissionFromWavelength)(LONG wavelength, BSTR ef, BSTR nt1, BSTR nt2, BSTR nt3, BSTR ht,
                                             double* transmission) override;
  // On success the variant holds a one-dimensional array of doubles (VT_ARRAY | VT_R8) with lower
  // bound 0.
  STDMETHOD(CalcTransmissionVector)(LONG minWavelength, LONG maxWavelength, BSTR ef, BSTR nt1, BSTR nt2, BSTR nt3,
                                    BSTR ht, VARIANT* vector) override;
  STDMETHOD(dTranslateVolatageToGain)(double volts, double* gain) override;
  STDMETHOD(dTranslateGainToVolatage)(double gain, double* volts) override;
  STDMETHOD(strKind)(BSTR* kind) override;
  STDMETHOD(lOutputChannels)(LONG* channels) override;
  STDMETHOD(dSpectralBandwidth)(double* bandwidth) override;
  // low and high are combined by CPmt::PackRange before they reach the device.
  STDMETHOD(dCalcTransmissionFromWavelengthBrix)(LONG wavelength, LONG low, LONG high, BSTR ef, BSTR nt1, BSTR nt2,
                                                 BSTR nt3, BSTR ht, double* transmission) override;
  STDMETHOD(CalcTransmissionVectorBrix)(LONG minWavelength, LONG maxWavelength, LONG low, LONG high, BSTR ef,
                                        BSTR nt1, BSTR nt2, BSTR nt3, BSTR ht, VARIANT* vector) override;

 private:
  // Takes the range already packed, or 0 from the plain variant.
  HRESULT Vector(LONG minWavelength, LONG maxWavelength, long range, BSTR ef, BSTR nt1, BSTR nt2, BSTR nt3, BSTR ht,
                 VARIANT* vector);
};

}  // namespace yrel::hardware
