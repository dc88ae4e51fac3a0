#pragma once
// CModeSettings: the record of the eighteen stand settings of one microscope
// mode. Per setting a handling flag says whether the value is put on the
// stand when the mode is switched on, remembered when the stand changes,
// restored from named settings and frozen while the mode is locked:
//
//   flag  put at switch  remembered  restored  frozen
//   0     yes, if set    no          no        no
//   1     no             no          no        yes
//   2     yes, if set    yes         yes       no
//   3     yes, if set    no          no        yes
//   4     yes, if set    yes         no        yes
//
// (the field stop is put at a switch only with flag 0 or 2). Unset values:
// integers -1, doubles -1.0, names empty.
//
// Owner: the settings object. Apartment thread of the stand controller.
#include "dataserver/foundation/SafeString.h"
#include "interfaces/stand/Stativo.h"
#include "stand/elements/MicroElementEvent.h"

namespace stativo {

class CMicroElementSet;

class CModeSettings {
 public:
  static constexpr int kSettings = 18;
  enum class Type { Bool, Integer, Double, Text };
  struct Value {
    LONG number = -1;
    double real = -1.0;
    CSafeString text;
  };
  // One setting: its registry value, type and the limits it is read with.
  struct Info {
    const char* name;
    Type type;
    int decimals;
    double def, min, max;
  };
  static const Info& InfoOf(MicroSetting setting);
  // The setting an element event code names; false for other codes.
  static bool SettingOfEvent(LONG code, MicroSetting* setting);
  static const char* ModeName(LONG mode);

  explicit CModeSettings(MicroscopeMode mode);

  MicroscopeMode Mode() const { return mode_; }
  LONG Flag(MicroSetting s) const { return flags_[Index(s)]; }
  const Value& Stored(MicroSetting s) const { return values_[Index(s)]; }
  bool IsSet(MicroSetting s) const;
  const CSafeString& SettingsName() const { return settingsName_; }

  HRESULT BindElementSet(CMicroElementSet* set);
  bool Capture(MicroSetting s);
  // Reads the stand and writes the registry; writeFailed tells a registry failure.
  bool Store(MicroSetting s, bool* writeFailed = nullptr);
  bool Apply(MicroSetting s);
  bool Restore(MicroSetting s);
  bool Read(MicroSetting s, Value* value);
  bool IsFrozen(MicroSetting s) const;

  void CaptureAll();
  // Whether every registry write succeeded (settings whose element fails are skipped).
  bool StoreAll(const char* name);
  void ApplyAll();
  void RestoreAll(const char* name);
  void ClearRestorable();

 private:
  static int Index(MicroSetting s) { return static_cast<int>(s); }
  HRESULT ReadElement(MicroSetting s, Value* value) const;
  HRESULT WriteElement(MicroSetting s, const Value& value) const;

  CSafeString settingsName_;
  MicroscopeMode mode_;
  CMicroElementSet* set_ = nullptr;
  LONG flags_[kSettings] = {};
  Value values_[kSettings];
};

}  // namespace stativo
