#include "fcs/correlator/core/Distributor.h"

#include "fcs/correlator/core/EngineChoice.h"

namespace correlix {

Distributor::Distributor()
    : engine_(CreateEngine()), stages_{engine_.get(), &intervals_, &countRate_, &density_} {}

void Distributor::SetFrequency(float hertz) {
  frequency_ = hertz;
  if (userCut) userCut->SetFrequency(hertz);
}

void Distributor::NotifyCut() {
  for (ChainStage* s : stages_) s->CutNotify();
}

void Distributor::DropHeld() {
  heldA_.clear();
  heldB_.clear();
}

bool Distributor::Prepare(const IntervalBlock& block) {
  if (block.countA == 0 && block.countB == 0 && active_) return false;
  IntervalBlock b = block;
  // A cross correlation's block needs photons of both channels: those of one
  // channel alone wait for the other's, or the channel would lose their time
  // against the other and the curve would depend on how the words were cut.
  const bool oneSided = cross_ && (block.countA == 0 || block.countB == 0);
  const bool fits = heldA_.size() + block.countA < kGatherLimit && (!cross_ || heldB_.size() + block.countB < kGatherLimit);
  if (gathering_ || oneSided || !heldA_.empty() || !heldB_.empty()) {
    if (active_ && fits && (gathering_ || oneSided)) {
      heldA_.insert(heldA_.end(), block.a, block.a + block.countA);
      heldB_.insert(heldB_.end(), block.b, block.b + block.countB);
      return false;
    }
    if (!heldA_.empty() || !heldB_.empty()) {
      heldA_.insert(heldA_.end(), block.a, block.a + block.countA);
      heldB_.insert(heldB_.end(), block.b, block.b + block.countB);
      b = {heldA_.data(), static_cast<uint32_t>(heldA_.size()), heldB_.empty() ? nullptr : heldB_.data(),
           static_cast<uint32_t>(heldB_.size())};
    }
  }
  prepared_ = b;
  if (b.countA != 0 || b.countB != 0) return true;
  DropHeld();
  return false;
}

HRESULT Distributor::Stages(int first, int end) { return Distribute(prepared_, first, end); }

bool Distributor::Splittable() {
  if (userCut || autoCut || baseLine) return false;
  const IntervalBlock& b = prepared_;
  // A skipped engine cannot fail.
  if (b.countA == 0 && (!cross_ || b.countB == 0)) return true;
  return engine_->Accepts(b.a, b.countA, b.b, b.countB);
}

HRESULT Distributor::Run(const IntervalBlock& block) {
  if (!Prepare(block)) return S_OK;
  HRESULT hr = S_OK;
  try {
    hr = Distribute(prepared_, 0, 4);
  } catch (...) {
    DropHeld();
    throw;
  }
  DropHeld();
  return hr;
}

HRESULT Distributor::Distribute(const IntervalBlock& block, int first, int end) {
  BlockFilter* cut = userCut ? static_cast<BlockFilter*>(userCut.get()) : autoCut.get();
  // Only the engine sees the cut; the traces and histograms show all data.
  for (int i = first; i < end; ++i) {
    IntervalBlock b = block;
    if (i == 0 && cut) {
      HRESULT hr = cut->Process(b);
      if (SUCCEEDED(hr)) hr = cut->GetOutput(&b);
      if (FAILED(hr)) return hr;
    }
    if (baseLine) {
      HRESULT hr = baseLine->Process(b);
      if (SUCCEEDED(hr)) hr = baseLine->GetOutput(&b);
      if (FAILED(hr)) return hr;
    }
    if (!stages_[i]) return E_POINTER;
    // A cross block of one channel reaches here only when it could wait no
    // longer (the gather limit, the measurement's end): its photons count.
    if (b.countA == 0 && (!cross_ || b.countB == 0)) continue;
    const HRESULT hr = stages_[i]->Process(b.a, b.countA, b.b, b.countB);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

void Distributor::Deactivate(bool process) {
  active_ = false;
  if (!process) {
    DropHeld();
    if (autoCut) autoCut->Release();
    return;
  }
  try {
    Run(IntervalBlock{});
    if (autoCut) {
      const IntervalBlock last = autoCut->Release();
      if (last.countA != 0 && (last.countB != 0 || !cross_)) engine_->Process(last.a, last.countA, last.b, last.countB);
    }
  } catch (...) {
  }
}

}  // namespace correlix
