/*
 * Holds the inner loops of stretched drawing, in three groups. The Blend functions interpolate
 * between two source lines at one weight, the Expand functions widen a single line along a run
 * table, and the Gather functions average pairs of samples for half size, reading swapped data
 * through mapped views. Mix and sum results collect in accumulators that the caller clears
 * beforehand and a Store function later turns into pixels. An expand plan records the walk of
 * Expand once as source indices and weights, so that several lines can be drawn from it. The
 * exported functions mostly bind sample type, pixel size and direction to a few templates.
 */
#include "dataserver/display/engine/StretchKernels.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dataserver/display/engine/AxisLineKernels.h"
#include "dataserver/display/engine/ColorMixKernels.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/foundation/ProcessorFeatures.h"
#include "dataserver/image/MappedLine.h"

namespace {

// Words carry 12 significant bits; the mask drops the upper four, which keeps later table indices
// within 0 to 4095.
template <class S>
inline int Interp(S s0, S s1, int w) {
  if constexpr (sizeof(S) == 1)
    return Interpolate8(s0, s1, w);
  else
    return Interpolate12(s0 & 0xFFF, s1 & 0xFFF, w);
}
// Without a table the value stands for itself; callers that store bytes then cut it to its low
// eight bits.
template <class S>
inline int Look(const BYTE* lut, int v) {
  return lut ? lut[v] : v;
}
// The sum is formed in more than 16 bits so the overflow can be seen: 0xFFF0 + 0x20 gives 0xFFFF
// and not 0x10.
inline WORD AddSat16(WORD a, WORD b) {
  const unsigned s = static_cast<unsigned>(a) + b;
  return static_cast<WORD>(s > 0xFFFF ? 0xFFFF : s);
}
// Accumulators count in sixteenths of a grey level: 2048 gives 128, 4095 gives 255, and anything
// from 4096 on is held at 255.
inline BYTE MixByte(WORD a) { return static_cast<BYTE>(a < 4096 ? a >> 4 : 255); }

// Colour-mix entries of eight pixels put into the accumulators' layout
// (three words a pixel) in registers and added with one saturating add per
// 16 bytes; the same sums as the pixel-by-pixel loop.
class MixStage {
 public:
  // Eight pixels of three words are 24 words, exactly three 16-byte registers.
  static constexpr int kPixels = 8;
  // Keeps the pointer, not the entry, so the table has to stay in place until the group is added.
  void Put(int k, const WORD* entry) { entries_[k] = entry; }
  // Reads eight entries of four words and updates 24 accumulator words; all eight places must have
  // been Put before.
  void AddTo(WORD* acc) const {
#if defined(__SSE2__)
    const __m128i colour = _mm_set_epi32(0, 0, 0xFFFF, -1);  // blue, green, red; the fourth word dropped
    __m128i e[kPixels];
    for (int k = 0; k < kPixels; ++k)
      e[k] = _mm_and_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(entries_[k])), colour);
    // Words: b0 g0 r0 b1 g1 r1 b2 g2 | r2 b3 g3 r3 b4 g4 r4 b5 | g5 r5 b6 g6 r6 b7 g7 r7.
    const __m128i v0 = _mm_or_si128(_mm_or_si128(e[0], _mm_slli_si128(e[1], 6)), _mm_slli_si128(e[2], 12));
    // Pixel 2 straddles two registers: the shift by 12 above kept its blue and green, and the
    // shift down by 4 brings its red to the front here.
    const __m128i v1 = _mm_or_si128(_mm_or_si128(_mm_srli_si128(e[2], 4), _mm_slli_si128(e[3], 2)),
                                    _mm_or_si128(_mm_slli_si128(e[4], 8), _mm_slli_si128(e[5], 14)));
    // Pixel 5 is split the same way, with its blue at the end of v1 and its green and red at the
    // start of v2.
    const __m128i v2 = _mm_or_si128(_mm_or_si128(_mm_srli_si128(e[5], 2), _mm_slli_si128(e[6], 4)),
                                    _mm_slli_si128(e[7], 10));
    const __m128i v[3] = {v0, v1, v2};
    for (int q = 0; q < 3; ++q) {
      __m128i* a = reinterpret_cast<__m128i*>(acc + 8 * q);
      // Unaligned access, since the accumulator is only known to be aligned for words.
      _mm_storeu_si128(a, _mm_adds_epu16(_mm_loadu_si128(a), v[q]));
    }
#else
    AddPartTo(acc, kPixels);
#endif
  }
  // The first k pixels one by one.
  void AddPartTo(WORD* acc, int k) const {
    for (int i = 0; i < k; ++i)
      for (int c = 0; c < 3; ++c) acc[3 * i + c] = AddSat16(acc[3 * i + c], entries_[i][c]);
  }

 private:
  const WORD* entries_[kPixels];
};

