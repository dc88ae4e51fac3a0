#pragma once
// CoDarvoMruList: the recently used databases object (IDarvoMruList) over
// its own CDarvoMruList, handed out by the root's MruDatabases. It records
// nothing.
#include "automation/data/CoDarvoObject.h"
#include "automation/data/DarvoMruList.h"
#include "interfaces/automation/IDarvoMruList.h"

class CoDarvoMruList : public CoDarvoObject<CoDarvoMruList, IDarvoMruList, CDarvoMruList, &CLSID_DarvoMruList> {
 public:
  CoDarvoMruList() : CoDarvoObject("CoDarvoMruList", "MruList") {}
  YREL_DISP_OVERRIDES(IDARVOMRULIST_MEMBERS)
};
