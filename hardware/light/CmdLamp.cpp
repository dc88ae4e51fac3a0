/*
 * Supplies the fallback behaviour and shared helpers of every lamp command object. The hardware
 * operations here report a base-class call and answer false or 0, leaving output arguments
 * untouched, so a lamp kind must override what it supports. Derived classes build their bus
 * traffic on SendDirect and QueryNumber and fill their curves through LoadCurve.
 */
#include "hardware/light/CmdLamp.h"

#include <cstdlib>

#include "interfaces/hardware/ILamp.h"

namespace yrel::hardware {

CCmdLamp::CCmdLamp(std::string className, bool simulated) : CCmdObject(std::move(className)), simulated_(simulated) {}

bool CCmdLamp::GetLampValue(long&) { return ReportBaseClassCall(ClassName().c_str(), "GetLampValue"), false; }
bool CCmdLamp::SetLampValue(long) { return ReportBaseClassCall(ClassName().c_str(), "SetLampValue"), false; }
bool CCmdLamp::WriteLampStatus(long, long) {
  return ReportBaseClassCall(ClassName().c_str(), "WriteLampStatus"), false;
}
bool CCmdLamp::ReadLampStatus(long&, long) { return ReportBaseClassCall(ClassName().c_str(), "ReadLampStatus"), false; }
double CCmdLamp::VoltageToIntensity(double) { return ReportBaseClassCall(ClassName().c_str(), "VoltageToIntensity"), 0; }
double CCmdLamp::IntensityToVoltage(double) { return ReportBaseClassCall(ClassName().c_str(), "IntensityToVoltage"), 0; }
bool CCmdLamp::ReadActiveLevel(long&) { return ReportBaseClassCall(ClassName().c_str(), "ReadActiveLevel"), false; }
bool CCmdLamp::ActivateLevel(long) { return ReportBaseClassCall(ClassName().c_str(), "ActivateLevel"), false; }
bool CCmdLamp::ReadLampHours(long&) { return ReportBaseClassCall(ClassName().c_str(), "ReadLampHours"), false; }
long CCmdLamp::OutputCorrection(long minimumStep, long maximumStep) {
  minimumStep_ = minimumStep;
  maximumStep_ = maximumStep;
  return 0;
}

// Built from the virtual Can... answers, so a lamp kind changes its bits by overriding those and
// not this method.
long CCmdLamp::Possibilities() const {
  return (CanSwitchOnOff() ? eOnOff : 0) | (CanRemote() ? eRemote : 0) | (Can3200K() ? e3200K : 0) |
         (CanVoltage() ? eVoltage : 0) | (CanIntensity() ? eIntensitiy : 0) | (CanSets() ? eSets : 0) |
         (CanHours() ? eHours : 0);
}

void CCmdLamp::LoadCurve(CCalibrationCurve& curve, const std::vector<CCalibrationCurve::Point>& points) {
  curve.Load(std::string(), long(points.size()));
  for (const auto& p : points) curve.AddPoint(p.x, p.y);
  curve.ReduceAndSave(0.1);
}

bool CCmdLamp::SendDirect(const std::string& command) {
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  return Interface()->SendCmd(command);
}

// A failed query leaves value as it was. An answer of two characters or fewer counts as success
// with value 0; otherwise the first two characters are skipped, so "xx128" gives 128. Parsing is
// base 10, so leading zeros do not turn the number octal.
bool CCmdLamp::QueryNumber(const std::string& command, long& value) {
  std::string answer;
  if (!QueryCommand(command, answer)) return false;
  value = answer.size() > 2 ? std::strtol(answer.c_str() + 2, nullptr, 10) : 0;
  return true;
}

}  // namespace yrel::hardware