// Staging pays off only with the register version, so without it the callers add pixel by pixel.
inline bool StageMixes() {
#if defined(__SSE2__)
  return UseAcceleratedKernels() != 0;
#else
  return false;
#endif
}

template <class S>
void Mix(WORD* acc, const S* s0, const S* s1, const WORD* table, int w, int n) {
  int i = 0;
  if (StageMixes()) {
    MixStage stage;
    for (; i + MixStage::kPixels <= n; i += MixStage::kPixels) {
      // A table entry has four words, hence the factor 4; the accumulator has three a pixel.
      for (int k = 0; k < MixStage::kPixels; ++k) stage.Put(k, table + 4 * Interp(s0[i + k], s1[i + k], w));
      stage.AddTo(acc + 3 * i);
    }
  }
  // Takes what is left after the groups of eight, or the whole line when nothing was staged. With
  // n = 19 it handles pixels 16 to 18.
  for (; i < n; ++i) {
    const WORD* e = table + 4 * Interp(s0[i], s1[i], w);
    acc[3 * i] = AddSat16(acc[3 * i], e[0]);
    acc[3 * i + 1] = AddSat16(acc[3 * i + 1], e[1]);
    acc[3 * i + 2] = AddSat16(acc[3 * i + 2], e[2]);
  }
}
// Adds into 32 bits without clamping; StoreSumT limits the total once, after the last channel.
template <class S>
void Sum(DWORD* acc, const S* s0, const S* s1, const BYTE* lut, int w, int n) {
  for (int i = 0; i < n; ++i) acc[i] += Look<S>(lut, Interp(s0[i], s1[i], w));
}
template <class S, int P, bool Mirrored>
void Grey(BYTE* px, const S* s0, const S* s1, const BYTE* lut, int w, int n) {
  for (int i = 0; i < n; ++i) {
    // Mirrored, element i goes to pixel n - 1 - i, so with n = 5 element 0 lands in pixel 4.
    BYTE* p = px + (Mirrored ? n - 1 - i : i) * P;
    p[0] = p[1] = p[2] = static_cast<BYTE>(Look<S>(lut, Interp(s0[i], s1[i], w)));
  }
}
// Writes one byte in every P from lane on, so three calls with different lanes fill a pixel
// without disturbing each other.
template <class S, int P, bool Mirrored>
void Component(BYTE* lane, const S* s0, const S* s1, const BYTE* lut, int w, int n) {
  for (int i = 0; i < n; ++i) lane[(Mirrored ? n - 1 - i : i) * P] = static_cast<BYTE>(Look<S>(lut, Interp(s0[i], s1[i], w)));
}
template <int P, bool Mirrored>
void StoreMixT(BYTE* px, const WORD* acc, int n) {
  for (int k = 0; k < n; ++k) {
    // Mirrored, acc points one past the last element: pixel 0 reads the three words just before
    // it, pixel 1 the three before those.
    const WORD* a = Mirrored ? acc - 3 * (k + 1) : acc + 3 * k;
    BYTE* p = px + k * P;
    p[0] = MixByte(a[0]);
    p[1] = MixByte(a[1]);
    p[2] = MixByte(a[2]);
  }
}
template <int P, bool Mirrored>
void StoreSumT(BYTE* px, const DWORD* acc, const BYTE* pal, int n) {
  for (int k = 0; k < n; ++k) {
    const DWORD v = Mirrored ? acc[-(k + 1)] : acc[k];
    // Clamped before use as an index, so a sum of 300 takes palette entry 255, or grey 255 without
    // a palette.
    const unsigned index = v > 255 ? 255 : v;
    BYTE* p = px + k * P;
    if (pal) {
      p[0] = pal[index * 4];
      p[1] = pal[index * 4 + 1];
      p[2] = pal[index * 4 + 2];
    } else {
      p[0] = p[1] = p[2] = static_cast<BYTE>(index);
    }
  }
}

