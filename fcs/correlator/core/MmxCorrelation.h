#pragma once
// The packed engine: 16 linear lags of 4-tick bins counted exactly from photon
// positions in an 8192-tick window, followed by a chain of multiple-tau stages
// fed with the window's 8-tick bins. Written as portable integer code; its
// sums are the exact integer sums the packed instructions produce.
// Owned by a correlation module; Process and GetCurve take the lock, so the
// curve may be read from another thread.
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "fcs/correlator/core/CorrBase.h"
#include "fcs/correlator/core/MmxTauStage.h"

namespace correlix {

class MmxCorrelation : public CorrBase {
 public:
  static constexpr int kWindow = 8192;      // ticks
  static constexpr int kWindowEnd = 8255;   // last position a writer accepts
  static constexpr int kFineBins = 2064;    // 4-tick bins incl. the margin
  static constexpr int kLinearLags = 16;

  MmxCorrelation();
  ~MmxCorrelation() override;

  HRESULT Process(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB) override;
  HRESULT CutNotify() override;
  HRESULT SetCrossCorrelation(bool cross) override;
  HRESULT SetMultipleTauSteps(int steps) override;
  HRESULT SetMultipleTauThreshold(float) override { return S_OK; }
  HRESULT GetCurve(double* lagTimes, double* values, uint32_t capacity, uint32_t* valid) override;
  HRESULT SetBaseLineCorrection(bool) override { return S_OK; }
  HRESULT GetCurveSize(uint32_t* points) override;
  HRESULT AllocateCurve() override { return S_OK; }
  bool IsReady() override { return frequency_ != 0.0f; }
  HRESULT SetOscillatorFrequency(float hertz) override;
  HRESULT Reset() override;
  bool Accepts(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB) override;
  // Of the next two Process calls with this block, the first runs the engine
  // up to the multiple-tau stages and the second feeds the stages the
  // windows' bins as they come: the same sums as one call.
  bool ShareNext(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB) override;

  // Raw sums, for checks against a brute-force count.
  struct Counts {
    uint64_t linear[kLinearLags + 1];  // [k]: lag k fine bins
    uint64_t time, photonsA, photonsB;
  };
  Counts RawCounts();
  const MmxTauStage* FirstStage() const { return chain_.get(); }

 private:
  void ProcessAuto(const uint32_t* a, uint32_t count);
  void ProcessCross(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB);
  // Reads unread channel-A photons against the target's fine bins up to `limit`.
  void Read(int limit);
  void ReadStraight(const uint32_t* a, size_t* next, size_t written, int limit);
  void KeepUnread(const uint32_t* a, size_t next, size_t written);
  void CompleteWindow();
  // A shared block: the room for the next window's stage bins, null once the
  // engine's call feeds the stages itself.
  uint32_t* RingSlot();
  void FeedFromRing(uint64_t upTo);
  void FeedStages();
  void EndShared();
  void ClearPositions();
  void RebuildChain();

  std::mutex lock_;
  float frequency_ = 0.0f;
  bool cross_ = false;
  int steps_ = 0;
  uint64_t linear_[kLinearLags + 1] = {};
  uint64_t time_ = 0, photonsA_ = 0, photonsB_ = 0;
  uint64_t advance_ = 0;  // reader advance not yet added to time_
  uint64_t readInCall_ = 0;
  std::vector<uint16_t> fine_;    // target channel, 4-tick bins; 16-bit counters
  std::vector<uint32_t> coarse_;  // channel A in cross correlation, 8-tick bins
  int writerA_ = -1, writerB_ = -1, reader_ = -1;
  // Channel-A photons written but not yet read, as intervals; reading starts at
  // unreadHead_. The reader takes the photons of the call straight from their
  // array; only what is left unread at the end of a call is kept here.
  std::vector<uint32_t> unread_;
  size_t unreadHead_ = 0;
  // Photons not yet written (cross correlation: one channel waits for the other).
  std::vector<uint32_t> backlogA_, backlogB_;
  std::unique_ptr<MmxTauStage> chain_;

  // A shared block. The engine's call writes each window's stage bins into
  // ring_ (kRingSlot values a window: channel A's, then channel B's in cross
  // correlation) and counts them in written_; the stages' call takes them and
  // counts them in fed_. roles_ counts the calls come; the engine's call sets
  // it to 2 when it feeds the stages itself because the other has not come.
  static constexpr int kRingWindows = 16;
  static constexpr size_t kRingSlot = 2048;
  bool shared_ = false;
  bool ringing_ = false;  // the engine's call writes to the ring
  const uint32_t* sharedA_ = nullptr;
  uint32_t sharedCountA_ = 0;
  std::atomic<int> roles_{0};
  std::atomic<uint64_t> written_{0}, fed_{0};
  std::atomic<bool> engineDone_{false}, stagesDone_{false};
  uint64_t ringWritten_ = 0;
  std::vector<uint32_t> ring_;
  alignas(16) uint32_t pairs_[1024];  // the window's stage bins before they are streamed
};

}  // namespace correlix
