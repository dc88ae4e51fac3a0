#pragma once
// CCmdZfin200: the z DAC protocol of the electronics unit. The DAC (0-4095)
// counts down as z goes up; positions are 2047 - DAC. A move is approached
// from 10 counts above; the zoom DAC (1-4095) scales the z DAC. Nothing is
// sent while simulated.
#include "hardware/microscope/CmdHighResFoc.h"

namespace yrel::hardware {

class CCmdZfin200 : public CCmdHighResFoc {
 public:
  static constexpr long kFullScale = 4095, kMiddle = 2047, kApproach = 10;

  explicit CCmdZfin200(bool simulated) : CCmdHighResFoc("CCmdZfin200"), simulated_(simulated) {}

  bool Init(long lowerDac, long upperDac) override;
  bool MoveZfin(long position) override;
  bool MoveZfinRel(long difference) override;
  bool SetZoomValue(long zoom) override;
  double GetZfinStep(bool zoom) override;
  long GetZfinPosition() override { return kMiddle - dac_; }
  bool SetConfigration(double range, double acceleration, double retardation) override;
  bool IsAccessible() const override { return accessible_; }

  long Dac() const { return dac_; }
  long Zoom() const { return zoom_; }

 private:
  bool simulated_;
  long dac_ = kMiddle, dacMin_ = 0, dacMax_ = kFullScale, zoom_ = 1;
  bool accessible_ = false;
};

}  // namespace yrel::hardware
