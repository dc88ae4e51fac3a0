#pragma once
// CFilterSetElement: a filter set listed by position (read once, at the
// first information request), the filter in the light path and the move to
// a filter by name (read anew each time), and its device's property events
// as one element event. CReflectorTurretElement and CTubeLensElement give
// the device, the event, the setting the mode lock guards and whether
// filters get a colour from their wavelengths.
//
// Owner: the element set. Apartment thread of the stand controller.
#include <vector>

#include "interfaces/stand/Stativo.h"
#include "stand/elements/MicroElement.h"
#include "stand/elements/PositionEntry.h"

namespace stativo {

class CFilterSetElement : public CMicroElement {
 public:
  struct Traits {
    const char* deviceName;
    MicroElementEvent event;
    MicroSetting setting;
    bool colored;
  };
  // The colour of a filter without a band-pass or long-pass kind.
  static constexpr LONG kDefaultColor = 0xC0C0C0;

  CFilterSetElement(CMicroElementSet* set, IDispatch* document, const Traits& traits)
      : CMicroElement(set, document), traits_(traits) {}

  HRESULT GetKind(LONG* kind);
  HRESULT GetCount(LONG* count);
  // E_INVALIDARG outside 0 to count - 1; index 0 is position 1.
  HRESULT GetName(LONG index, CSafeString* name);
  HRESULT GetColor(LONG index, LONG* color);

  HRESULT GetFilterName(CSafeString* name);
  // E_UNEXPECTED when no filter has the name; E_FAIL when the set refuses
  // the move.
  HRESULT SetFilterName(const char* name);

  void OnHardwarePropertyEvent(LONG eventNr, const char* objectName, LONG propertyNr, const VARIANT& value) override;

 protected:
  HRESULT Initialize() override;

 private:
  HRESULT FilterColor(const CDeviceDispatch& filter, LONG* color) const;

  Traits traits_;
  LONG kind_ = eMicroKindNotAvailable;
  std::vector<PositionEntry> filters_;
};

// Slot 10: the reflector turret "FW1", its filters coloured by wavelength.
class CReflectorTurretElement : public CFilterSetElement {
 public:
  static constexpr const char* kDeviceName = "FW1";
  CReflectorTurretElement(CMicroElementSet* set, IDispatch* document)
      : CFilterSetElement(set, document,
                          {kDeviceName, eMicroEventReflectorTurret, MicroSetting::ReflectorTurret, true}) {}
};

// Slot 13: the tube lens changer "Tubelens".
class CTubeLensElement : public CFilterSetElement {
 public:
  static constexpr const char* kDeviceName = "Tubelens";
  CTubeLensElement(CMicroElementSet* set, IDispatch* document)
      : CFilterSetElement(set, document, {kDeviceName, eMicroEventTubeLens, MicroSetting::TubeLens, false}) {}
};

}  // namespace stativo
