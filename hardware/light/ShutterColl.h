#pragma once
// CShutterColl: the shutter kind's base (table "Ketra Shutters"): light
// shutters, the stand's sliders, lamp shutters and the main shutter.
// Positions are logical (1 open or in, 2 closed or out; 0 and 3 as they
// are). Its operations report the missing override and answer 0.
#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

class CShutterColl : public CKqvObject {
 public:
  static constexpr long kFilterwheel = 507, kShutter = 514, kSlider = 515, kLampShutter = 567, kSwitch = 569;

  explicit CShutterColl(std::string className = "CShutterColl");

  virtual bool ReadPosition(long& position);
  virtual bool SelectPosition(long position);
  virtual long ReadKind();
  virtual bool RebootDevice();
  virtual long ReadPositions();
  bool IsBusy() override;
  virtual bool GetFilterName(std::string& name);
  virtual bool SetByFilterName(const std::string& name);
  // The text of the kind code; for another code the text given last.
  std::string KindText();

 private:
  std::string lastKindText_;
};

}  // namespace yrel::hardware
