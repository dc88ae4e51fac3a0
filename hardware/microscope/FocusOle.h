#pragma once
// CFocusOle: the focus device's automation layer: the position correction,
// the remembered corrected position and the user's zero offset, in
// micrometres.
#include "hardware/microscope/FocusColl.h"

namespace yrel::hardware {

class CFocusOle : public CFocusColl {
 public:
  explicit CFocusOle(std::string className = "CFocusOle") : CFocusColl(std::move(className)) {}

  double PositionCorrection() const { return correction_; }
  void SetPositionCorrection(double micrometres) { correction_ = micrometres; }
  double UserZeroOffset() const { return userOffset_; }
  void SetUserZeroOffset(double micrometres) { userOffset_ = micrometres; }

 protected:
  double correction_ = 0.0;
  double rememberedCorrected_ = 10000.0;
  double userOffset_ = 0.0;
};

}  // namespace yrel::hardware