// Walks the run table: emit(pixel, value) for every expanded pixel.
template <class S, class Emit>
int Expand(const S* src, const DWORD* runs, DWORD inverse, bool twelve, Emit emit) {
  // b is the sample the current run starts from. The walk reads one more sample for each table
  // entry before the end, so src needs as many samples as the table has entries.
  int b = twelve ? (src[0] & 0xFFF) : src[0];
  const S* next = src + 1;
  int written = 0;
  for (const DWORD* r = runs;; ++r) {
    // Besides the mark itself, an entry whose low half is 0 and high half is not also ends the
    // walk. The last sample is emitted once, without a neighbour to blend with.
    if (*r == kRunEndMark || ((*r & 0xFFFF) == 0 && (*r >> 16) != 0)) {
      emit(written++, b);
      return written;
    }
    const int n = static_cast<int>(*r & 0xFFFF);
    if (n == 0) {
      ++next;  // passed over, the start value kept
      continue;
    }
    const int s = twelve ? (*next++ & 0xFFF) : *next++;
    for (int t = 0; t < n; ++t) {
      // Going from 100 to 200 over a run of 2 with inverse 43690 emits 100, then (6553600 +
      // 4369000) >> 16 = 166. The 64-bit factors come first so that a falling slope stays negative
      // instead of wrapping when multiplied by the unsigned inverse.
      long long v = (static_cast<long long>(b) * 65536 + static_cast<long long>(t) * (s - b) * inverse) >> 16;
      // Keeps the value a valid index into a table of 4096 entries.
      if (twelve) v &= 0xFFF;
      emit(written++, static_cast<int>(v));
    }
    b = s;
  }
}

// Rounds down: 3 and 4 give 3. Two 12-bit samples sum to 8190 at most, well within the 16 bits the
// word sum is cut to.
template <class S>
inline S PairAverage(S a, S b) {
  if constexpr (sizeof(S) == 1)
    return static_cast<S>((a + b) >> 1);
  else
    return static_cast<S>(static_cast<WORD>(a + b) >> 1);
}

// 0 marks a type these kernels do not handle; callers then leave the output untouched.
int Width(int type) { return type == 1 ? 1 : (type == 2 || type == 3) ? 2 : 0; }

// Reads one sample of a line array (mapped when swapped); false when unmappable.
bool ReadSample(ImageWord* lines, int line, int x, int w, void* out, UINT& hint) {
  CMappedViewCache* file = CImageMemoryManager::SwapFileOf(lines);
  // Without a swap file the line entry is a memory address; with one it is a position in that
  // file, which has to be mapped before reading.
  if (!file) {
    std::memcpy(out, reinterpret_cast<BYTE*>(lines[line]) + static_cast<size_t>(x) * w, w);
    return true;
  }
  void* data = nullptr;
  const UINT view = file->MapRange(lines[line] + static_cast<UINT_PTR>(x) * w, w, FALSE, &data, hint);
  if (!view) return false;
  // The sample is copied out before the view is released, as the mapped address may not be used
  // afterwards.
  std::memcpy(out, data, w);
  file->ReleaseRange(view, FALSE);
  hint = view;
  return true;
}

// out k = average of the samples locate(2(first+k)) and locate(2(first+k)+1),
// or of locateA(first+k) and locateB(first+k); a failed read gives 0.
template <class Locate>
void Pairs(void* out, int type, int n, Locate locate) {
  const int w = Width(type);
  if (!w) return;
  // Carried from one read to the next, so that MapRange is told the view that served the previous
  // sample.
  UINT hint = 0;
  for (int k = 0; k < n; ++k) {
    int line0 = 0, x0 = 0, line1 = 0, x1 = 0;
    ImageWord* a = locate(k, 0, line0, x0);
    ImageWord* b = locate(k, 1, line1, x1);
    // Cleared first because an 8-bit read fills just one byte of the word.
    WORD v0 = 0, v1 = 0;
    const bool ok0 = ReadSample(a, line0, x0, w, &v0, hint);
    const bool ok1 = ReadSample(b, line1, x1, w, &v1, hint);
    if (w == 1) {
      static_cast<BYTE*>(out)[k] = ok0 && ok1 ? PairAverage<BYTE>(static_cast<BYTE>(v0), static_cast<BYTE>(v1)) : 0;
    } else {
      static_cast<WORD*>(out)[k] = ok0 && ok1 ? PairAverage<WORD>(v0, v1) : 0;
    }
  }
}

