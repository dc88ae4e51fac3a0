/*
 * Classifies and sums one channel's samples row by row, after translating them through the
 * channel's display table. Each worker first builds a table indexed by raw sample that already
 * holds the outcome of the threshold test, so the pixel loops do a lookup instead of comparisons.
 * A Section then supplies the rows: Fetch must succeed before Row is read. The two mean workers
 * add packed entries in short blocks and split them into wide totals, while the area worker sums
 * in doubles because it also needs squares. A failed Fetch ends a worker with 0, and output planes
 * or row arrays may then be partly filled.
 */
#include "dataserver/display/engine/ThresholdWorkers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dataserver/display/engine/RenderParameters.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/SectionRowReader.h"

namespace {

// The helpers below take anything that is not 8-bit for 12-bit, so the workers call this before
// using the type.
bool Supported(const ThresholdSection& at) {
  return at.axisPair >= 0 && at.axisPair <= 11 && (at.type == kImageType8Bit || at.type == kImageType12Bit);
}
int Values(int type) { return type == kImageType8Bit ? 256 : 4096; }
// The untyped table must match `type`: bytes for 8-bit, words for 12-bit. `v` must be less than
// Values(type).
int DisplayValue(const void* table, int type, int v) {
  return type == kImageType8Bit ? static_cast<const BYTE*>(table)[v] : static_cast<const WORD*>(table)[v];
}
// Sample index into a table of the type (12-bit words by their low 12 bits).
int SampleAt(const BYTE* row, int type, int x) {
  // The mask keeps a word with stray high bits inside the 4096 entries; 0x1005 reads entry 5.
  return type == kImageType8Bit ? row[x] : reinterpret_cast<const WORD*>(row)[x] & 0xFFF;
}

// Packed entries hold value + one count in the high bits; a block of them
// is summed in 32 bits and split before the value sum can reach the count:
// 16 pixels of 12-bit values, 4095 of 8-bit values.
struct Packing {
  // 8-bit: 4095 * 255 = 1044225 stays below 2^20, and a count of 4095 just fits the 12 bits above
  // it. 12-bit: 16 * 4095 = 65520 is far below 2^22. A longer 8-bit block would overflow the
  // count, so shift and block length must be changed together.
  int countShift;
  int block;
  DWORD Entry(int value) const { return static_cast<DWORD>(value) + (1u << countShift); }
};
Packing PackingOf(int type) { return type == kImageType8Bit ? Packing{20, 4095} : Packing{22, 16}; }

struct Totals {
  unsigned long long count = 0, sum = 0;
  // Splits one block's sum. With shift 20, the values 10, 20 and 30 arrive as 3 * 2^20 + 60 and
  // add 3 to the count and 60 to the sum. It must be called at least once per block, before the 32
  // bits run over.
  void Add(DWORD packed, const Packing& k) {
    count += packed >> k.countShift;
    sum += packed & ((1u << k.countShift) - 1);
  }
};

// The section's row reader over whole rows at the position.
struct Section {
  // The plane is passed separately and at.plane is ignored here, so that a caller can step through
  // planes with one ThresholdSection.
  Section(const ThresholdSection& at, const CImageGeometry& g, ImageWord* root, int plane)
      : reader(root, at.axisPair, at.time, plane, at.line, at.sample, 0, Width(at, g), 0) {}
  // Static because it runs in the initialiser list, before `reader` exists. The workers have
  // already called GetSectionSize successfully when they get here.
  static int Width(const ThresholdSection& at, const CImageGeometry& g) {
    int w = 0, h = 0;
    GetSectionSize(&w, &h, g, at.axisPair);
    return w;
  }
  CSectionRowReader reader;
};

}  // namespace

