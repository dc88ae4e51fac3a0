#pragma once
// CoDarvoLaser: the laser object of a recording (IDarvoLaser), over its own CDarvoLaser. Puts record
// "Laser.<property> = <value>" while a macro is recorded.
#include "automation/data/CoDarvoObject.h"
#include "automation/data/DarvoLaser.h"
#include "interfaces/automation/IDarvoLaser.h"

class CoDarvoLaser : public CoDarvoObject<CoDarvoLaser, IDarvoLaser, CDarvoLaser, &CLSID_DarvoLaser> {
 public:
  CoDarvoLaser() : CoDarvoObject("CoDarvoLaser", "Laser") {}
  YREL_DISP_OVERRIDES(IDARVOLASER_MEMBERS)
};
