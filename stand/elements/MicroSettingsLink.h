#pragma once
// What the elements ask of the settings object before every put: whether
// the setting is locked in the current microscope mode. The settings object
// implements it; a locked put answers S_OK and touches nothing.
#include "stand/elements/MicroElementEvent.h"

namespace stativo {

class CMicroSettingsLink {
 public:
  virtual bool IsSettingLocked(MicroSetting setting) const = 0;

 protected:
  ~CMicroSettingsLink() = default;
};

}  // namespace stativo
