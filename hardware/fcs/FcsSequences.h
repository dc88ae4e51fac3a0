#pragma once
// CFcsSequences: the FCS controller's two scanning sequences, each on a
// thread of its own: the pinhole adjustment steps one detector pinhole
// along an axis, the XYZ scan steps stage and focus along a line or over an
// area. At each point the photon handler integrates the photons of a window
// (1 s for a pinhole point, 0.05 s for a scan point) and appends the count
// rate to the sequence's results. A measurement, a pinhole adjustment and
// an XYZ scan exclude each other.
//
// Part of CFcsController. Flags, records and windows under the main lock;
// each result list under a lock of its own.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace yrel::hardware {

class CFcsController;
class CFcsWorkerThread;

class CFcsSequences {
 public:
  static constexpr int64_t kAdjustWindow = 20000000;  // 1 s of ticks
  static constexpr int64_t kScanWindow = 1000000;     // 0.05 s

  explicit CFcsSequences(CFcsController& controller);
  ~CFcsSequences();
  CFcsSequences(const CFcsSequences&) = delete;
  CFcsSequences& operator=(const CFcsSequences&) = delete;

  // The starts: false after a refused or failed start (reported); the
  // pinhole adjustment's HRESULT is S_FALSE after a failed start.
  bool StartPinholeAdjust(long channel, const std::string& axis, double diameter, double start, double step,
                          long positions, HRESULT* result);
  bool StartXYZScan(long direction, long channel, long abscissaPoints, long ordinatePoints, double abscissaStart,
                    double ordinateStart, double abscissaEnd, double ordinateEnd);
  // The stops of StopMeasure: each worker stopped and its sequence ended as aborted.
  void StopPinholeAdjust();
  void StopXyzScan();

  bool PinholeActive() const { return adjustStarting_ || adjustRunning_ || adjustIncomplete_; }
  bool ScanActive() const { return scanStarting_ || scanRunning_ || scanIncomplete_; }
  bool Active() const { return PinholeActive() || ScanActive(); }
  bool PinholeIncomplete() const { return adjustIncomplete_; }
  bool ScanIncomplete() const { return scanIncomplete_; }
  // The acquisition ended: every run flag of both sequences goes.
  void ClearFlags();

  long PinholeAdjustProgress();
  long XYZScanProgress();
  // Copies up to size values; the number copied, -1 for a failed copy.
  long PinholeAdjustData(long size, double* data);
  long XYZScanData(long channel, long size, double* data);

  // Under the main lock, for each photon block: the open windows take their
  // ticks and photons; true when a window was open.
  bool ConsumeWindows(const uint16_t* words, size_t count);

  void Shutdown();
  // Opens one window for the given channel (pinhole: 0 or 1; scan: 0, 1 or
  // 2), as a sequence does at each point: for tests of the photon handler.
  // With `fresh` the window waits, as a sequence's does, for the photons
  // the acquisition takes after the arming.
  void ArmWindowForTesting(bool scan, long channel, bool fresh = false);
  HANDLE PointDoneEvent(bool scan) const { return scan ? scanDone_ : adjustDone_; }

 private:
  static DWORD AdjustEntry(void* context);
  static DWORD ScanEntry(void* context);
  void RunPinholeAdjust();
  void EndPinholeAdjust();
  void RunXyzScan();
  void EndXyzScan(bool incomplete);
  bool StartAcquisitionIfNeeded();
  // Waits for a point's window to close: false on a stop, or once the
  // acquisition that feeds the window has ended.
  bool WaitForPoint(HANDLE done, HANDLE stop);
  void Keep(std::unique_ptr<CFcsWorkerThread> worker);
  long Copy(std::mutex& lock, const std::vector<double>& values, long points, long size, double* data);

  CFcsController& c_;
  std::atomic<bool> adjustStarting_{false}, adjustRunning_{false}, adjustIncomplete_{false};
  std::atomic<bool> scanStarting_{false}, scanRunning_{false}, scanIncomplete_{false};
  struct Adjust {
    long channel = 0, axis = 0, positions = 0;
    double diameter = 0, start = 0, step = 0;
  } adjust_;
  struct Scan {
    long direction = 0, channel = 0, abscissaPoints = 0, ordinatePoints = 0;
    double abscissaStart = 0, ordinateStart = 0, abscissaEnd = 0, ordinateEnd = 0;
    double returnX = 0, returnY = 0, returnZ = 0;
  } scan_;
  int64_t adjustElapsed_ = 0, adjustTarget_ = -1, scanElapsed_ = 0, scanTarget_ = -1;
  // The acquisition's fresh-data request each window waits for (0: none):
  // a point counts only photons taken after the stage or pinhole got there.
  uint64_t adjustFresh_ = 0, scanFresh_ = 0;
  uint64_t adjustTotal_ = 0, scanTotals_[2] = {0, 0};
  std::mutex adjustLock_, scanLock_;
  std::vector<double> adjustResults_, scanResults_[2];
  HANDLE adjustDone_ = nullptr, scanDone_ = nullptr;
  std::unique_ptr<CFcsWorkerThread> adjustWorker_, scanWorker_;
  std::vector<std::unique_ptr<CFcsWorkerThread>> abandoned_;
};

}  // namespace yrel::hardware
