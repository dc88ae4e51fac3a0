#include "fcs/correlator/core/PhotonWordDecoder.h"

#include <array>

namespace correlix {
namespace {

// Per pattern byte: the number n of photons of the channel and the n + 1
// steps (first slot, slot differences, 3 - last slot).
struct PatternEntry {
  uint8_t count;
  uint8_t step[5];
};

struct PatternTables {
  std::array<PatternEntry, 256> channel[2];
  PatternTables() {
    for (int ch = 0; ch < 2; ++ch) {
      for (int p = 0; p < 256; ++p) {
        PatternEntry e{};
        int last = 0;
        for (int slot = 0; slot < 4; ++slot) {
          if (p & (1 << (2 * slot + ch))) {
            e.step[e.count] = static_cast<uint8_t>(e.count == 0 ? slot : slot - last);
            ++e.count;
            last = slot;
          }
        }
        e.step[e.count] = static_cast<uint8_t>(e.count == 0 ? 3 : 3 - last);
        channel[ch][p] = e;
      }
    }
  }
};

const PatternTables& Tables() {
  static const PatternTables tables;
  return tables;
}

}  // namespace

PhotonWordDecoder::PhotonWordDecoder() { Tables(); }

void PhotonWordDecoder::Reset() { remainder_[0] = remainder_[1] = 0; }

const uint32_t* PhotonWordDecoder::Decode(const uint16_t* words, size_t count, int channel, uint32_t* intervals) {
  return DecodeWords([words](size_t i) { return words[i]; }, count, channel, intervals);
}

const uint32_t* PhotonWordDecoder::DecodeBytes(const uint8_t* bytes, size_t count, int channel, uint32_t* intervals) {
  return DecodeWords([bytes](size_t i) { return static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)); },
                     count, channel, intervals);
}

template <class Word>
const uint32_t* PhotonWordDecoder::DecodeWords(const Word& word, size_t count, int channel, uint32_t* intervals) {
  const auto& table = Tables().channel[channel - 1];
  std::vector<uint32_t>& out = out_[channel - 1];
  if (out.size() < 4 * count + 4) out.resize(4 * count + 4);
  uint32_t r = remainder_[channel - 1];
  uint32_t* o = out.data();
  // Branch-free: every word writes four slots and keeps as many as it has photons.
  for (size_t i = 0; i < count; ++i) {
    const uint16_t w = word(i);
    const PatternEntry& e = table[w >> 8];
    r += (w & 0xFFu) + e.step[0];
    o[0] = r;
    o[1] = e.step[1];
    o[2] = e.step[2];
    o[3] = e.step[3];
    o += e.count;
    r = e.count ? e.step[e.count] : r;
  }
  *o = r;
  remainder_[channel - 1] = r;
  *intervals = static_cast<uint32_t>(o - out.data());
  return out.data();
}

}  // namespace correlix
