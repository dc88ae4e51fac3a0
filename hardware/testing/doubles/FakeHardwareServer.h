#pragma once
// A hardware server double: the document (IKetra), its hardware objects
// (IHardware), the system information (ISystemInfo) and an FCS controller
// (IFcsController), as a client such as a recording meets them. Every call
// of the four objects lands in one call log, named as the member is
// ("pHardwareObjects", "GetImageAxisState", "bIsUlvi" ...); members the
// double does not play answer E_NOTIMPL and are logged too. Owned by the
// test; the objects live as long as the double (references only count).
// The hardware objects are a connection point container for _IHardwareEvent;
// the stand devices (Stand()) play the lamp, servo, shutter, filter set and
// camera collections and the system state. One thread at a time.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "interfaces/hardware/IFcsController.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/ISystemInfo.h"

namespace yrel::hardware::testing {

class FakeStandDevices;

class FakeHardwareServer {
 public:
  FakeHardwareServer();
  ~FakeHardwareServer();
  FakeHardwareServer(const FakeHardwareServer&) = delete;
  FakeHardwareServer& operator=(const FakeHardwareServer&) = delete;

  // The document's IDispatch (no reference added).
  IDispatch* Document();
  IFcsController* FcsController();
  FakeStandDevices& Stand();

  // Events of the hardware objects to their advised _IHardwareEvent sinks.
  HRESULT FireEvent(LONG eventNr, const VARIANT& value);
  // name may be null (a null BSTR).
  HRESULT FirePropertyEvent(LONG eventNr, const char* name, LONG propertyNr, const VARIANT& value);
  // The sinks advised on the hardware objects now.
  size_t AdvisedSinks() const;

  // Calls in order, over all four objects.
  std::vector<std::string> calls;
  int CountCalls(const std::string& name) const;
  // Members (by name) that answer E_FAIL from now on.
  std::set<std::string> failing;

  // Whether the document has hardware objects, and whether they answer IHardware.
  bool hasHardwareObjects = true;
  bool answersIHardware = true;
  // The image axes and the stand.
  BOOL exchangeXY = FALSE, mirrorX = FALSE, mirrorY = FALSE;
  bool hasSystemInfo = true;
  SHORT ulvi = 0;
  // The boot: the document's boot mode (0 deleted, 1 booted, 2 dummy, 3
  // another state), which a successful boot call sets to its mode, and what
  // boot calls other than deleting (mode 0) answer. Boot calls are logged
  // with their arguments: "bBootAll(2)", "bBootAllNew(2)",
  // "bBootAllWithDatabase(2,C:\db.mdb)".
  LONG bootMode = 0;
  bool bootSucceeds = true;
  // The system information's instrument kinds (-1 yes, 0 no).
  SHORT isFcs = 0, isKqv = -1;
  // Fires _IHardwareEvent ThrowEvent (1) or ThrowPropertyEvent (2) to the
  // advised sinks on the calling thread.
  HRESULT FireEvent(LONG event, LONG parameter);
  HRESULT FirePropertyEvent(LONG event, const char16_t* object, LONG property);

  // What the FCS controller reads (success -1) or cannot read (0).
  double focusZ = 0, stageX = 0, stageY = 0;
  BOOL focusRead = -1, stageRead = -1;

  struct Objects;

 private:
  Objects* objects_;
  std::unique_ptr<FakeStandDevices> stand_;
};

}  // namespace yrel::hardware::testing
