#include "fcs/correlator/core/PhotonWordDecoder.h"

#include <array>
#include <cstring>

#include "fcs/correlator/core/VectorVariants.h"

namespace correlix {
namespace {

typedef uint32_t Lanes32x4 __attribute__((vector_size(16)));

// Per pattern byte, for one channel: the step to the first photon's slot,
// the four values a word writes (the first is replaced by the interval that
// ends on the first photon; then the slot differences and 3 - last slot), the
// number of photons, and how the running remainder goes on: kept and grown by
// `last` when the word has no photon (keep all ones), else restarted at `last`.
struct PatternEntry {
  uint32_t written[4];
  uint32_t first, count, keep, last;
  Lanes32x4 at;  // the photons' slots, in order
};

struct PatternTables {
  std::array<PatternEntry, 256> channel[2];
  PatternTables() {
    for (int ch = 0; ch < 2; ++ch) {
      for (int p = 0; p < 256; ++p) {
        uint32_t step[5] = {};
        Lanes32x4 at = {0, 0, 0, 0};
        uint32_t n = 0;
        int last = 0;
        for (int slot = 0; slot < 4; ++slot) {
          if (p & (1 << (2 * slot + ch))) {
            step[n] = static_cast<uint32_t>(n == 0 ? slot : slot - last);
            at[n] = static_cast<uint32_t>(slot);
            ++n;
            last = slot;
          }
        }
        step[n] = static_cast<uint32_t>(n == 0 ? 3 : 3 - last);
        PatternEntry e{{0, step[1], step[2], step[3]}, step[0], n, n == 0 ? ~0u : 0u, n == 0 ? 0u : step[n], at};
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

const uint32_t* PhotonWordDecoder::DecodeBytesPlain(const uint8_t* bytes, size_t count, int channel,
                                                    uint32_t* intervals) {
  const int ch = channel - 1;
  const auto& table = Tables().channel[ch];
  if (out_[ch].size() < 4 * count + 4) out_[ch].resize(4 * count + 4);
  uint32_t r = remainder_[ch];
  uint32_t* o = out_[ch].data();
  for (size_t i = 0; i < count; ++i) {
    const uint16_t w = WordAt(bytes, i);
    Step(table[w >> 8], w, r, o);
  }
  *o = r;
  remainder_[ch] = r;
  *intervals = static_cast<uint32_t>(o - out_[ch].data());
  return out_[ch].data();
}

// Time runs from the slot 3 of the word before the block, modulo 2^32 like
// the remainder: a word's slot s lies at the time after the previous word
// plus T plus s, and the word ends 3 ticks after its slot 0. So each word
// writes its photons' times without waiting for the previous word's photons,
// and the intervals are the differences of neighbouring times.
template <bool First, bool Second, class Word>
void PhotonWordDecoder::DecodeWords(const Word& word, size_t count, uint32_t intervals[2]) {
  const PatternTables& tables = Tables();
  for (int ch = 0; ch < 2; ++ch)
    if ((ch == 0 ? First : Second) && out_[ch].size() < 4 * count + 4) out_[ch].resize(4 * count + 4);
  // A channel not decoded here is not touched: the two channels may be
  // decoded at the same time on two threads.
  uint32_t* o1 = First ? out_[0].data() : nullptr;
  uint32_t* o2 = Second ? out_[1].data() : nullptr;
  uint32_t time = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint16_t w = word(i);
    const uint32_t slot0 = time + (w & 0xFFu);
    if (First) {
      const PatternEntry& e = tables.channel[0][w >> 8];
      const Lanes32x4 t = e.at + slot0;
      std::memcpy(o1, &t, sizeof t);
      o1 += e.count;
    }
    if (Second) {
      const PatternEntry& e = tables.channel[1][w >> 8];
      const Lanes32x4 t = e.at + slot0;
      std::memcpy(o2, &t, sizeof t);
      o2 += e.count;
    }
    time = slot0 + 3;
  }
  if (First) intervals[0] = Finish(0, o1, time);
  if (Second) intervals[1] = Finish(1, o2, time);
}

// Turns the photon times out_[ch][0 .. last) into intervals, from the back
// so that every difference still sees the time before it; the remainder is
// the time from the last photon to the block's end.
uint32_t PhotonWordDecoder::Finish(int ch, uint32_t* last, uint32_t end) {
  uint32_t* t = out_[ch].data();
  size_t k = static_cast<size_t>(last - t);
  const uint32_t n = static_cast<uint32_t>(k);
  uint32_t& r = remainder_[ch];
  if (n == 0) {
    r += end;
    t[0] = r;
    return 0;
  }
  const uint32_t lastTime = t[n - 1];
  for (; k >= 9; k -= 8) {
    Lanes32x8 now, before;
    std::memcpy(&now, t + k - 8, sizeof now);
    std::memcpy(&before, t + k - 9, sizeof before);
    now -= before;
    std::memcpy(t + k - 8, &now, sizeof now);
  }
  for (; k >= 2; --k) t[k - 1] -= t[k - 2];
  t[0] += r;
  r = end - lastTime;
  t[n] = r;
  return n;
}

}  // namespace correlix
