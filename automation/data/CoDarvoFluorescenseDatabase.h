#pragma once
// CoDarvoFluorescenseDatabase: the fluorescence database object (IDarvoFluorescenseDatabase)
// over its own CDarvoFluorescenseDatabase, handed out by the root's
// OpenFluorescenceDatabase. It records nothing and raises no events.
#include "automation/data/CoDarvoObject.h"
#include "automation/data/DarvoFluorescenseDatabase.h"
#include "interfaces/automation/IDarvoFluorescenseDatabase.h"

class CoDarvoFluorescenseDatabase : public CoDarvoObject<CoDarvoFluorescenseDatabase, IDarvoFluorescenseDatabase, CDarvoFluorescenseDatabase,
                                   &CLSID_DarvoFluorescenseDatabase> {
 public:
  CoDarvoFluorescenseDatabase() : CoDarvoObject("CoDarvoFluorescenseDatabase", "FluorescenseDatabase") {}
  YREL_DISP_OVERRIDES(IDARVOFLUORESCENSEDATABASE_MEMBERS)
};