// Writes both output planes and gathers the statistics in the same pass. Count, mean and deviation
// are stored after the last row, so a failed read leaves them unchanged.
int AccumulateThresholdArea(const BytePlane& combined, const BytePlane& classes, const ThresholdSection& at,
                            const CImageGeometry& g, ImageWord* root, const void* table, const BytePlane& mask,
                            int low, int high, double* count, double* mean, double* deviation) {
  if (!combined.rows || !classes.rows || !mask.rows || !root || !table || !count || !mean || !deviation ||
      !Supported(at))
    return 0;
  int W = 0, H = 0;
  if (!GetSectionSize(&W, &H, g, at.axisPair)) return 0;
  // Works on the area common to the section and the three planes; output pixels outside it are not
  // written.
  W = std::min({W, combined.width, classes.width, mask.width});
  H = std::min({H, combined.height, classes.height, mask.height});
  const int values = Values(at.type);
  CScratchBlock entries(sizeof(DWORD) * values);
  Section section(at, g, root, at.plane);
  if (!entries || !section.reader.Ready()) return 0;
  DWORD* e = entries.Get<DWORD>();
  // An entry holds the display value in its low 16 bits and the class byte above them. With low =
  // 50, a display value of 30 becomes 0xFD001E.
  for (int v = 0; v < values; ++v) {
    const int d = DisplayValue(table, at.type, v);
    e[v] = static_cast<DWORD>(d) | (d < low ? 0xFDu << 16 : d > high ? 0xFEu << 16 : 0u);
  }
  // Count, sum and sum of squares give the mean and the sample deviation with divisor n - 1, cut
  // to a whole number. Values 10 and 13 give s = 23 and q = 269, a variance of 4.5 and a deviation
  // of 2. Fewer than two pixels give 0, and a variance made slightly negative by rounding is
  // raised to 0.
  unsigned long long n = 0;
  double s = 0, q = 0;
  for (int r = 0; r < H; ++r) {
    if (!section.reader.Fetch(at.channel, at.type, r)) return 0;
    const BYTE* row = section.reader.Row(0);
    BYTE* cls = classes.rows[r];
    BYTE* comb = combined.rows[r];
    const BYTE* m = mask.rows[r];
    for (int x = 0; x < W; ++x) {
      const DWORD entry = e[SampleAt(row, at.type, x)];
      const BYTE c = static_cast<BYTE>(entry >> 16);
      cls[x] = c;
      comb[x] = c | m[x];
      // A pixel counts when its class and its region byte are both zero, which is exactly where
      // the combined plane holds 0.
      if (!c && !m[x]) {
        const double v = entry & 0xFFFF;
        ++n, s += v, q += v * v;
      }
    }
  }
  *count = static_cast<double>(n);
  *mean = n ? s / n : 0;
  *deviation = q != 0 && n > 1 ? std::trunc(std::sqrt(std::max(0.0, (q - s * s / n) / (n - 1)))) : 0;
  return 1;
}

int RenderThresholdClasses(const BytePlane& out, const ThresholdSection& at, const CImageGeometry& g,
                           ImageWord* root, const void* table, int low, int high, BYTE below, BYTE within,
                           BYTE above) {
  if (!out.rows || !root || !table || !Supported(at)) return 0;
  int W = 0, H = 0;
  if (!GetSectionSize(&W, &H, g, at.axisPair)) return 0;
  W = std::min(W, out.width);
  H = std::min(H, out.height);
  const int values = Values(at.type);
  CScratchBlock classes(values);
  Section section(at, g, root, at.plane);
  if (!classes || !section.reader.Ready()) return 0;
  BYTE* k = classes.Get();
  // Decides the class once per possible sample. The low bound is tested first, so if low exceeds
  // high, a value under both counts as below.
  for (int v = 0; v < values; ++v) {
    const int d = DisplayValue(table, at.type, v);
    k[v] = d < low ? below : d > high ? above : within;
  }
  for (int r = 0; r < H; ++r) {
    if (!section.reader.Fetch(at.channel, at.type, r)) return 0;
    const BYTE* row = section.reader.Row(0);
    for (int x = 0; x < W; ++x) out.rows[r][x] = k[SampleAt(row, at.type, x)];
  }
  return 1;
}

