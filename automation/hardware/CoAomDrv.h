#pragma once
// CoAomDrv: the automation object of the acousto-optic modulator drivers
// (IKetraAomDrv, coclass KetraAomDrv) over its own CKetraAomDrv. Create
// (CoKetraObject.h) makes one bound below the hardware object. A store the
// server accepted has the application bring the current recording's tracks
// and the laser dialog up to date (CKqvServices); a refused one changes
// nothing there. Its interface class name stays empty.
#include "automation/hardware/CoKetraObject.h"
#include "automation/hardware/KetraAomDrv.h"
#include "interfaces/automation/IKetraAomDrv.h"

class CoAomDrv : public CoKetraObject<CoAomDrv, IKetraAomDrv, CKetraAomDrv, &CLSID_KetraAomDrv> {
 public:
  CoAomDrv() : CoKetraObject("") {}
  YREL_DISP_OVERRIDES(IKETRAAOMDRV_MEMBERS)
};
