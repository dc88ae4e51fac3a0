#include "hardware/light/ShutterFW.h"

#include "hardware/light/FilterOle.h"
#include "hardware/light/FiltersetsOle.h"

namespace yrel::hardware {

BOOL CShutterFW::Init() {
  SetState(200);
  wheel_ = CFiltersetsOle::Devices().Find(InterfaceText());
  if (!wheel_) return FALSE;
  if (wheel_->StateCode() != 1) {
    ReportErrorCode(227);
    motion_ = 2;
    position_ = 1;
    return FALSE;
  }
  SetState(201);
  if (IsSimulated()) {
    motion_ = 2;
    position_ = 1;
  } else {
    motion_ = short(wheel_->lMotorization());
    int logical = 0;
    wheel_->ReadLogPosition(logical);
    position_ = short(logical);
  }
  if (ManualControl()) RegisterForPolling();
  FirePositionEvent();
  return TRUE;
}

bool CShutterFW::SelectPosition(long requested) {
  if (motion_ != 2 && !IsSimulated()) return true;
  const short before = position_;
  if (HardwareOf(requested) >= 0) position_ = short(HardwareOf(requested));
  if (wheel_ && !wheel_->SetLogicalPosition(position_)) {
    ReportErrorCode(243);
    return false;
  }
  if (position_ != before || requested == 0) FirePositionEvent();
  return true;
}

bool CShutterFW::IsBusy() { return wheel_ && wheel_->IsBusy(); }

bool CShutterFW::GetFilterName(std::string& name) {
  name.clear();
  CFilterOle* filter = nullptr;
  if (!wheel_ || !wheel_->ReturnCurrentFilter(filter) || !filter) return false;
  name = filter->Name();
  return true;
}

bool CShutterFW::SetByFilterName(const std::string& name) {
  if (!wheel_) return false;
  const bool ok = wheel_->SelectFilterfromName(name);
  if (ok && name != lastFilter_) {
    int logical = 0;
    wheel_->ReadLogPosition(logical);
    position_ = short(logical);
    FirePositionEvent();
  }
  if (ok) lastFilter_ = name;
  return ok;
}

void CShutterFW::Update() {
  if (IsSimulated() || !wheel_) return;
  int logical = 0;
  if (!wheel_->ReadLogPosition(logical)) {
    ReportErrorCode(232);
    return;
  }
  if (logical != position_) {
    position_ = short(logical);
    FirePositionEvent();
  }
}

}  // namespace yrel::hardware
