#include "hardware/microscope/CmdFocusZM.h"

#include <algorithm>
#include <cstdio>

#include "hardware/core/AnswerNumbers.h"

namespace yrel::hardware {
namespace {

constexpr double kSpeedScale = 16.777216;

std::string Hex(unsigned long value, const char* format) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

bool CCmdFocusZM::GoFoc(double speed) {
  const long value = long(speed * kSpeedScale / StepSize());
  if (!SendIfAccessible("ZG" + Hex(uint32_t(int32_t(value)), "%lX") + "\r", true)) return false;
  return SendIfAccessible("ZS+\r", true);
}

bool CCmdFocusZM::StopFoc() { return SendIfAccessible("ZSS\r", true); }

bool CCmdFocusZM::SetFocMotorParam(int, int, int) { return false; }

double CCmdFocusZM::CalcNearestSpeed(double speed) {
  const double x = std::min(speed, 200.0);
  return StepSize() * double(long(x * kSpeedScale / StepSize())) * 0.0596046;
}

bool CCmdFocusZM::GetControlFlags(short& flags) {
  long value = 0;
  if (!AskHex24("ZFc\r", value, true)) return false;
  flags = short(value);
  return true;
}

bool CCmdFocusZM::SetControlFlags(short flags) {
  return SendIfAccessible("ZFC" + Hex(static_cast<unsigned short>(flags), "%04lX") + "\r", true);
}

bool CCmdFocusZM::ReadParfocalByPosition(int position, long& value) {
  if (!ValidPosition(position)) return false;
  return AskHex24("Pf" + std::to_string(position) + "\r", value, true);
}

bool CCmdFocusZM::WriteParfocalByPosition(int position, long value) {
  if (!ValidPosition(position)) return false;
  return SendIfAccessible("PF" + std::to_string(position) + FormatHex(value, 4) + "\r", true) &&
         SendIfAccessible("AX3,3\r", true);
}

bool CCmdFocusZM::ReadFocusStepByPosition(int position, long& value) {
  if (!ValidPosition(position)) return false;
  return AskHex24("Ps" + std::to_string(position) + "\r", value, true);
}

bool CCmdFocusZM::WriteFocusStepByPosition(int position, long value) {
  if (!ValidPosition(position)) return false;
  return SendIfAccessible("PS" + std::to_string(position) + Hex(static_cast<unsigned char>(value), "%02lX") + "\r",
                          true) &&
         SendIfAccessible("AX3,3\r", true);
}

bool CCmdFocusZM::SetPrecisionMoveMode(int mode) {
  if (mode < 0 || mode > 3) return false;
  if (mode == lastPrecisionMode_) return true;
  if (!SendIfAccessible("ZFM" + Hex(unsigned(mode), "%lX") + "\r", true)) return false;
  lastPrecisionMode_ = mode;
  return true;
}

bool CCmdFocusZM::GetPrecisionMoveMode(int& mode) {
  long value = 0;
  if (!AskNumber("ZFm\r", value, true)) return false;
  mode = int(value);
  return true;
}

bool CCmdFocusZM::MoveFocWithAcknowledge(double steps, double& reached) {
  long value = 0;
  if (!AskHex24("ZD" + StepsToHex6(steps) + "\r", value, true)) return false;
  reached = double(value);
  return true;
}

bool CCmdFocusZM::SwitchMotor(bool on) { return SendIfAccessible(on ? "ZXI\r" : "ZXO\r", true); }

bool CCmdFocusZM::GetFocWithoutCorr(long& steps) {
  long position = 0, correction = 0;
  if (!AskHex24("Zp\r", position) || !AskHex24("Zpi\r", correction)) return false;
  steps = position - correction;
  return true;
}

}  // namespace yrel::hardware
