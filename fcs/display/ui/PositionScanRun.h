#pragma once
// The measurement loop of a position scan (one or two axes), window-free:
// starts the controller's XYZ scan with the calibration offset added,
// fetches both channels whenever the progress grows, and once more after
// the scan has ended so the last points are kept; each fetch is copied
// into the shared data under its lock and the window is posted
// kPositionScanDataMessage. It never draws.
//
// Runs on the scan dialog's worker thread. Directions: 0 X, 1 Y, 2 Z,
// 3 X-Y, 4 X-Z, 5 Y-Z; channel selection 0, 1 or 2 (both).
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/com/Dispatch.h"
#include "platform/win/WindowMessages.h"

class CWorkerThread;

inline constexpr UINT kPositionScanDataMessage = WM_APP + 0x233;
// Posted as WM_COMMAND id when the loop has ended.
inline constexpr UINT kPositionScanFinished = 1493;

struct PositionScanData {
  std::mutex lock;
  std::vector<double> channels[2];  // counts per second, scan order (abscissa fastest)
  std::atomic<HWND> window{nullptr};
};

struct PositionScanGeometry {
  int direction = 0, channel = 2;
  int abscissaPoints = 2, ordinatePoints = 1;
  double abscissaStart = 0, abscissaEnd = 0, ordinateStart = 0, ordinateEnd = 0;  // metres
};

// The calibration offsets of the abscissa and the ordinate of a direction.
void ScanOffsets(IDispatch* controller, int direction, double& abscissa, double& ordinate);

// The loop; reports its errors. Returns when the scan has ended, a stop
// was requested of the worker, or a failure; StopMeasure is always sent.
void RunPositionScan(IDispatch* controller, const PositionScanGeometry& geometry, PositionScanData& data,
                     CWorkerThread* worker);
