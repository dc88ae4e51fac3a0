#pragma once
// CCondensorFilterElement (slot 8): the condenser filter wheel "FW2": its
// kind and the names of its filters in position order (read once, at the
// first information request), the current filter's name and the move to a
// filter by name (read from the wheel anew each time).
#include "dataserver/foundation/RecordArray.h"
#include "dataserver/foundation/SafeString.h"
#include "interfaces/stand/Stativo.h"
#include "stand/elements/MicroElement.h"

namespace stativo {

// One entry of an element's name table.
struct NameEntry {
  LONG word = 0;  // unused here
  CSafeString name;
};

class CCondensorFilterElement : public CMicroElement {
 public:
  using CMicroElement::CMicroElement;
  static constexpr const char* kDeviceName = "FW2";

  HRESULT GetKind(LONG* kind);
  HRESULT GetCount(LONG* count);
  // E_INVALIDARG outside 0 to count - 1; index 0 is position 1.
  HRESULT GetName(LONG index, CSafeString* name);

  HRESULT GetFilterName(CSafeString* name);
  // S_OK also when no filter has the name; E_FAIL when the wheel cannot be
  // fetched or refuses the move.
  HRESULT SetFilterName(const char* name);

  void OnHardwarePropertyEvent(LONG eventNr, const char* objectName, LONG propertyNr, const VARIANT& value) override;

 protected:
  HRESULT Initialize() override;

 private:
  LONG kind_ = eMicroKindNotAvailable;
  CRecordArray<NameEntry> names_;
};

}  // namespace stativo
