/*
 * Sums ticks and photons straight from the packed words. ConsumeWords takes whole strides first
 * and then single words, so it still ends on the exact word that reaches the limit. CountPhotons
 * looks up each high byte in a table built on first use, while FindTrigger only tests the raw bits
 * with a mask.
 */
#include "hardware/fcs/PhotonWords.h"

#include <algorithm>
#include <array>

namespace yrel::hardware {
namespace {

constexpr int64_t kLimit = int64_t(1) << 31;
constexpr size_t kStride = 512;

// Photons of channel 1 (low nibble of the entry) and channel 2 (high) per high byte.
const std::array<uint8_t, 256>& PhotonTable() {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
      int one = 0, two = 0;
      for (int slot = 0; slot < 4; ++slot) {
        one += b >> (2 * slot) & 1;
        two += b >> (2 * slot + 1) & 1;
      }
      // Each count is at most 4, so a nibble holds it: byte 0x07 has two channel-1 bits and one
      // channel-2 bit and gives 0x12.
      t[size_t(b)] = uint8_t(one | two << 4);
    }
    return t;
  }();
  return table;
}

int64_t StrideTicks(const uint16_t* words, size_t n) {
  uint32_t sum = 0;
  // At most 512 x 258 = 132096, far inside 32 bits.
  for (size_t i = 0; i < n; ++i) sum += (words[i] & 0xFFu) + 3u;
  return int64_t(sum);
}

}  // namespace

FcsConsumed ConsumeWords(const uint16_t* words, size_t count, int64_t missing) {
  FcsConsumed out;
  const int64_t limit = std::min(missing, kLimit);
  if (limit <= 0 || count == 0) return out;
  while (count - out.words >= kStride) {
    const int64_t stride = StrideTicks(words + out.words, kStride);
    // The loop below finds the last word inside this stride.
    if (out.ticks + stride >= limit) break;
    out.ticks += stride;
    out.words += kStride;
  }
  while (out.words < count) {
    out.ticks += (words[out.words] & 0xFF) + 3;
    ++out.words;
    if (out.ticks >= limit) break;
  }
  return out;
}

void CountPhotons(const uint16_t* words, size_t count, uint64_t* channel1, uint64_t* channel2) {
  const std::array<uint8_t, 256>& table = PhotonTable();
  uint64_t one = 0, two = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t entry = table[words[i] >> 8];
    one += entry & 0xF;
    two += entry >> 4;
  }
  *channel1 += one;
  *channel2 += two;
}

size_t FindTrigger(const uint16_t* words, size_t count, long channel) {
  const uint16_t mask = channel == 2 ? 0xAA00 : 0x5500;
  for (size_t i = 0; i < count; ++i)
    if (words[i] & mask) return i;
  return count;
}

}  // namespace yrel::hardware
