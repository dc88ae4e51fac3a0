#pragma once
// Linear part of the portable engine: one channel per tick up to N ticks.
// Counter d holds the photon pairs at exactly d ticks (A before B in cross
// correlation). A photon serves as reference once every photon within N ticks
// after it is known, so pairs that span a block boundary are counted too.
// Owned by PortableCorrelation, under its lock.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace correlix {

class PortableLinearPart {
 public:
  void Configure(uint32_t channels, bool cross);
  void Clear();
  void Process(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB);

  uint32_t Channels() const { return channels_; }
  const std::vector<uint64_t>& Counters() const { return counters_; }
  // Normalisation: time span in ticks and the photon counts.
  uint64_t Time() const { return time_; }
  uint64_t PhotonsA() const { return photonsA_; }
  uint64_t PhotonsB() const { return photonsB_; }

 private:
  void Compact();

  uint32_t channels_ = 0;
  bool cross_ = false;
  std::vector<uint64_t> counters_;
  uint64_t time_ = 0, photonsA_ = 0, photonsB_ = 0;
  uint64_t clockA_ = 0, clockB_ = 0;  // position of the last photon of each channel
  std::vector<uint64_t> pendingA_;    // photons not yet used as reference
  size_t headA_ = 0;
  std::vector<uint64_t> followersB_;  // cross: B photons that may still pair
  size_t headB_ = 0;
};

}  // namespace correlix
