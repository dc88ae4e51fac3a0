#pragma once
// CCmdDACDsp: a converter of the electronics unit, set through its command
// queue ("Dsp"): the user DAC and ADC, the scan zoom and offset, and the
// unit's DAC command 26 for the others.
#include "hardware/detection/CmdDac.h"

namespace yrel::hardware {

class CCmdDACDsp : public CCmdDAC {
 public:
  static constexpr int kDacCommand = 26;
  static constexpr int kScanZoomCode = 21;
  static constexpr int kScanOffsetCode = 22;

  CCmdDACDsp() : CCmdDAC("CCmdDACDsp") {}
  bool SetValue(int value) override;
  bool GetValue(int& value) override;
};

}  // namespace yrel::hardware
