#include "fcs/correlator/core/AutoCut.h"

#include <algorithm>
#include <numeric>

namespace correlix {
namespace {

void Shorten(std::vector<uint32_t>& block, uint64_t& amount) {
  if (amount == 0 || block.empty()) return;
  if (block[0] <= amount) {
    block.erase(block.begin());
  } else {
    block[0] -= static_cast<uint32_t>(amount);
  }
  amount = 0;
}

uint64_t SumOf(const std::vector<uint32_t>& v, size_t from, size_t to) {
  return std::accumulate(v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(to),
                         uint64_t{0});
}

}  // namespace

void AutoCut::SetFactors(uint32_t leftHigh, uint32_t rightHigh, uint32_t leftLow, uint32_t rightLow) {
  leftHigh_ = leftHigh;
  rightHigh_ = rightHigh;
  leftLow_ = leftLow;
  rightLow_ = rightLow;
}

HRESULT AutoCut::Reset() {
  a_ = Channel{};
  b_ = Channel{};
  lastLengthA_ = 0;
  inCut_ = false;
  cuts_.clear();
  seen_ = dropped_ = 0;
  return S_OK;
}

bool AutoCut::Burst(Channel& ch, uint64_t firstHalf, uint64_t sum, uint32_t count, uint64_t* straddleMean) {
  const uint64_t j = sum / count;
  const uint64_t f = ch.mean;
  const uint64_t left = f <= 120 ? leftHigh_ : leftLow_;
  const uint64_t right = f <= 120 ? rightHigh_ : rightLow_;
  bool burst = f * right >= j * left;
  *straddleMean = 0;
  if (ch.straddleSum && ch.straddleCount) {
    *straddleMean = 2 * (firstHalf + ch.straddleSum) / (count + ch.straddleCount);
    burst = burst || f * right >= *straddleMean * left;
  }
  return burst;
}

void AutoCut::UpdateMean(Channel& ch, uint64_t blockMean, uint64_t straddleMean) {
  if (ch.mean == 0) {
    ch.mean = static_cast<uint32_t>(blockMean);
  } else {
    ch.mean = static_cast<uint32_t>((uint64_t{ch.mean} * ch.blocks + straddleMean + blockMean) / (ch.blocks + 2));
  }
}

void AutoCut::AlignTimes() {
  if (!cross_) return;
  const uint64_t later = std::max(a_.time, b_.time);
  a_.shorten += later - a_.time;
  b_.shorten += later - b_.time;
  a_.time = b_.time = later;
}

HRESULT AutoCut::Process(const IntervalBlock& block) {
  a_.released.clear();
  b_.released.clear();
  if (block.countA == 0 && block.countB == 0) return S_OK;
  if (block.countA) a_.blocks = std::min(a_.blocks + 1, 10u);
  if (block.countB) b_.blocks = std::min(b_.blocks + 1, 10u);
  seen_ += uint64_t{block.countA} + block.countB;
  std::vector<uint32_t> newA(block.a, block.a + block.countA);
  std::vector<uint32_t> newB(block.b, block.b + block.countB);
  Shorten(newA, a_.shorten);
  Shorten(newB, b_.shorten);
  const uint32_t na = static_cast<uint32_t>(newA.size()), nb = static_cast<uint32_t>(newB.size());
  const uint64_t mA = SumOf(newA, 0, na / 2), sA = mA + SumOf(newA, na / 2, na);
  const uint64_t mB = SumOf(newB, 0, nb / 2), sB = mB + SumOf(newB, nb / 2, nb);
  const bool smallA = na < kSmallBlock, smallB = nb < kSmallBlock;
  if (smallA) {
    a_.released = std::move(a_.current);
    a_.current = std::move(newA);
  }
  if (smallB) {
    b_.released = std::move(b_.current);
    b_.current = std::move(newB);
  }
  if (smallA && smallB) {
    a_.time += sA;
    b_.time += sB;
    a_.straddleSum = b_.straddleSum = 0;
    a_.straddleCount = b_.straddleCount = 0;
    return S_OK;
  }
  bool burst = false;
  uint64_t straddleA = 0, straddleB = 0;
  const bool testA = !smallA, testB = cross_ && !smallB;
  if (testA) burst = Burst(a_, mA, sA, na, &straddleA) || burst;
  if (testB) burst = Burst(b_, mB, sB, nb, &straddleB) || burst;
  a_.straddleSum = smallA ? 0 : sA - mA;
  a_.straddleCount = smallA ? 0 : na;
  b_.straddleSum = smallB ? 0 : sB - mB;
  b_.straddleCount = smallB ? 0 : nb;

  if (inCut_) {
    a_.time += sA;
    b_.time += sB;
    AlignTimes();
    dropped_ += uint64_t{na} + nb;
    if (smallA) a_.current.clear();
    if (smallB) b_.current.clear();
    if (!cuts_.empty()) cuts_.back() = a_.time;
    inCut_ = burst;
    return S_OK;
  }
  if (!smallA) {
    a_.released = std::move(a_.current);
    a_.current = std::move(newA);
  }
  if (!smallB) {
    b_.released = std::move(b_.current);
    b_.current = std::move(newB);
  }
  bool align = false;
  if (burst) {
    inCut_ = true;
    owner_->NotifyCut();
    for (auto* v : {&a_.current, &a_.released, &b_.current, &b_.released}) {
      dropped_ += v->size();
      v->clear();
    }
    const uint64_t start = a_.time - lastLengthA_;
    if (!cuts_.empty() && (cuts_.back() == start || cuts_.back() == a_.time)) {
      cuts_.back() = a_.time + sA;
    } else {
      cuts_.push_back(start);
      cuts_.push_back(a_.time + sA);
    }
    align = true;
  } else {
    if (testA) UpdateMean(a_, sA / na, straddleA);
    if (testB) UpdateMean(b_, sB / nb, straddleB);
  }
  a_.time += sA;
  lastLengthA_ = sA;
  b_.time += sB;
  if (align) AlignTimes();
  return S_OK;
}

HRESULT AutoCut::GetOutput(IntervalBlock* block) {
  *block = {a_.released.data(), static_cast<uint32_t>(a_.released.size()), b_.released.data(),
            static_cast<uint32_t>(b_.released.size())};
  return S_OK;
}

IntervalBlock AutoCut::Release() {
  a_.released = std::move(a_.current);
  b_.released = std::move(b_.current);
  a_.current.clear();
  b_.current.clear();
  IntervalBlock out;
  GetOutput(&out);
  return out;
}

}  // namespace correlix
