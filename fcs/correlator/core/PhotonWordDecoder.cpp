#include "fcs/correlator/core/PhotonWordDecoder.h"

#include <array>
#include <cstring>

namespace correlix {
namespace {

// Per pattern byte, for one channel: the step to the first photon's slot,
// the four values a word writes (the first is replaced by the interval that
// ends on the first photon; then the slot differences and 3 - last slot), the
// number of photons, and how the running remainder goes on: kept and grown by
// `last` when the word has no photon (keep all ones), else restarted at `last`.
struct PatternEntry {
  uint32_t written[4];
  uint32_t first, count, keep, last;
};

struct PatternTables {
  std::array<PatternEntry, 256> channel[2];
  PatternTables() {
    for (int ch = 0; ch < 2; ++ch) {
      for (int p = 0; p < 256; ++p) {
        uint32_t step[5] = {};
        uint32_t n = 0;
        int last = 0;
        for (int slot = 0; slot < 4; ++slot) {
          if (p & (1 << (2 * slot + ch))) {
            step[n] = static_cast<uint32_t>(n == 0 ? slot : slot - last);
            ++n;
            last = slot;
          }
        }
        step[n] = static_cast<uint32_t>(n == 0 ? 3 : 3 - last);
        PatternEntry e{{0, step[1], step[2], step[3]}, step[0], n, n == 0 ? ~0u : 0u, n == 0 ? 0u : step[n]};
        channel[ch][p] = e;
      }
    }
  }
};

const PatternTables& Tables() {
  static const PatternTables tables;
  return tables;
}

// Branch-free: every word writes four slots and keeps as many as it has photons.
void Step(const PatternEntry& e, uint16_t w, uint32_t& r, uint32_t*& o) {
  r += (w & 0xFFu) + e.first;
  std::memcpy(o, e.written, sizeof e.written);
  o[0] = r;
  o += e.count;
  r = (r & e.keep) + e.last;
}

uint16_t WordAt(const uint8_t* bytes, size_t i) {
  return static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

}  // namespace

PhotonWordDecoder::PhotonWordDecoder() { Tables(); }

void PhotonWordDecoder::Reset() { remainder_[0] = remainder_[1] = 0; }

const uint32_t* PhotonWordDecoder::Decode(const uint16_t* words, size_t count, int channel, uint32_t* intervals) {
  uint32_t n[2] = {};
  const auto word = [words](size_t i) { return words[i]; };
  if (channel == 1) {
    DecodeWords<true, false>(word, count, n);
  } else {
    DecodeWords<false, true>(word, count, n);
  }
  *intervals = n[channel - 1];
  return out_[channel - 1].data();
}

const uint32_t* PhotonWordDecoder::DecodeBytes(const uint8_t* bytes, size_t count, int channel, uint32_t* intervals) {
  uint32_t n[2] = {};
  const auto word = [bytes](size_t i) { return WordAt(bytes, i); };
  if (channel == 1) {
    DecodeWords<true, false>(word, count, n);
  } else {
    DecodeWords<false, true>(word, count, n);
  }
  *intervals = n[channel - 1];
  return out_[channel - 1].data();
}

void PhotonWordDecoder::DecodeBytesBoth(const uint8_t* bytes, size_t count, const uint32_t* out[2],
                                        uint32_t intervals[2]) {
  DecodeWords<true, true>([bytes](size_t i) { return WordAt(bytes, i); }, count, intervals);
  out[0] = out_[0].data();
  out[1] = out_[1].data();
}

template <bool First, bool Second, class Word>
void PhotonWordDecoder::DecodeWords(const Word& word, size_t count, uint32_t intervals[2]) {
  const PatternTables& tables = Tables();
  for (int ch = 0; ch < 2; ++ch)
    if ((ch == 0 ? First : Second) && out_[ch].size() < 4 * count + 4) out_[ch].resize(4 * count + 4);
  uint32_t r1 = remainder_[0], r2 = remainder_[1];
  uint32_t* o1 = out_[0].data();
  uint32_t* o2 = out_[1].data();
  for (size_t i = 0; i < count; ++i) {
    const uint16_t w = word(i);
    if (First) Step(tables.channel[0][w >> 8], w, r1, o1);
    if (Second) Step(tables.channel[1][w >> 8], w, r2, o2);
  }
  if (First) {
    *o1 = r1;
    remainder_[0] = r1;
    intervals[0] = static_cast<uint32_t>(o1 - out_[0].data());
  }
  if (Second) {
    *o2 = r2;
    remainder_[1] = r2;
    intervals[1] = static_cast<uint32_t>(o2 - out_[1].data());
  }
}

}  // namespace correlix
