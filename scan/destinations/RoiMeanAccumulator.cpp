/*
 * Sums the samples of each region and channel so that a mean can be read at any time. AddRoi
 * copies the region's box and mask, AddLine adds one scanned line to the region's 64-bit sums and
 * counts, and GetMean divides them; ResetSums starts a new run with the same regions. Lines of a
 * region without mask go through SumLine, the others through SumMaskedLine, whose tables yield sum
 * and count from a single addition per sample.
 */
#include "scan/destinations/RoiMeanAccumulator.h"

#include <cstring>

#include "platform/base/MemoryProbe.h"

namespace {

// An entry is 0 for a masked-out sample, otherwise the value plus 1 << 20. That leaves 20 bits for
// the sum and 12 for the count, so a word holds up to 4095 samples: 4095 * 255 = 1044225 is still
// below 1048576.
struct Table8 {
  DWORD entries[512];  // index: sample * 2 + mask bit
  Table8() {
    for (int v = 0; v < 256; ++v) {
      entries[v * 2] = 0;
      entries[v * 2 + 1] = static_cast<DWORD>(v) + (1u << 20);
    }
  }
};

// Same layout with the count from bit 22 up. SumMaskedLine12 adds at most 16 entries to a word,
// and 16 * 4095 = 65520 stays far below that bit.
struct Table12 {
  DWORD entries[8192];
  Table12() {
    for (int v = 0; v < 4096; ++v) {
      entries[v * 2] = 0;
      entries[v * 2 + 1] = static_cast<DWORD>(v) + (1u << 22);
    }
  }
};

// The table is built on the first call and shared by all accumulators; the language makes this
// initialisation happen once even with several threads.
const DWORD* Entries8() {
  static const Table8 table;
  return table.entries;
}

const DWORD* Entries12() {
  static const Table12 table;
  return table.entries;
}

inline unsigned MaskBit(const BYTE* row, int k) { return (row[k >> 3] >> (k & 7)) & 1u; }

}  // namespace

BOOL CRoiMeanAccumulator::AddRoi(int firstColumn, int firstLine, int width, int lines, int firstPlane,
                                 int lastPlane, const BYTE* maskBits) {
  if (firstColumn < 0 || firstLine < 0 || width < 0 || lines < 0) return FALSE;
  // Mask rows are padded to 32-bit words: a width of 33 takes 8 bytes per line.
  const long long bytes = static_cast<long long>((width + 31) >> 5) * 4 * lines;
  if (maskBits && bytes > 0 && IsBadReadPtr(maskBits, static_cast<UINT_PTR>(bytes))) return FALSE;
  CRoiMeanEntry* entry = m_regions.GetOrCreate(m_regions.GetSize());
  if (!entry) return FALSE;
  if (maskBits) {
    // A mask over an empty box still gets one byte, because AddLine takes an empty mask array to
    // mean whole lines. Such a region then counts nothing instead of everything.
    if (bytes > 0x7FFFFFFF || !entry->mask.Create(bytes > 0 ? static_cast<int>(bytes) : 1)) {
      // Removes the entry just appended, so that a failed call leaves the region indices as they
      // were.
      m_regions.RemoveAt(m_regions.GetSize() - 1);
      return FALSE;
    }
    if (bytes > 0) std::memcpy(entry->mask.GetData(), maskBits, static_cast<size_t>(bytes));
  }
  entry->firstColumn = firstColumn;
  entry->firstLine = firstLine;
  entry->width = width;
  entry->lines = lines;
  entry->firstPlane = firstPlane;
  entry->lastPlane = lastPlane;
  return TRUE;
}

// Only the totals go to zero; regions, masks and array sizes stay.
void CRoiMeanAccumulator::ResetSums() {
  for (int r = 0; r < m_regions.GetSize(); ++r) {
    CRoiMeanEntry* entry = m_regions.GetOrCreate(r);
    for (int c = 0; c < entry->sums.GetSize(); ++c) entry->sums.GetData()[c] = 0;
    for (int c = 0; c < entry->counts.GetSize(); ++c) entry->counts.GetData()[c] = 0;
  }
}

BOOL CRoiMeanAccumulator::AddLine(int region, int channel, int plane, int line, int samples, const void* data,
                                  int bits) {
  CRoiMeanEntry* entry = m_regions.GetOrCreate(region);
  if (!entry || channel < 0) return FALSE;
  // The per-channel arrays grow on a channel's first line, so AddRoi needs no channel count.
  if (entry->sums.GetSize() <= channel && !entry->sums.SetSize(channel + 1)) return FALSE;
  if (entry->counts.GetSize() <= channel && !entry->counts.SetSize(channel + 1)) return FALSE;
  DWORD sum = 0, count = 0;
  // Without a mask the box and plane range are not consulted: the whole line counts, whatever its
  // number.
  if (entry->mask.GetSize() == 0) {
    if (!SumLine(sum, data, samples, bits)) return FALSE;
    count = static_cast<DWORD>(samples);
  } else {
    // A line outside the region's planes or box is no error; it simply adds nothing.
    if (plane < entry->firstPlane || plane > entry->lastPlane) return TRUE;
    if (line >= entry->firstLine && line <= entry->firstLine + entry->lines - 1 && samples > entry->firstColumn) {
      int n = entry->width;
      // Clips the box to the line: 100 columns from column 450 of a 512-sample line leave 62.
      if (n > samples - entry->firstColumn) n = samples - entry->firstColumn;
      const int rowBytes = ((entry->width + 31) >> 5) * 4;
      const BYTE* row = entry->mask.GetData() + static_cast<size_t>(line - entry->firstLine) * rowBytes;
      // The sample pointer moves to the box's first column, while the mask row already starts
      // there, so bit 0 belongs to firstColumn. Rounding up makes 12-bit samples two bytes wide.
      const BYTE* start = static_cast<const BYTE*>(data) + static_cast<size_t>(entry->firstColumn) * ((bits + 7) / 8);
      if (!SumMaskedLine(sum, count, start, row, n, bits)) return FALSE;
    }
  }
  entry->sums.GetData()[channel] += static_cast<long long>(static_cast<int>(sum));
  entry->counts.GetData()[channel] += static_cast<long long>(static_cast<int>(count));
  return TRUE;
}

