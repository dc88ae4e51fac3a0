#pragma once
// CHalogenLampElement (slot 2): the halogen lamp "HAL" (transmitted light),
// else "HAL Refl" (reflected light): its kind, position and intensity range,
// whether its remote control exists (not on the three stand models without
// one), and its on, 3200 K and remote switches and intensity in percent.
// Switches are cached (-1 unknown); an intensity put leaves the cache until
// the hardware server reports the new intensity. Puts are limited to the
// intensity range.
#include "interfaces/stand/Stativo.h"
#include "stand/elements/LampIntensity.h"
#include "stand/elements/MicroElement.h"

namespace stativo {

class CHalogenLampElement : public CMicroElement {
 public:
  using CMicroElement::CMicroElement;

  HRESULT GetKind(LONG* kind);
  HRESULT GetPosition(LONG* position);
  HRESULT GetMinimum(double* minimum);
  HRESULT GetMaximum(double* maximum);
  HRESULT GetRemoteExists(LONG* exists);

  HRESULT GetLampOn(LONG* on);
  HRESULT SetLampOn(LONG on);
  HRESULT GetLamp3200K(LONG* on);
  HRESULT SetLamp3200K(LONG on);
  HRESULT GetLampRemote(LONG* on);
  HRESULT SetLampRemote(LONG on);
  HRESULT GetIntensityPercent(double* percent);
  HRESULT SetIntensityPercent(double percent);

  void OnHardwarePropertyEvent(LONG eventNr, const char* objectName, LONG propertyNr, const VARIANT& value) override;

 protected:
  HRESULT Initialize() override;

 private:
  HRESULT FindLamp(CDeviceDispatch* lamp) const;
  HRESULT GetSwitch(const char* member, LONG* cache, LONG* on);
  HRESULT SetSwitch(MicroSetting setting, const char* member, LONG* cache, LONG on);

  LONG position_ = eLampTransmission;
  LONG kind_ = eMicroKindNotAvailable;
  LONG remoteExists_ = 0;
  LampIntensity intensity_;
  LONG on_ = -1;
  LONG remote_ = -1;
  LONG k3200_ = -1;
};

}  // namespace stativo
