#pragma once
// CMicroscopeSettings: the settings object, the first listener of the root's
// hub and the elements' settings link. Its mode records and the mode lock
// come with the object's own work; until then no setting is locked.
#include "interfaces/stand/Stativo.h"
#include "stand/controller/StandChild.h"
#include "stand/elements/MicroSettingsLink.h"

namespace stativo {

class CMicroscopeSettings : public CStandChild<IMicroscopeSettings>, public CMicroSettingsLink {
 public:
  // Binds the object to the initialised element set.
  HRESULT BindElementSet(CMicroElementSet* set) {
    SetElementSet(set);
    return S_OK;
  }
  bool IsSettingLocked(MicroSetting) const override { return false; }
};

}  // namespace stativo
