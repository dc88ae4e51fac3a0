#pragma once
// A hardware server double: the document (IKetra), its hardware objects
// (IHardware), the system information (ISystemInfo), an FCS controller
// (IFcsController) and one device of each detection kind (detector,
// amplifier, integrator, DAC, scanner; each stands for its collection), as
// a client such as a recording meets them. Every call
// of the four objects lands in one call log, named as the member is
// ("pHardwareObjects", "GetImageAxisState", "bIsUlvi" ...); members the
// double does not play answer E_NOTIMPL and are logged too. Owned by the
// test; the objects live as long as the double (references only count).
// One thread at a time.
#include <set>
#include <string>
#include <vector>

#include "interfaces/hardware/IFcsController.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/ISystemInfo.h"

namespace yrel::hardware::testing {

class FakeHardwareServer {
 public:
  FakeHardwareServer();
  ~FakeHardwareServer();
  FakeHardwareServer(const FakeHardwareServer&) = delete;
  FakeHardwareServer& operator=(const FakeHardwareServer&) = delete;

  // The document's IDispatch (no reference added).
  IDispatch* Document();
  IFcsController* FcsController();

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
  // What the FCS controller reads (success -1) or cannot read (0).
  double focusZ = 0, stageX = 0, stageY = 0;
  BOOL focusRead = -1, stageRead = -1;

  struct Objects;

 private:
  Objects* objects_;
};

}  // namespace yrel::hardware::testing
