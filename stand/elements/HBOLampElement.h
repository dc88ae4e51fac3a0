#pragma once
// CHBOLampElement (slot 3): the mercury arc lamp "HBO": its kind, light path
// and intensity range, its active level (cached), intensity in percent
// (cached; emptied by a level change) and burning hours. Intensity puts are
// limited to the range. A level event raises the level and then the
// intensity read afresh.
#include "interfaces/stand/Stativo.h"
#include "stand/elements/LampIntensity.h"
#include "stand/elements/MicroElement.h"

namespace stativo {

class CHBOLampElement : public CMicroElement {
 public:
  using CMicroElement::CMicroElement;
  static constexpr const char* kDeviceName = "HBO";

  HRESULT GetKind(LONG* kind);
  HRESULT GetPosition(LONG* position);
  HRESULT GetMinimum(double* minimum);
  HRESULT GetMaximum(double* maximum);

  HRESULT GetActiveLevel(LONG* level);
  HRESULT SetActiveLevel(LONG level);
  HRESULT GetIntensityPercent(double* percent);
  HRESULT SetIntensityPercent(double percent);
  HRESULT GetLampHours(LONG* hours);

  void OnHardwarePropertyEvent(LONG eventNr, const char* objectName, LONG propertyNr, const VARIANT& value) override;

 protected:
  HRESULT Initialize() override;

 private:
  HRESULT FindLamp(CDeviceDispatch* lamp) const { return Lookup().Device(DeviceCollection::Lamps, kDeviceName, lamp); }

  LONG position_ = eLampReflection;
  LONG kind_ = eMicroKindNotAvailable;
  LampIntensity intensity_;
  LONG level_ = -1;
};

}  // namespace stativo
