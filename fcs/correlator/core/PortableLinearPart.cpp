/*
 * Turns photon intervals into running tick positions and counts, for each reference photon, the
 * later photons at each distance below N. Process appends to queues that outlive the call, so a
 * reference whose window is still open waits for later blocks. The head indices mark what is used
 * up, and Compact drops that front part at the end of each call.
 */
#include "fcs/correlator/core/PortableLinearPart.h"

#include <algorithm>

namespace correlix {

void PortableLinearPart::Configure(uint32_t channels, bool cross) {
  channels_ = channels;
  cross_ = cross;
  counters_.assign(channels, 0);
  Clear();
}

void PortableLinearPart::Clear() {
  std::fill(counters_.begin(), counters_.end(), 0);
  time_ = photonsA_ = photonsB_ = clockA_ = clockB_ = 0;
  pendingA_.clear();
  followersB_.clear();
  headA_ = headB_ = 0;
}

// Erasing only when the used part is over half the queue moves fewer entries than it drops: head
// 5000 of 9000 is erased, 5000 of 12000 stays.
void PortableLinearPart::Compact() {
  if (headA_ > 4096 && headA_ * 2 > pendingA_.size()) {
    pendingA_.erase(pendingA_.begin(), pendingA_.begin() + static_cast<std::ptrdiff_t>(headA_));
    headA_ = 0;
  }
  if (headB_ > 4096 && headB_ * 2 > followersB_.size()) {
    followersB_.erase(followersB_.begin(), followersB_.begin() + static_cast<std::ptrdiff_t>(headB_));
    headB_ = 0;
  }
}

void PortableLinearPart::Process(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB) {
  const uint64_t n = channels_;
  uint64_t* s = counters_.data();
  for (uint32_t i = 0; i < countA; ++i) pendingA_.push_back(clockA_ += a[i]);
  if (!cross_) {
    // A photon is a reference once the newest photon lies N or more ticks after it.
    const uint64_t last = clockA_;
    const uint64_t* p = pendingA_.data();
    const size_t size = pendingA_.size();
    size_t h = headA_;
    // With N = 100 and photons at 50, 120 and 150, reference 50 counts distance 70 and stops at
    // 100; 120 stays pending.
    while (h < size && last - p[h] >= n) {
      const uint64_t ref = p[h];
      for (size_t j = h + 1; j < size; ++j) {
        const uint64_t d = p[j] - ref;
        if (d >= n) break;
        ++s[d];
      }
      time_ = ref;
      ++h;
    }
    photonsA_ += h - headA_;
    photonsB_ = photonsA_;
    headA_ = h;
    Compact();
    return;
  }
  for (uint32_t i = 0; i < countB; ++i) followersB_.push_back(clockB_ += b[i]);
  photonsA_ += countA;
  photonsB_ += countB;
  time_ = std::max(clockA_, clockB_);
  const uint64_t lastB = clockB_;
  const uint64_t* q = followersB_.data();
  const size_t sizeB = followersB_.size();
  while (headA_ < pendingA_.size() && lastB >= pendingA_[headA_] + n) {
    const uint64_t ref = pendingA_[headA_];
    while (headB_ < sizeB && q[headB_] <= ref) ++headB_;  // same tick is passed over
    // The scan leaves headB_ alone, because the next reference may pair with the same B photons.
    for (size_t j = headB_; j < sizeB; ++j) {
      const uint64_t d = q[j] - ref;
      if (d >= n) break;
      ++s[d];
    }
    ++headA_;
  }
  Compact();
}

}  // namespace correlix
