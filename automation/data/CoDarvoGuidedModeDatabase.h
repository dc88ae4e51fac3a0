#pragma once
// CoDarvoGuidedModeDatabase: the guided-mode database object
// (IDarvoGuidedModeDatabase) over its own CDarvoGuidedModeDatabase, handed
// out by the root's GuidedModeDatabase and ImageDatabaseForReadAccess. It
// records nothing and raises no events.
#include "automation/data/CoDarvoObject.h"
#include "automation/data/DarvoGuidedModeDatabase.h"
#include "interfaces/automation/IDarvoGuidedModeDatabase.h"

class CoDarvoGuidedModeDatabase : public CoDarvoObject<CoDarvoGuidedModeDatabase, IDarvoGuidedModeDatabase,
                                                       CDarvoGuidedModeDatabase, &CLSID_DarvoGuidedModeDatabase> {
 public:
  CoDarvoGuidedModeDatabase() : CoDarvoObject("CoDarvoGuidedModeDatabase", "GuidedModeDatabase") {}
  YREL_DISP_OVERRIDES(IDARVOGUIDEDMODEDATABASE_MEMBERS)
};