using M = CImageMemoryManager;

}  // namespace

// In the names below, 8 and 16 stand for the sample width, To24 and To32 for 3 and 4 bytes a
// pixel. The a and b lines may be read for n samples each, and w weighs between them.
void BlendMix8(WORD* acc, const BYTE* a, const BYTE* b, const WORD* t, int w, int n) { Mix(acc, a, b, t, w, n); }
void BlendMix16(WORD* acc, const WORD* a, const WORD* b, const WORD* t, int w, int n) { Mix(acc, a, b, t, w, n); }
void BlendSum8(DWORD* acc, const BYTE* a, const BYTE* b, const BYTE* l, int w, int n) { Sum(acc, a, b, l, w, n); }
void BlendSum16(DWORD* acc, const WORD* a, const WORD* b, const BYTE* l, int w, int n) { Sum(acc, a, b, l, w, n); }
void BlendGrey8To24(BYTE* p, const BYTE* a, const BYTE* b, const BYTE* l, int w, int n) { Grey<BYTE, 3, false>(p, a, b, l, w, n); }
void BlendGrey8To32(BYTE* p, const BYTE* a, const BYTE* b, const BYTE* l, int w, int n) { Grey<BYTE, 4, false>(p, a, b, l, w, n); }
void BlendGrey16To24(BYTE* p, const WORD* a, const WORD* b, const BYTE* l, int w, int n) { Grey<WORD, 3, false>(p, a, b, l, w, n); }
void BlendGrey16To32(BYTE* p, const WORD* a, const WORD* b, const BYTE* l, int w, int n) { Grey<WORD, 4, false>(p, a, b, l, w, n); }
void BlendGreyMirrored8To24(BYTE* p, const BYTE* a, const BYTE* b, const BYTE* l, int w, int n) { Grey<BYTE, 3, true>(p, a, b, l, w, n); }
void BlendGreyMirrored8To32(BYTE* p, const BYTE* a, const BYTE* b, const BYTE* l, int w, int n) { Grey<BYTE, 4, true>(p, a, b, l, w, n); }
void BlendGreyMirrored16To24(BYTE* p, const WORD* a, const WORD* b, const BYTE* l, int w, int n) { Grey<WORD, 3, true>(p, a, b, l, w, n); }
void BlendGreyMirrored16To32(BYTE* p, const WORD* a, const WORD* b, const BYTE* l, int w, int n) { Grey<WORD, 4, true>(p, a, b, l, w, n); }
void BlendComponent8To24(BYTE* p, const BYTE* a, const BYTE* b, const BYTE* l, int w, int n) { Component<BYTE, 3, false>(p, a, b, l, w, n); }
void BlendComponent8To32(BYTE* p, const BYTE* a, const BYTE* b, const BYTE* l, int w, int n) { Component<BYTE, 4, false>(p, a, b, l, w, n); }
void BlendComponent16To24(BYTE* p, const WORD* a, const WORD* b, const BYTE* l, int w, int n) { Component<WORD, 3, false>(p, a, b, l, w, n); }
void BlendComponent16To32(BYTE* p, const WORD* a, const WORD* b, const BYTE* l, int w, int n) { Component<WORD, 4, false>(p, a, b, l, w, n); }
void BlendComponentMirrored8To24(BYTE* p, const BYTE* a, const BYTE* b, const BYTE* l, int w, int n) { Component<BYTE, 3, true>(p, a, b, l, w, n); }
void BlendComponentMirrored8To32(BYTE* p, const BYTE* a, const BYTE* b, const BYTE* l, int w, int n) { Component<BYTE, 4, true>(p, a, b, l, w, n); }
void BlendComponentMirrored16To24(BYTE* p, const WORD* a, const WORD* b, const BYTE* l, int w, int n) { Component<WORD, 3, true>(p, a, b, l, w, n); }
void BlendComponentMirrored16To32(BYTE* p, const WORD* a, const WORD* b, const BYTE* l, int w, int n) { Component<WORD, 4, true>(p, a, b, l, w, n); }

