#include "hardware/detection/CmdDac.h"

namespace yrel::hardware {

void CCmdDAC::SetDevice(const std::string& name, int resolution, int fullScale, int commandCode, int channel) {
  name_ = name;
  resolution_ = resolution;
  fullScale_ = fullScale;
  commandCode_ = commandCode & 0xFFFF;
  channel_ = channel;
}

bool CCmdDAC::IsHwAccessible() {
  accessible_ = simulated_ || (Interface() && Interface()->StatusText() == "connected");
  return accessible_;
}

void CCmdDAC::SetSpecialCmdEnable(bool) { ReportBaseClassCall("CCmdDac", "SetSpecialCmdEnable"); }

bool CCmdDAC::SetValue(int) {
  ReportBaseClassCall("CCmdDac", "SetValue");
  return false;
}

bool CCmdDAC::GetValue(int&) {
  ReportBaseClassCall("CCmdDac", "GetValue");
  return false;
}

bool CCmdDAC::GetValueHex(int&) {
  ReportBaseClassCall("CCmdDac", "GetValueHex");
  return false;
}

bool CCmdDAC::SendSpecialCmd(const std::string&) {
  ReportBaseClassCall("CCmdDac", "SendSpecialCmd");
  return false;
}

}  // namespace yrel::hardware
