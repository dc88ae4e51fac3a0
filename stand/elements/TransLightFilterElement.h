#pragma once
// CTransLightFilterElement (slot 4): the transmitted-light neutral filters as
// one attenuator. Its table of transmissions comes from the virtual wheel
// "FWVirtual", whose filters already are the combinations, or from "FW4" and
// "FW3" in series (transmissions multiply), sorted ascending without equal
// combined values (the combination found first stays). A put moves to the
// nearest table value that does not pass the request, and gets answer that
// target until the wheels have arrived.
#include "dataserver/foundation/RecordArray.h"
#include "interfaces/stand/Stativo.h"
#include "stand/elements/MicroElement.h"

namespace stativo {

class CTransLightFilterElement : public CMicroElement {
 public:
  using CMicroElement::CMicroElement;

  // One choice of the table; transmissions as fractions 0 to 1.
  struct Entry {
    double first = 1.0;     // of "FW4"
    double second = 1.0;    // of "FW3"
    double combined = 0.0;  // the product, or the virtual wheel's filter
  };

  HRESULT GetKind(LONG* kind);
  HRESULT GetMinimum(double* percent);
  HRESULT GetMaximum(double* percent);
  HRESULT GetCount(LONG* count);
  // A fraction, not percent; E_INVALIDARG outside 0 to count - 1.
  HRESULT GetTransmission(LONG index, double* fraction);

  HRESULT GetFilterPercent(double* percent);
  HRESULT SetFilterPercent(double percent);

  void OnHardwarePropertyEvent(LONG eventNr, const char* objectName, LONG propertyNr, const VARIANT& value) override;

 protected:
  HRESULT Initialize() override;

 private:
  int Insert(const Entry& entry);
  HRESULT AddWheel(const CDeviceDispatch& wheel, const CDeviceDispatch* inner, bool first);
  HRESULT ReadPercent(double* percent, bool* busy);

  LONG kind_ = eMicroKindNotAvailable;
  CRecordArray<Entry> table_;
  double target_ = -1.0;       // percent, -1.0 when none is pending
  double lastPercent_ = 100.0;  // the last value answered
};

}  // namespace stativo