// The mirrored stores take the end of the accumulator, not its start; they still write pixels from
// left to right.
void StoreMix24(BYTE* p, const WORD* acc, int n) { StoreMixT<3, false>(p, acc, n); }
void StoreMix32(BYTE* p, const WORD* acc, int n) { StoreMixT<4, false>(p, acc, n); }
void StoreMixMirrored24(BYTE* p, const WORD* end, int n) { StoreMixT<3, true>(p, end, n); }
void StoreMixMirrored32(BYTE* p, const WORD* end, int n) { StoreMixT<4, true>(p, end, n); }
void StoreSum24(BYTE* p, const DWORD* acc, const BYTE* pal, int n) { StoreSumT<3, false>(p, acc, pal, n); }
void StoreSum32(BYTE* p, const DWORD* acc, const BYTE* pal, int n) { StoreSumT<4, false>(p, acc, pal, n); }
void StoreSumMirrored24(BYTE* p, const DWORD* end, const BYTE* pal, int n) { StoreSumT<3, true>(p, end, pal, n); }
void StoreSumMirrored32(BYTE* p, const DWORD* end, const BYTE* pal, int n) { StoreSumT<4, true>(p, end, pal, n); }

namespace {
template <class S>
int ExpandMix(WORD* acc, const S* src, const WORD* table, const DWORD* runs, DWORD inv) {
  // sizeof(S) == 2 tells Expand to mask to 12 bits, which keeps the index 4 * v inside the table.
  if (!StageMixes())
    return Expand(src, runs, inv, sizeof(S) == 2, [&](int k, int v) {
      const WORD* e = table + 4 * v;
      for (int c = 0; c < 3; ++c) acc[3 * k + c] = AddSat16(acc[3 * k + c], e[c]);
    });
  // Pixels come in order; every eighth one adds the staged group.
  MixStage stage;
  // The group is added when its eighth pixel arrives: pixel 7 adds pixels 0 to 7 at acc, pixel 15
  // adds 8 to 15 at acc + 24. This relies on Expand emitting pixel numbers without gaps.
  const int written = Expand(src, runs, inv, sizeof(S) == 2, [&](int k, int v) {
    stage.Put(k % MixStage::kPixels, table + 4 * v);
    if (k % MixStage::kPixels == MixStage::kPixels - 1) stage.AddTo(acc + 3 * (k - (MixStage::kPixels - 1)));
  });
  // With 13 pixels written, rest is 5 and the first five staged entries go to pixels 8 to 12. The
  // other three still point at entries of the previous group and must not be added.
  const int rest = written % MixStage::kPixels;
  stage.AddPartTo(acc + 3 * (written - rest), rest);
  return written;
}
}  // namespace

// Three arrays of n ints for from, to and weight, one int for each full group of eight, and one
// spare: n = 20 needs 60 + 2 + 1 = 63.
size_t StretchExpandPlanInts(int n) {
  const size_t count = static_cast<size_t>(n > 0 ? n : 0);
  return 3 * count + count / 8 + 1;
}

// Describes pixels skip to skip + n - 1 of the expanded line. The plan's arrays lie in the
// caller's storage of StretchExpandPlanInts(n) ints, which must outlive the plan. After false the
// plan may be partly filled and is not to be used.
bool BuildStretchExpandPlan(StretchExpandPlan* plan, int* storage, const DWORD* runs, DWORD inverse, int samples,
                            int skip, int n) {
  if (n <= 0 || skip < 0 || samples <= 0) return false;
  const size_t count = static_cast<size_t>(n);
  *plan = {storage, storage + count, storage + 2 * count, storage + 3 * count, n, true, false};
  // The same walk as Expand, recording where each value comes from.
  int b = 0, next = 1, k = 0;
  // k counts expanded pixels from the line's start, but only those inside the window are stored. A
  // weight of 2^19 or more, eight whole samples in 16.16, gives the plan up.
  const auto put = [&](int from, int to, long long weight) {
    if (k - skip >= 0 && k - skip < n) {
      plan->from[k - skip] = from;
      plan->to[k - skip] = to;
      plan->weight[k - skip] = static_cast<int>(weight);
    }
    ++k;
    return weight < (1 << 19);
  };
  for (const DWORD* r = runs; k < skip + n; ++r) {
    if (*r == kRunEndMark || ((*r & 0xFFFF) == 0 && (*r >> 16) != 0)) {
      // The last sample is its own neighbour at weight 0, so no sample past the end is named.
      put(b, b, 0);
      break;
    }
    const int run = static_cast<int>(*r & 0xFFFF);
    if (run == 0) {
      // A source sample that yields no pixel is passed over; b stays, so the next run still starts
      // from the older sample.
      ++next;
      continue;
    }
    const int s = next++;
    // The run table asks for a sample the line does not have.
    if (s >= samples) return false;
    // With runs 2, 1, end, skip 1 and n 3, the stored pixels are (0, 1, inverse), (1, 2, 0) and
    // (2, 2, 0) as from, to and weight.
    for (int t = 0; t < run && k < skip + n; ++t)
      if (!put(b, s, static_cast<long long>(t) * inverse)) return false;
    b = s;
  }
  // The table ended before the window was full.
  if (k < skip + n) return false;
  FinishStretchExpandPlan(plan, samples);
  return true;
}

