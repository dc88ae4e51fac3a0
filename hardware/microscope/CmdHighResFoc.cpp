#include "hardware/microscope/CmdHighResFoc.h"

#include "hardware/core/HardwareSystem.h"

namespace yrel::hardware {
namespace {
constexpr const char* kClass = "CCmdHighResFoc";
}

CCmdHighResFoc::~CCmdHighResFoc() {
  if (dsp_) dsp_->Release();
}

IYrelDsp* CCmdHighResFoc::FindUnit() {
  IYrelDsp* unit = nullptr;
  if (CHardwareSystem* system = CHardwareSystem::Current())
    system->GetObjectInterface("Ketra Dsps", "Dsp1", IID_IYrelDsp, reinterpret_cast<void**>(&unit));
  return unit;
}

bool CCmdHighResFoc::Init(long, long) { return ReportBaseClassCall(kClass, "Init"), false; }
bool CCmdHighResFoc::MoveZfin(long) { return ReportBaseClassCall(kClass, "MoveZfin"), false; }
bool CCmdHighResFoc::MoveZfinRel(long) { return ReportBaseClassCall(kClass, "MoveZfinRel"), false; }
bool CCmdHighResFoc::SetZoomValue(long) { return ReportBaseClassCall(kClass, "SetZoomValue"), false; }
double CCmdHighResFoc::GetZfinStep(bool) { return ReportBaseClassCall(kClass, "GetZfinStep"), 0.0; }
long CCmdHighResFoc::GetZfinPosition() { return ReportBaseClassCall(kClass, "GetZfinPosition"), 0; }
bool CCmdHighResFoc::SetConfigration(double, double, double) {
  return ReportBaseClassCall(kClass, "SetConfigration"), false;
}

bool CCmdHighResFoc::SetPiezoMode(long direction) {
  IYrelDsp* unit = FindUnit();
  if (!unit) return false;
  const bool ok = SUCCEEDED(unit->EnablePiezoMode(TRUE, LONG(direction)));
  unit->Release();
  return ok;
}

}  // namespace yrel::hardware
