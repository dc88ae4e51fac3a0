#include "hardware/microscope/CmdStage.h"

#include <algorithm>

#include "hardware/core/AnswerNumbers.h"

namespace yrel::hardware {
namespace {
constexpr const char* kClass = "CCmdStage";
}

std::string CCmdStage::Hex6(long steps) { return FormatHex(std::clamp(steps, -0x800000L, 0x7FFFFFL), 6); }

bool CCmdStage::IsHwAccessible() { return ReportBaseClassCall(kClass, "IsHwAccessible"), false; }
bool CCmdStage::SetStageMotorParam(long, long, long, long, long, long) {
  return ReportBaseClassCall(kClass, "SetStageMotorParam"), false;
}
bool CCmdStage::SetStageAcceleration(long, long) { return ReportBaseClassCall(kClass, "SetStageAcceleration"), false; }
bool CCmdStage::GetStagePosition(int*, int*) { return ReportBaseClassCall(kClass, "GetStagePosition"), false; }
bool CCmdStage::SetStagePosition(int, int) { return ReportBaseClassCall(kClass, "SetStagePosition"), false; }
bool CCmdStage::GetMode(short*, const std::string&, int) { return ReportBaseClassCall(kClass, "GetMode"), false; }
bool CCmdStage::SetMode(int, const std::string&, int) { return ReportBaseClassCall(kClass, "SetMode"), false; }
bool CCmdStage::GetSampleTimer(double*, double*) { return ReportBaseClassCall(kClass, "GetSampleTimer"), false; }
bool CCmdStage::SetStageSpeed(long, long) { return ReportBaseClassCall(kClass, "SetStageSpeed"), false; }
bool CCmdStage::GetStageSpeed(short*, short*) { return ReportBaseClassCall(kClass, "GetStageSpeed"), false; }
bool CCmdStage::IsBusy() { return ReportBaseClassCall(kClass, "IsBusy"), false; }
bool CCmdStage::MoveStageXY(int, int) { return ReportBaseClassCall(kClass, "MoveStageXY"), false; }
bool CCmdStage::SetStageZero() { return ReportBaseClassCall(kClass, "SetStageZero"), false; }
bool CCmdStage::GetUpperLimit(int, double*) { return ReportBaseClassCall(kClass, "GetUpperLimit"), false; }
bool CCmdStage::GetLowerLimit(int, double*) { return ReportBaseClassCall(kClass, "GetLowerLimit"), false; }
bool CCmdStage::SetUpperLimit(int, double) { return ReportBaseClassCall(kClass, "SetUpperLimit"), false; }
bool CCmdStage::SetLowerLimit(int, double) { return ReportBaseClassCall(kClass, "SetLowerLimit"), false; }
bool CCmdStage::FindLowerLimit(int*, int*) { return ReportBaseClassCall(kClass, "FindLowerLimit"), false; }
void CCmdStage::AbortFindLimit() { ReportBaseClassCall(kClass, "AbortFindLimit"); }

}  // namespace yrel::hardware