// Derives the summary fields from from, to and weight, so it has to run again whenever those
// change. still says that no pixel needs interpolation.
void FinishStretchExpandPlan(StretchExpandPlan* plan, int samples) {
  const int n = plan->n;
  plan->still = true;
  plan->spread = false;
  for (int k = 0; k < n; ++k)
    if (plan->weight[k] != 0) plan->still = false;
  for (int g = 0; 8 * g + 8 <= n; ++g) {
    // Pulled back near the end of the line so that eight samples from base stay inside it. Indices
    // do not fall along the line, so the first from and the last to bound the group.
    const int base = std::min(plan->from[8 * g], samples - 8);
    const int last = plan->to[8 * g + 7];
    // With 100 samples, a group from 95 to 99 gets base 92 and fits in eight samples. One from 10
    // to 30 does not fit and is gathered; one from 80 to 99 reaches the last sample and is taken
    // singly.
    plan->groupBase[g] = samples >= 8 && last - base <= 7 ? base : last <= samples - 2 ? kPlanGather : kPlanSingly;
    if (plan->groupBase[g] < 0) plan->spread = true;
  }
}

namespace {
// Locals, as a byte store could alias the plan itself.
template <class T>
void PackSamples(T* out, const T* src, const int* from, int n) {
  for (int k = 0; k < n; ++k) out[k] = src[from[k]];
}
}  // namespace

// Copies the from sample of each pixel and ignores the weight, so the result equals the expanded
// line only for a plan that is still. Words are copied whole, without the 12-bit mask.
void PackPlannedSamples(void* out, const void* src, bool words, const StretchExpandPlan& plan) {
  if (words)
    PackSamples(static_cast<WORD*>(out), static_cast<const WORD*>(src), plan.from, plan.n);
  else
    PackSamples(static_cast<BYTE*>(out), static_cast<const BYTE*>(src), plan.from, plan.n);
}

// acc belongs to the part being drawn: its first three words are pixel first, not pixel 0 of the
// plan.
void AddPlannedMix(WORD* acc, const void* src, bool words, const WORD* table, const StretchExpandPlan& plan, int first,
                   int count) {
  for (int e = 0; e < count; ++e) {
    const int k = first + e;
    const int b = words ? static_cast<const WORD*>(src)[plan.from[k]] & 0xFFF : static_cast<const BYTE*>(src)[plan.from[k]];
    const int s = words ? static_cast<const WORD*>(src)[plan.to[k]] & 0xFFF : static_cast<const BYTE*>(src)[plan.to[k]];
    // The weight already holds t * inverse, so the value matches what Expand computes for the same
    // pixel.
    long long v = (static_cast<long long>(b) * 65536 + static_cast<long long>(s - b) * plan.weight[k]) >> 16;
    if (words) v &= 0xFFF;
    const WORD* entry = table + 4 * v;
    for (int c = 0; c < 3; ++c) acc[3 * e + c] = AddSat16(acc[3 * e + c], entry[c]);
  }
}

