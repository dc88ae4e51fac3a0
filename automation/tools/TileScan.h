#pragma once
// CTileScan: the run of a tile scan: a grid of tiles in X and Y, one frame
// scan each, row by row from the stage's position at the start, the tiles
// one frame width (height) apart. It is stepped (Step) from a timer: it
// waits while the stage moves or a scan runs, then moves to the next tile
// and scans it; after the last tile the stage goes back to the start. A
// scan that does not start ends the run the same way.
//
// Owner: the stage control window, by value. Threads: the host's main thread.
#include <functional>

#include "platform/base/WinTypes.h"

class CTileScan {
 public:
  struct Devices {
    std::function<void(double* x, double* y)> readPosition;  // micrometres
    std::function<void(double x, double y)> moveTo;
    std::function<BOOL()> busy;        // the stage moves or a scan runs
    std::function<BOOL()> startFrame;  // one frame scan of the current recording
    std::function<void()> halt;        // the running scan halted
  };

  explicit CTileScan(Devices devices) : devices_(std::move(devices)) {}

  // FALSE (nothing done) while a run goes on, for fewer than one tile in
  // an axis or a tile size that is not positive.
  BOOL Start(LONG tilesX, LONG tilesY, double width, double height);
  void Step();
  // A running run ends at once: its scan halted, the stage back at the start.
  void Stop();
  BOOL IsRunning() const { return phase_ != Phase::kIdle; }
  // The tiles whose scan has started.
  LONG GetTilesScanned() const { return next_; }

 private:
  enum class Phase { kIdle, kMove, kScan };
  void End();

  Devices devices_;
  Phase phase_ = Phase::kIdle;
  LONG tilesX_ = 0, tilesY_ = 0, next_ = 0;
  double width_ = 0, height_ = 0, x0_ = 0, y0_ = 0;
};
