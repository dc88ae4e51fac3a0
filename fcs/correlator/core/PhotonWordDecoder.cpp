#include "fcs/correlator/core/PhotonWordDecoder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "fcs/correlator/core/PhotonTimes.h"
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
};

// Per pattern byte, both channels: their photons' slots and counts, in one
// line of the cache.
struct alignas(64) SlotEntry {
  Lanes32x4 at[2];
  uint32_t count[2];
};

struct PatternTables {
  std::array<PatternEntry, 256> channel[2];
  std::array<SlotEntry, 256> slots;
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
        PatternEntry e{{0, step[1], step[2], step[3]}, step[0], n, n == 0 ? ~0u : 0u, n == 0 ? 0u : step[n]};
        channel[ch][p] = e;
        slots[p].at[ch] = at;
        slots[p].count[ch] = n;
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
  if (HasWideChannelTimes()) {
    std::vector<uint32_t>& out = out_[channel - 1];
    if (out.size() < 4 * count + 8) out.resize(4 * count + 8);
    uint32_t time = 0;
    uint32_t* last = WideChannelTimes(bytes, count, channel - 1, out.data(), &time);
    *intervals = Finish(channel - 1, last, time);
    return out.data();
  }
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
  // Four words a round, so the loop's count and test are paid once for four.
#pragma GCC unroll 4
  for (size_t i = 0; i < count; ++i) {
    const uint16_t w = word(i);
    const uint32_t slot0 = time + (w & 0xFFu);
    const SlotEntry& e = tables.slots[w >> 8];
    if (First) {
      const Lanes32x4 t = e.at[0] + slot0;
      std::memcpy(o1, &t, sizeof t);
      o1 += e.count[0];
    }
    if (Second) {
      const Lanes32x4 t = e.at[1] + slot0;
      std::memcpy(o2, &t, sizeof t);
      o2 += e.count[1];
    }
    time += (w & 0xFFu) + 3;
  }
  if (First) intervals[0] = Finish(0, o1, time);
  if (Second) intervals[1] = Finish(1, o2, time);
}

namespace {

// t[k] -= t[k - 1] for k = n - 1 down to 1, from the back so that every
// difference still sees the time before it.
void Difference(uint32_t* t, size_t n) {
  size_t k = n;
  for (; k >= 9; k -= 8) {
    Lanes32x8 now, before;
    std::memcpy(&now, t + k - 8, sizeof now);
    std::memcpy(&before, t + k - 9, sizeof before);
    now -= before;
    std::memcpy(t + k - 8, &now, sizeof now);
  }
  for (; k >= 2; --k) t[k - 1] -= t[k - 2];
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("popcnt", "default")))
#endif
void CountPhotons(const uint8_t* bytes, size_t first, size_t end, uint32_t count[2]) {
  // Channel 1 on the even bits of the pattern bytes, channel 2 on the odd ones.
  uint64_t one = 0, two = 0;
  size_t i = first;
  for (; i + 4 <= end; i += 4) {
    uint64_t x;
    std::memcpy(&x, bytes + 2 * i, sizeof x);
    one += static_cast<uint64_t>(__builtin_popcountll(x & 0x5500550055005500ull));
    two += static_cast<uint64_t>(__builtin_popcountll(x & 0xAA00AA00AA00AA00ull));
  }
  for (; i < end; ++i) {
    one += static_cast<uint64_t>(__builtin_popcount(bytes[2 * i + 1] & 0x55u));
    two += static_cast<uint64_t>(__builtin_popcount(bytes[2 * i + 1] & 0xAAu));
  }
  count[0] = static_cast<uint32_t>(one);
  count[1] = static_cast<uint32_t>(two);
}

}  // namespace

// Turns the photon times out_[ch][0 .. last) into intervals; the remainder
// is the time from the last photon to the block's end.
uint32_t PhotonWordDecoder::Finish(int ch, uint32_t* last, uint32_t end) {
  uint32_t* t = out_[ch].data();
  const uint32_t n = static_cast<uint32_t>(last - t);
  uint32_t& r = remainder_[ch];
  if (n == 0) {
    r += end;
    t[0] = r;
    return 0;
  }
  const uint32_t lastTime = t[n - 1];
  Difference(t, n);
  t[0] += r;
  r = end - lastTime;
  t[n] = r;
  return n;
}

