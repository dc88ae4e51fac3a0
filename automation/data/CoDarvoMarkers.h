#pragma once
// CoDarvoMarkers: the marker object of a recording (IDarvoMarkers), over its own CDarvoMarkers. Puts record
// "Markers.<property> = <value>" while a macro is recorded.
#include "automation/data/CoDarvoObject.h"
#include "automation/data/DarvoMarkers.h"
#include "interfaces/automation/IDarvoMarkers.h"

class CoDarvoMarkers : public CoDarvoObject<CoDarvoMarkers, IDarvoMarkers, CDarvoMarkers, &CLSID_DarvoMarkers> {
 public:
  CoDarvoMarkers() : CoDarvoObject("DarvoMarkers", "Markers") {}  // its class name drops the "Co"
  YREL_DISP_OVERRIDES(IDARVOMARKERS_MEMBERS)
};