int ExpandMix8(WORD* acc, const BYTE* src, const WORD* table, const DWORD* runs, DWORD inv) {
  return ExpandMix(acc, src, table, runs, inv);
}
int ExpandMix16(WORD* acc, const WORD* src, const WORD* table, const DWORD* runs, DWORD inv) {
  return ExpandMix(acc, src, table, runs, inv);
}
// The sums take the whole 32 bits, so many channels never wrap.
int ExpandSum8(DWORD* acc, const BYTE* src, const BYTE* lut, const DWORD* runs, DWORD inv) {
  return Expand(src, runs, inv, false, [&](int k, int v) { acc[k] += lut ? lut[v] : v; });
}
// Without a table a 12-bit line adds 0, unlike the 8-bit version, which adds the raw value.
int ExpandSum16(DWORD* acc, const WORD* src, const BYTE* lut, const DWORD* runs, DWORD inv) {
  return Expand(src, runs, inv, true, [&](int k, int v) { acc[k] += lut ? lut[v] : 0; });
}
int ExpandComponent8To24(BYTE* lane, const BYTE* src, const BYTE* lut, const DWORD* runs, DWORD inv) {
  return Expand(src, runs, inv, false, [&](int k, int v) { lane[3 * k] = static_cast<BYTE>(lut ? lut[v] : v); });
}
int ExpandComponent8To32(BYTE* lane, const BYTE* src, const BYTE* lut, const DWORD* runs, DWORD inv) {
  return Expand(src, runs, inv, false, [&](int k, int v) { lane[4 * k] = static_cast<BYTE>(lut ? lut[v] : v); });
}
// Without a table the lane keeps its old bytes, but the walk still runs and returns the pixel
// count.
int ExpandComponent16To24(BYTE* lane, const WORD* src, const BYTE* lut, const DWORD* runs, DWORD inv) {
  return Expand(src, runs, inv, true, [&](int k, int v) { if (lut) lane[3 * k] = lut[v]; });
}
int ExpandComponent16To32(BYTE* lane, const WORD* src, const BYTE* lut, const DWORD* runs, DWORD inv) {
  return Expand(src, runs, inv, true, [&](int k, int v) { if (lut) lane[4 * k] = lut[v]; });
}

// first counts samples in the two source lines; the output begins at 0. Other types write nothing.
void AverageLinePair(void* out, const void* a, const void* b, int type, int first, int n) {
  if (type == 1) {
    const BYTE* x = static_cast<const BYTE*>(a) + first;
    const BYTE* y = static_cast<const BYTE*>(b) + first;
    for (int k = 0; k < n; ++k) static_cast<BYTE*>(out)[k] = PairAverage<BYTE>(x[k], y[k]);
  } else if (type == 2 || type == 3) {
    const WORD* x = static_cast<const WORD*>(a) + first;
    const WORD* y = static_cast<const WORD*>(b) + first;
    for (int k = 0; k < n; ++k) static_cast<WORD*>(out)[k] = PairAverage<WORD>(x[k], y[k]);
  }
}

// Both samples of a pair have the same line number and differ in line array and sample position,
// as when the halved axis is not the one walked.
void GatherAlongLinesFromTwo(void* out, ImageWord* linesA, ImageWord* linesB, int type, int sampleA, int sampleB,
                             int first, int n) {
  Pairs(out, type, n, [&](int k, int which, int& line, int& x) {
    line = first + k;
    x = which ? sampleB : sampleA;
    return which ? linesB : linesA;
  });
}

// Here the walked index picks the plane's line array, so it is looked up again for each sample.
void GatherAlongPlanesFromTwo(void* out, ImageWord* planesA, ImageWord* planesB, int type, int xA, int yA, int xB,
                              int yB, int first, int n) {
  Pairs(out, type, n, [&](int k, int which, int& line, int& x) {
    line = which ? yB : yA;
    x = which ? xB : xA;
    return M::Child(which ? planesB : planesA, first + k);
  });
}

// Walks the times, then picks one of the two planes within each; the line and sample positions may
// differ as well.
void GatherAlongTimesFromTwo(void* out, ImageWord* times, int type, int xA, int yA, int zA, int xB, int yB, int zB,
                             int first, int n) {
  Pairs(out, type, n, [&](int k, int which, int& line, int& x) {
    line = which ? yB : yA;
    x = which ? xB : xA;
    return M::Child(M::Child(times, first + k), which ? zB : zA);
  });
}

