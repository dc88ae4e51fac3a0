#pragma once
// A module's processing chain: the cut and base-line filters and the four
// stages (engine, interval histograms, count-rate traces, photon-count
// histograms), driven block by block in the feeding thread. While the auto cut
// is on, small blocks are gathered before they enter the chain. Owned by its
// correlation module.
#include <memory>
#include <vector>

#include "fcs/correlator/core/AutoCut.h"
#include "fcs/correlator/core/CorrBase.h"
#include "fcs/correlator/core/CountRateStage.h"
#include "fcs/correlator/core/DensityHistogramStage.h"
#include "fcs/correlator/core/IntervalHistogramStage.h"
#include "fcs/correlator/core/UserCut.h"

namespace correlix {

class Distributor : public CutListener {
 public:
  static constexpr uint32_t kGatherLimit = 6144;  // intervals per input

  Distributor();

  CorrBase& Engine() { return *engine_; }
  IntervalHistogramStage& IntervalHistograms() { return intervals_; }
  CountRateStage& CountRate() { return countRate_; }
  DensityHistogramStage& DensityHistograms() { return density_; }

  HRESULT Run(const IntervalBlock& block);
  // Run in parts, for stages on two threads: Prepare routes the block
  // through the gathering and returns false when there is nothing to run;
  // Stages(first, end) runs stage slots first .. end - 1 on the prepared
  // block as Run does; Finish ends the block. Stages(0, 1) and Stages(1, 4)
  // may run at the same time when Splittable: no filter is set and the
  // engine accepts the block, so that the later stages see the block exactly
  // when Run would hand it on to them. Only an exception in the engine (a
  // failing allocation) is not foreseen: Run would then skip the later
  // stages, which have already run.
  bool Prepare(const IntervalBlock& block);
  HRESULT Stages(int first, int end);
  bool Splittable();
  // After Splittable: the engine's slot may run as two calls of Stages(0, 1)
  // on two threads at once, which share the engine's work on the block.
  bool ShareEngine() { return engine_->ShareNext(prepared_.a, prepared_.countA, prepared_.b, prepared_.countB); }
  void Finish() { DropHeld(); }
  void Activate() { active_ = true; }
  // End of a measurement: the held-back data and the auto cut's last block
  // are processed, unless the measurement was aborted, when they are dropped.
  void Deactivate(bool process);
  void DropHeld();
  bool Active() const { return active_; }

  void SetCross(bool cross) { cross_ = cross; }
  bool Cross() const { return cross_; }
  void SetGathering(bool on) { gathering_ = on; }
  void SetFrequency(float hertz);
  float Frequency() const { return frequency_; }

  std::unique_ptr<UserCut> userCut;
  std::unique_ptr<AutoCut> autoCut;
  std::unique_ptr<BaseLineFilter> baseLine;

  void NotifyCut() override;

 private:
  HRESULT Distribute(const IntervalBlock& block, int first, int end);
  IntervalBlock prepared_;

  std::unique_ptr<CorrBase> engine_;
  IntervalHistogramStage intervals_;
  CountRateStage countRate_;
  DensityHistogramStage density_;
  ChainStage* stages_[4];
  bool active_ = false;
  bool cross_ = false;
  bool gathering_ = false;
  float frequency_ = 14745600.0f;
  std::vector<uint32_t> heldA_, heldB_;
};

}  // namespace correlix
