#pragma once
// CMicroscopeSettings: the settings object (IMicroscopeSettings), the first
// listener of the root's hub and the elements' settings link. It holds the
// current microscope mode and the lock and owns the four mode records
// (created when the root binds the element set): a mode switch applies the
// mode's record, a stand change is captured into the current record, and a
// put of a setting frozen in the locked current mode is refused. Named
// settings are saved, restored, listed and deleted in the settings store.
//
// Owner: the controller root (aggregated; its references are the root's).
// Apartment thread of the stand controller; no lock.
#include <memory>

#include "interfaces/stand/Stativo.h"
#include "stand/controller/ModeSettings.h"
#include "stand/controller/StandChild.h"
#include "stand/elements/MicroSettingsLink.h"

namespace stativo {

class CMicroscopeSettings : public CStandChild<IMicroscopeSettings>, public CMicroSettingsLink {
 public:
  YREL_DISP_OVERRIDES(IMICROSCOPESETTINGS_MEMBERS)

  // Binds the object to the initialised element set and creates the records.
  HRESULT BindElementSet(CMicroElementSet* set);
  bool IsSettingLocked(MicroSetting setting) const override;
  void OnElementEvent(MicroElementEvent code, const VARIANT& value) override;

  // The record of mode 1 to 4, or null.
  CModeSettings* Record(LONG mode) const;

 private:
  template <class T, class Convert>
  HRESULT Get(MicroscopeMode mode, MicroSetting setting, T* out, Convert convert);
  CModeSettings* Current() const { return Record(mode_); }

  std::unique_ptr<CModeSettings> records_[4];
  BOOL locked_ = FALSE;
  LONG mode_ = eModeError;
};

}  // namespace stativo