double CRoiMeanAccumulator::GetMean(int region, int channel) const {
  if (region < 0 || region >= m_regions.GetSize()) return 0.0;
  const CRoiMeanEntry* entry = m_regions.GetAt(region);
  const long long count = entry->counts.GetAt(channel);
  // A region without counted samples reports 0.0, the same as a completely dark one.
  if (count <= 0) return 0.0;
  return static_cast<double>(entry->sums.GetAt(channel)) / static_cast<double>(count);
}

// Words are added whole, even for 12 bits, whereas SumMaskedLine12 drops the upper four bits. The
// sum is 0 when the call fails.
BOOL CRoiMeanAccumulator::SumLine(DWORD& sum, const void* data, int samples, int bits) {
  sum = 0;
  if (samples < 0 || (bits != 8 && bits != 12 && bits != 16) || (samples > 0 && !data)) return FALSE;
  DWORD total = 0;
  if (bits == 8) {
    const BYTE* p = static_cast<const BYTE*>(data);
    for (int i = 0; i < samples; ++i) total += p[i];
  } else {
    const BYTE* p = static_cast<const BYTE*>(data);
    for (int i = 0; i < samples; ++i) {
      WORD w;
      std::memcpy(&w, p + 2 * i, 2);
      total += w;
    }
  }
  sum = total;
  return TRUE;
}

BOOL CRoiMeanAccumulator::SumMaskedLine(DWORD& sum, DWORD& count, const void* samples, const BYTE* maskRow, int n,
                                        int bits) {
  if (bits == 8) return SumMaskedLine8(sum, count, static_cast<const BYTE*>(samples), maskRow, n);
  if (bits == 12) return SumMaskedLine12(sum, count, static_cast<const WORD*>(samples), maskRow, n);
  // Masked sums exist for 8 and 12 bits only; 16-bit data can be summed only over whole lines.
  sum = count = 0;
  return FALSE;
}

BOOL CRoiMeanAccumulator::SumMaskedLine8(DWORD& sum, DWORD& count, const BYTE* samples, const BYTE* maskRow, int n) {
  sum = count = 0;
  // One more sample could overflow the 12-bit count. Longer rows are refused rather than split,
  // and AddLine then fails for that line.
  if (n < 0 || n > 4095) return FALSE;
  if (n == 0) return TRUE;
  const DWORD* table = Entries8();
  DWORD word = 0;
  int k = 0;
  // Eight samples per mask byte, then the rest bit by bit.
  for (; k + 8 <= n; k += 8) {
    const unsigned m = maskRow[k >> 3];
    const BYTE* p = samples + k;
    word += table[p[0] * 2u + (m & 1u)] + table[p[1] * 2u + ((m >> 1) & 1u)] + table[p[2] * 2u + ((m >> 2) & 1u)] +
            table[p[3] * 2u + ((m >> 3) & 1u)] + table[p[4] * 2u + ((m >> 4) & 1u)] +
            table[p[5] * 2u + ((m >> 5) & 1u)] + table[p[6] * 2u + ((m >> 6) & 1u)] + table[p[7] * 2u + (m >> 7)];
  }
  for (; k < n; ++k) word += table[samples[k] * 2u + MaskBit(maskRow, k)];
  // Splits the word again. Samples 10, 20, 30 with the mask bits 1, 0, 1 add up to 2097192, which
  // is a count of 2 and a sum of 40.
  sum = word & 0xFFFFF;
  count = word >> 20;
  return TRUE;
}

BOOL CRoiMeanAccumulator::SumMaskedLine12(DWORD& sum, DWORD& count, const WORD* samples, const BYTE* maskRow,
                                          int n) {
  sum = count = 0;
  if (n < 0) return FALSE;
  const DWORD* table = Entries12();
  const BYTE* bytes = reinterpret_cast<const BYTE*>(samples);
  // Unpacking the word after each block of 16 keeps its fields from overflowing, so the row length
  // has no limit like that of the 8-bit version.
  for (int block = 0; block < n; block += 16) {
    const int end = n - block < 16 ? n - block : 16;
    unsigned maskWord = maskRow[block / 8];
    // The second mask byte is read only when the block reaches it, so a short last block does not
    // touch bytes beyond its own bits.
    if (end > 8) maskWord |= static_cast<unsigned>(maskRow[block / 8 + 1]) << 8;
    DWORD word = 0;
    const BYTE* p = bytes + 2 * block;
    for (int k = 0; k < end; ++k, maskWord >>= 1) {
      const unsigned w = p[2 * k] | (static_cast<unsigned>(p[2 * k + 1]) << 8);
      // Cutting the sample to 12 bits also keeps the index within the 8192 table entries.
      word += table[(w & 0xFFFu) * 2u + (maskWord & 1u)];
    }
    count += word >> 22;
    sum += word & 0x3FFFFF;
  }
  return TRUE;
}
