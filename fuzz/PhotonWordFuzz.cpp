// Photon words of the correlator's counting electronics, decoded per channel,
// for both channels at once and word by word; the three roads must agree.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fcs/correlator/core/PhotonWordDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t words = size / 2;
  correlix::PhotonWordDecoder single, both, plain;
  std::vector<uint32_t> one[2];
  for (int channel = 1; channel <= 2; ++channel) {
    uint32_t count = 0;
    const uint32_t* p = single.DecodeBytes(data, words, channel, &count);
    one[channel - 1].assign(p, p + count + 1);  // the remainder follows the intervals
    uint32_t plainCount = 0;
    const uint32_t* q = plain.DecodeBytesPlain(data, words, channel, &plainCount);
    if (plainCount != count) __builtin_trap();
    for (uint32_t i = 0; i <= count; ++i)
      if (q[i] != p[i]) __builtin_trap();
  }
  const uint32_t* out[2] = {nullptr, nullptr};
  uint32_t counts[2] = {0, 0};
  both.DecodeBytesBoth(data, words, out, counts);
  for (int c = 0; c < 2; ++c) {
    if (counts[c] + 1 != one[c].size()) __builtin_trap();
    for (uint32_t i = 0; i <= counts[c]; ++i)
      if (out[c][i] != one[c][i]) __builtin_trap();
  }
  return 0;
}