// Mask bits belong to the rectangle as passed in, even where it is clipped to the section. An
// empty selection succeeds with count 0 and mean 0.
int AccumulateRegionMean(double* count, double* mean, const ThresholdSection& at, int firstPlane, int lastPlane,
                         const CImageGeometry& g, ImageWord* root, const void* table, const BYTE* mask, int left,
                         int top, int right, int bottom, int low, int high) {
  if (!count || !mean || !root || !table || !mask || !Supported(at) || right <= left || bottom <= top) return 0;
  int W = 0, H = 0;
  if (!GetSectionSize(&W, &H, g, at.axisPair)) return 0;
  const int values = Values(at.type);
  const Packing k = PackingOf(at.type);
  CScratchBlock entries(sizeof(DWORD) * values * 2);
  if (!entries) return 0;
  // Index mask bit * 256 + sample (8-bit) or sample * 2 + mask bit (12-bit).
  DWORD* e = entries.Get<DWORD>();
  // The mask bit is part of the index, so masked-out samples add 0 without a branch. Sample 7 with
  // its bit set is entry 263 for 8-bit and entry 15 for 12-bit. A display value of 0 within the
  // bounds still adds its count.
  for (int v = 0; v < values; ++v) {
    const int d = DisplayValue(table, at.type, v);
    const DWORD packed = d >= low && d <= high ? k.Entry(d) : 0;
    if (at.type == kImageType8Bit) {
      e[v] = 0, e[256 + v] = packed;
    } else {
      e[2 * v] = 0, e[2 * v + 1] = packed;
    }
  }
  const int x0 = std::max(left, 0), x1 = std::min(right, W), y0 = std::max(top, 0), y1 = std::min(bottom, H);
  // Mask rows are padded to whole 32-bit units: 32 pixels take 4 bytes, 33 take 8. The unclipped
  // width must be used here, or the rows would drift.
  const int stride = (right - left + 31) / 32 * 4;
  // Only pair 0 steps through planes. If lastPlane lies before firstPlane there, the loop does not
  // run and the result is empty.
  const int last = at.axisPair == 0 ? lastPlane : firstPlane;
  Totals total;
  for (int z = firstPlane; z <= last; ++z) {
    Section section(at, g, root, z);
    if (!section.reader.Ready()) return 0;
    for (int r = y0; r < y1; ++r) {
      if (!section.reader.Fetch(at.channel, at.type, r)) return 0;
      const BYTE* row = section.reader.Row(0);
      const BYTE* bits = mask + static_cast<size_t>(r - top) * stride;
      for (int x = x0; x < x1; x += k.block) {
        const int end = std::min(x + k.block, x1);
        DWORD sum = 0;
        for (int i = x; i < end; ++i) {
          // Offsets count from the unclipped left edge, lowest bit first: offset 10 is bit 2 of
          // byte 1. With left = -5, section column 0 uses bit 5.
          const int o = i - left;
          const int bit = (bits[o >> 3] >> (o & 7)) & 1;
          const int s = SampleAt(row, at.type, i);
          sum += e[at.type == kImageType8Bit ? (bit << 8) + s : 2 * s + bit];
        }
        total.Add(sum, k);
      }
    }
  }
  *count = static_cast<double>(total.count);
  *mean = total.count ? static_cast<double>(total.sum) / total.count : 0;
  return 1;
}

int AccumulateRowMeans(double* counts, double* means, const ThresholdSection& at, const CImageGeometry& g,
                       ImageWord* root, const void* table, int left, int top, int right, int bottom, int low,
                       int high) {
  if (!root || !table || !Supported(at)) return 0;
  int W = 0, H = 0;
  if (!GetSectionSize(&W, &H, g, at.axisPair)) return 0;
  // The caller's arrays have one element per requested row, so a rectangle reaching outside is
  // refused rather than clipped.
  if (left < 0 || right > W || left >= right || top < 0 || bottom > H || top >= bottom) return 0;
  const int values = Values(at.type);
  const Packing k = PackingOf(at.type);
  CScratchBlock entries(sizeof(DWORD) * values);
  Section section(at, g, root, at.plane);
  if (!entries || !section.reader.Ready()) return 0;
  DWORD* e = entries.Get<DWORD>();
  for (int v = 0; v < values; ++v) {
    const int d = DisplayValue(table, at.type, v);
    e[v] = d >= low && d <= high ? k.Entry(d) : 0;
  }
  for (int r = top; r < bottom; ++r) {
    if (!section.reader.Fetch(at.channel, at.type, r)) return 0;
    const BYTE* row = section.reader.Row(0);
    // Fresh totals for each row; a row with nothing within the bounds gets count 0 and mean 0.
    Totals total;
    for (int x = left; x < right; x += k.block) {
      const int end = std::min(x + k.block, right);
      DWORD sum = 0;
      for (int i = x; i < end; ++i) sum += e[SampleAt(row, at.type, i)];
      total.Add(sum, k);
    }
    if (counts) counts[r - top] = static_cast<double>(total.count);
    if (means) means[r - top] = total.count ? static_cast<double>(total.sum) / total.count : 0;
  }
  return 1;
}