int GatherPairsAlongSamples(void* out, ImageWord* lines, int line, int type, int first, int n) {
  const int w = Width(type);
  // An unknown type has nothing to do and is no failure; 0 is kept for a line that cannot be
  // mapped.
  if (!w) return 1;
  CMappedLine mapped;
  // The mapping starts at sample 0 and must reach the last pair: first = 10 and n = 5 map 30
  // samples, of which 20 to 29 are read.
  const BYTE* data = mapped.Map(lines, line, 1, static_cast<size_t>(2 * first + 2 * n) * w, false);
  if (!data) return 0;
  if (w == 1) {
    const BYTE* s = data + 2 * first;
    for (int k = 0; k < n; ++k) static_cast<BYTE*>(out)[k] = PairAverage<BYTE>(s[2 * k], s[2 * k + 1]);
  } else {
    const WORD* s = reinterpret_cast<const WORD*>(data) + 2 * first;
    for (int k = 0; k < n; ++k) static_cast<WORD*>(out)[k] = PairAverage<WORD>(s[2 * k], s[2 * k + 1]);
  }
  return 1;
}

void GatherPairsAlongLines(void* out, ImageWord* lines, int type, int x, int first, int n) {
  Pairs(out, type, n, [&](int k, int which, int& line, int& sx) {
    line = 2 * (first + k) + which;
    sx = x;
    return lines;
  });
}

void GatherPairsAlongPlanes(void* out, ImageWord* planes, int type, int x, int y, int first, int n) {
  Pairs(out, type, n, [&](int k, int which, int& line, int& sx) {
    line = y;
    sx = x;
    return M::Child(planes, 2 * (first + k) + which);
  });
}

void GatherPairsAlongTimes(void* out, ImageWord* times, int type, int x, int y, int z, int first, int n) {
  Pairs(out, type, n, [&](int k, int which, int& line, int& sx) {
    line = y;
    sx = x;
    return M::Child(M::Child(times, 2 * (first + k) + which), z);
  });
}

// A single scratch block holds n row pointers followed by the n * m words they point into, so it
// is freed as one through the returned pointer. The words are not cleared.
WORD** AllocRowBlock(int n, int m) {
  if (n <= 0 || m < 0) return nullptr;
  // Widened before multiplying, so large tables do not overflow int.
  const size_t bytes = static_cast<size_t>(n) * sizeof(WORD*) + static_cast<size_t>(n) * m * sizeof(WORD);
  auto* block = static_cast<WORD**>(ScratchAlloc(bytes));
  if (!block) return nullptr;
  auto* rows = reinterpret_cast<WORD*>(block + n);
  for (int k = 0; k < n; ++k) block[k] = rows + static_cast<size_t>(k) * m;
  return block;
}

// Copies the bytes whose mask bit is set and keeps the others, taking bits from the lowest up.
// mask must already point at the byte holding the first bit, since just bitOffset modulo 8 is
// used.
void MaskedCopyBytes(BYTE* dst, const BYTE* src, const BYTE* mask, int bitOffset, int n) {
  int r = bitOffset % 8;
  int k = 0;
  if (r > 0) {
    // Uses up the first, partly used mask byte: an offset of 5 handles three pixels from bits 5 to
    // 7, after which the mask is byte aligned.
    for (; k < n && r < 8; ++k, ++r)
      if ((*mask >> r) & 1) dst[k] = src[k];
    ++mask;
  }
  // Body: eight bytes per mask byte, through a 256-entry table of byte masks.
  static const auto expand = [] {
    struct Table {
      unsigned long long m[256];
    } t{};
    // Bit b of the mask value opens byte b of the word: 5 gives 0xFF00FF, which selects bytes 0
    // and 2. Built once, on the first call.
    for (int v = 0; v < 256; ++v)
      for (int b = 0; b < 8; ++b)
        if ((v >> b) & 1) t.m[v] |= 0xFFull << (8 * b);
    return t;
  }();
  for (; k + 8 <= n; k += 8, ++mask) {
    const unsigned long long m = expand.m[*mask];
    if (!m) continue;
    unsigned long long d, s;
    // Copied through memcpy because dst and src need not be aligned to eight bytes.
    std::memcpy(&d, dst + k, 8);
    std::memcpy(&s, src + k, 8);
    // Unselected bytes are written back with the value just read, so another thread must not
    // change them meanwhile.
    d = (d & ~m) | (s & m);
    std::memcpy(dst + k, &d, 8);
  }
  // At most seven pixels remain, taken from the low bits of the next mask byte; with none left
  // that byte is not read.
  for (int b = 0; k < n; ++k, ++b)
    if ((*mask >> b) & 1) dst[k] = src[k];
}