void PhotonWordDecoder::Split(const uint8_t* bytes, size_t words, size_t parts) {
  parts = std::max<size_t>(1, std::min(parts, kMaxParts));
  bytes_ = bytes;
  parts_ = parts;
  for (size_t k = 0; k < parts; ++k) {
    part_[k] = Part{};
    part_[k].first = words * k / parts;
    part_[k].end = words * (k + 1) / parts;
  }
}

void PhotonWordDecoder::CountPart(size_t k) { CountPhotons(bytes_, part_[k].first, part_[k].end, part_[k].count); }

void PhotonWordDecoder::Place() {
  size_t at[2] = {0, 0};
  for (size_t k = 0; k < parts_; ++k) {
    for (int ch = 0; ch < 2; ++ch) {
      part_[k].at[ch] = at[ch];
      at[ch] += part_[k].count[ch];
    }
  }
  for (int ch = 0; ch < 2; ++ch)
    if (out_[ch].size() < at[ch] + 4) out_[ch].resize(at[ch] + 4);
}

// As DecodeWords, into the part's place; near the part's end the four lanes
// a word writes would reach into the next part, so there the photons are
// written one by one.
void PhotonWordDecoder::DecodePart(size_t k) {
  Part& part = part_[k];
  const SlotEntry* slots = Tables().slots.data();
  // Locals only: the stores through the output pointers could otherwise
  // alias the members, which would be read again after every word.
  const uint8_t* const bytes = bytes_;
  const size_t end = part.end;
  uint32_t* const begin0 = out_[0].data() + part.at[0];
  uint32_t* const begin1 = out_[1].data() + part.at[1];
  uint32_t* const stop0 = begin0 + part.count[0];
  uint32_t* const stop1 = begin1 + part.count[1];
  uint32_t* o0 = begin0;
  uint32_t* o1 = begin1;
  uint32_t time = 0;
  size_t i = part.first;
  // Eight words write at most 32 photons a channel: while both channels have
  // that many still to come in the part, eight words go without the test.
  while (i + 8 <= end && stop0 - o0 >= 32 && stop1 - o1 >= 32) {
    for (int j = 0; j < 8; ++j, ++i) {
      const uint16_t w = WordAt(bytes, i);
      const uint32_t slot0 = time + (w & 0xFFu);
      const SlotEntry& e = slots[w >> 8];
      const Lanes32x4 t0 = e.at[0] + slot0;
      const Lanes32x4 t1 = e.at[1] + slot0;
      std::memcpy(o0, &t0, sizeof t0);
      std::memcpy(o1, &t1, sizeof t1);
      o0 += e.count[0];
      o1 += e.count[1];
      time += (w & 0xFFu) + 3;
    }
  }
  uint32_t* o[2] = {o0, o1};
  uint32_t* const stop[2] = {stop0, stop1};
  for (; i < end; ++i) {
    const uint16_t w = WordAt(bytes, i);
    const uint32_t slot0 = time + (w & 0xFFu);
    const SlotEntry& e = slots[w >> 8];
    for (int ch = 0; ch < 2; ++ch) {
      const Lanes32x4 t = e.at[ch] + slot0;
      if (stop[ch] - o[ch] >= 4) {
        std::memcpy(o[ch], &t, sizeof t);
      } else {
        for (uint32_t j = 0; j < e.count[ch]; ++j) o[ch][j] = t[j];
      }
      o[ch] += e.count[ch];
    }
    time += (w & 0xFFu) + 3;
  }
  part.length = time;
  uint32_t* const begin[2] = {begin0, begin1};
  for (int ch = 0; ch < 2; ++ch) {
    if (part.count[ch] == 0) continue;
    part.last[ch] = begin[ch][part.count[ch] - 1];
    Difference(begin[ch], part.count[ch]);
  }
}

void PhotonWordDecoder::Join(const uint32_t* out[2], uint32_t intervals[2]) {
  for (int ch = 0; ch < 2; ++ch) {
    uint32_t r = remainder_[ch];
    size_t total = 0;
    for (size_t k = 0; k < parts_; ++k) {
      const Part& part = part_[k];
      if (part.count[ch] == 0) {
        r += part.length;
        continue;
      }
      out_[ch][part.at[ch]] += r;
      r = part.length - part.last[ch];
      total += part.count[ch];
    }
    out_[ch][total] = r;
    remainder_[ch] = r;
    out[ch] = out_[ch].data();
    intervals[ch] = static_cast<uint32_t>(total);
  }
}

}  // namespace correlix
