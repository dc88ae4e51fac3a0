#pragma once
// CoCameras: the automation object of the cameras (IKetraCameras, coclass
// KetraCameras) over its own CKetraCameras, which reads the scan
// controller's hardware information through the data server's document.
// Create (CoKetraObject.h) makes one bound with that document; without the
// hardware information it is not handed out.
#include "automation/hardware/CoKetraObject.h"
#include "automation/hardware/KetraCameras.h"
#include "interfaces/automation/IKetraCameras.h"

class CoCameras : public CoKetraObject<CoCameras, IKetraCameras, CKetraCameras, &CLSID_KetraCameras> {
 public:
  CoCameras() : CoKetraObject("CoCameras") {}
  YREL_DISP_OVERRIDES(IKETRACAMERAS_MEMBERS)
};
