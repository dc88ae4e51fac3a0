#pragma once
// CServoDiaphragmElement: the shared design of the diaphragms driven by a
// servo (field stop, condenser aperture, reflected-light aperture). The
// range is read at initialisation; a put writes the servo position, limited
// to the range, and remembers it as the pending target; a get answers the
// target while the servo moves or has stopped 5 % of the range or more away
// from it. Gets and puts initialise first, so the range is real. The field
// stop works in percent of the servo's travel (0 to 100), the apertures in
// the servo's own units (its travel as the range).
#include "interfaces/stand/Stativo.h"
#include "stand/elements/MicroElement.h"

namespace stativo {

class CServoDiaphragmElement : public CMicroElement {
 public:
  struct Design {
    const char* device;
    MicroSetting setting;
    MicroElementEvent event;
    bool percentOfTravel;
  };

  HRESULT GetKind(LONG* kind);
  HRESULT GetMinimum(double* minimum);
  HRESULT GetMaximum(double* maximum);

  HRESULT GetServoValue(double* value);
  HRESULT SetServoValue(double value);

  void OnHardwarePropertyEvent(LONG eventNr, const char* objectName, LONG propertyNr, const VARIANT& value) override;

  // Raised when the value cannot be read during a hardware event.
  static constexpr double kNotRead = -1.0;

 protected:
  CServoDiaphragmElement(CMicroElementSet* set, IDispatch* document, const Design& design)
      : CMicroElement(set, document), design_(design) {}
  HRESULT Initialize() override;

 private:
  HRESULT ReadTravel(const CDeviceDispatch& servo, double* low, double* high) const;

  Design design_;
  LONG kind_ = eMicroKindNotAvailable;
  double minimum_ = 0.0;
  double maximum_ = 0.0;
  double target_ = -1.0;  // in the element's unit, -1.0 when none is pending
};

}  // namespace stativo
