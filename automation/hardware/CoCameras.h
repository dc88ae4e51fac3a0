#pragma once
// CoCameras: the automation object of the cameras (IKetraCameras, coclass
// KetraCameras) over its own CKetraCameras, which reads the scan
// controller's hardware information through the data server's document.
// Create (CoKetraObject.h) makes one bound with that document; without the
// hardware information it is not handed out. Disconnect keeps the binding.
#include "automation/hardware/CoKetraObject.h"
#include "automation/hardware/KetraCameras.h"
#include "interfaces/automation/IKetraCameras.h"

class CoCameras : public CoKetraObject<CoCameras, IKetraCameras, CKetraCameras, &CLSID_KetraCameras> {
 public:
  CoCameras() : CoKetraObject("CoCameras") {}
  // The hardware information is not the hardware server's: it stays bound
  // until the object goes (the destructor lets it go).
  void Disconnect() override {}
  YREL_DISP_OVERRIDES(IKETRACAMERAS_MEMBERS)
};
