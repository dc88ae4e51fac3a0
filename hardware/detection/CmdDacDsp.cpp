#include "hardware/detection/CmdDacDsp.h"

#include "hardware/interfaces/DspInterface.h"

namespace yrel::hardware {

bool CCmdDACDsp::SetValue(int value) {
  if (Skipped()) return true;
  auto* queue = dynamic_cast<CiDsp*>(Interface());
  IYrelDsp* unit = queue ? queue->BoundUnit() : nullptr;
  if (!unit) return true;
  bool ok = true;
  if (DeviceName() == "UserDAC") {
    ok = SUCCEEDED(unit->SetUserDac(value));
  } else {
    switch (CommandCode()) {
      case 0:
        ok = queue->SendDspCommand(
            {kDacCommand, 0, LONG(SubAddress() | (GroupAddress() << 6)), value, FullScale(), 0, 0, 0, 0});
        break;
      case kScanZoomCode: ok = SUCCEEDED(unit->SetScanZoom(Channel(), value)); break;
      case kScanOffsetCode: ok = SUCCEEDED(unit->SetScanOffset(Channel(), value)); break;
      default: ok = queue->SendDspCommand({CommandCode(), 0, 0, Channel(), value, 0, 0, 0, 0}); break;
    }
  }
  unit->Release();
  return ok;
}

bool CCmdDACDsp::GetValue(int& value) {
  value = 0;
  if (Skipped()) return true;
  if (DeviceName() != "ADCUserport") {
    ReportError("Command >GetValue< not implemented!");
    return true;
  }
  auto* queue = dynamic_cast<CiDsp*>(Interface());
  IYrelDsp* unit = queue ? queue->BoundUnit() : nullptr;
  if (!unit) return true;
  LONG read = 0;
  if (SUCCEEDED(unit->GetUserAdc(&read))) value = Resolution() != 16 ? int(read >> 4) : int(read);
  unit->Release();
  return true;
}

}  // namespace yrel::hardware
