#pragma once
// The automatic pinhole adjustment of one detection channel, window-free:
// each requested axis is scanned by the controller around its position,
// the maximum of the smoothed profile found and the pinhole moved there;
// a coarse or fine first pass, then fine passes (Z not in the third), one
// coarse pass over the whole drive after a first fine scan that fails
// other than by an error. The positions are written back after success;
// a failure or a cancel puts the pinhole back where it started, and so does
// PutBack when the user turns down a success.
//
// Runs on the adjustment's worker thread; the window thread reads the
// shared data under its lock and is posted kPinholeDataMessage after each
// batch of values. Settings the window writes are atomics.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/atl/CComPtr.h"
#include "platform/com/Dispatch.h"
#include "platform/win/WindowMessages.h"

class CWorkerThread;

// Posted to the window: new scan values (no arguments).
inline constexpr UINT kPinholeDataMessage = WM_APP + 0x232;
// Posted as WM_COMMAND ids when the sequence ended: success and failure.
inline constexpr UINT kPinholeAdjustSucceeded = 1461, kPinholeAdjustFailed = 1497;

struct PinholeAdjustData {
  static constexpr int kRows = 6;
  struct Entry {
    double position = 0;
    bool valid = false;
  };
  std::mutex lock;
  // The running scan: the values read so far, the smoothed curve from
  // trunc(start) in steps of 1, the scan's start, step and count, its axis.
  std::vector<double> values, curve;
  double start = 0, step = 0;
  int count = 0, axis = 0;
  Entry history[3][kRows];
  double positions[3] = {250.5, 250.5, 100.5};  // X, Y, Z (drive steps)
  double initial[3] = {250.5, 250.5, 100.5};    // where the pinhole stood at the start
  std::atomic<bool> stopRequested{false};
  std::atomic<HWND> window{nullptr};
};

class CPinholeAdjustSequence {
 public:
  // The drive ranges of X, Y and Z.
  static constexpr int kMinimum[3] = {1, 1, 1}, kMaximum[3] = {500, 500, 200};

  CPinholeAdjustSequence(std::shared_ptr<PinholeAdjustData> data, IDispatch* controller, LONG channel, const char* axes,
                         bool coarse, CWorkerThread* worker);
  // The whole sequence: 0 on success, else the result code (reported).
  int Run();

  // The scan window of an axis around its position: start, step, count
  // and the smoothing factor of the detection.
  struct Window {
    double start, step;
    int count;
    double smoothing;
  };
  static Window ScanWindow(int axis, double position, bool coarse);
  // Drives the channel's pinhole back to where the sequence found it.
  static bool PutBack(IDispatch* controller, LONG channel, const PinholeAdjustData& data);

 private:
  int RunPasses();
  int ScanAxis(int axis, bool coarse);
  // The maximum of the values read: the detection, then the contrast test.
  int Detect(double start, double step, int& position);
  void Post(UINT message, WPARAM wParam) const;
  static bool PutPositions(IDispatch* controller, LONG channel, const double positions[3], const bool which[3]);

  std::shared_ptr<PinholeAdjustData> m_data;
  CComPtr<IDispatch> m_controller;
  LONG m_channel;
  bool m_requested[3] = {};
  bool m_coarse;
  bool m_singlePass;
  double m_diameter = 0;
  bool m_positionsRead = false;  // the pinhole's starting place is known
  CWorkerThread* m_worker;
};
