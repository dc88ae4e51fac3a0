#pragma once
// CShutterFW (kind "Filterwheel"): a shutter made of a filter wheel of
// "Ketra Filtersets"; its positions are the wheel's logical positions. The
// wheel is not owned.
#include "hardware/light/ShutterOle.h"

namespace yrel::hardware {

class CFiltersetsColl;

class CShutterFW : public CShutterOle {
 public:
  CShutterFW() : CShutterOle("CShutterFW") { SetHardwareKind(kFilterwheel); }
  BOOL Init() override;
  bool SelectPosition(long position) override;
  bool IsBusy() override;
  bool RebootDevice() override { return false; }
  bool GetFilterName(std::string& name) override;
  bool SetByFilterName(const std::string& name) override;
  void Update() override;

 private:
  CFiltersetsColl* wheel_ = nullptr;
  std::string lastFilter_;
};

}  // namespace yrel::hardware
