/*
 * Steps a stage through a grid as a small state machine. Start notes the origin, and Step
 * alternates a move with a frame start whenever the devices are idle. Finishing, a failed frame
 * start and Stop all pass through End.
 */
#include "automation/tools/TileScan.h"

BOOL CTileScan::Start(LONG tilesX, LONG tilesY, double width, double height) {
  if (IsRunning() || tilesX < 1 || tilesY < 1 || !(width > 0) || !(height > 0)) return FALSE;
  tilesX_ = tilesX, tilesY_ = tilesY, width_ = width, height_ = height, next_ = 0;
  x0_ = y0_ = 0;
  if (devices_.readPosition) devices_.readPosition(&x0_, &y0_);
  phase_ = Phase::kMove;
  return TRUE;
}

void CTileScan::Step() {
  if (!IsRunning() || (devices_.busy && devices_.busy())) return;
  if (phase_ == Phase::kMove) {
    if (next_ == tilesX_ * tilesY_) {
      End();
      return;
    }
    // With tilesX_ 3, next_ 4 gives column 1 (4 % 3) and row 1 (4 / 3).
    if (devices_.moveTo) devices_.moveTo(x0_ + (next_ % tilesX_) * width_, y0_ + (next_ / tilesX_) * height_);
    phase_ = Phase::kScan;
    return;
  }
  if (!devices_.startFrame || !devices_.startFrame()) {
    End();
    return;
  }
  ++next_;
  phase_ = Phase::kMove;
}

void CTileScan::Stop() {
  if (!IsRunning()) return;
  if (devices_.halt) devices_.halt();
  End();
}

void CTileScan::End() {
  phase_ = Phase::kIdle;
  if (devices_.moveTo) devices_.moveTo(x0_, y0_);
}
