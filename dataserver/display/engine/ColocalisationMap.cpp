/*
 * Builds byte masks by walking the same section rows of two channels side by side. Both public
 * functions check their own tables, then hand WalkPair a per-row lambda. WalkPair checks the
 * section and channels, clips the size, fetches one row per channel and passes the raw bytes with
 * a flag for the sample width. A failure part way returns 0 but leaves the rows already written in
 * the output.
 */
#include "dataserver/display/engine/ColocalisationMap.h"

#include <algorithm>

#include "dataserver/display/engine/RenderParameters.h"
#include "dataserver/display/engine/SectionRowReader.h"

namespace {

bool ChannelOk(const CImageGeometry& g, int c) {
  if (c < 0 || static_cast<DWORD>(c) >= g.m_nChannels) return false;
  const int t = g.GetChannelDataType(c);
  return t == kImageType8Bit || t == kImageType12Bit;
}

// The mask keeps a 12-bit sample within 0..4095 whatever the top four bits of its word hold, so it
// stays inside a 4096-entry table.
int SampleAt(const BYTE* row, bool bytes, int x) {
  return bytes ? row[x] : reinterpret_cast<const WORD*>(row)[x] & 0xFFF;
}

// Walks the rows of both channels; fn(r, row1, bytes1, row2, bytes2, n).
template <class Fn>
int WalkPair(BYTE* const* out, int outWidth, int outHeight, const PairSection& at, const CImageGeometry& g,
             ImageWord* root, Fn fn) {
  if (!out || !root || at.axisPair < 0 || at.axisPair > 11 || !ChannelOk(g, at.channel1) ||
      !ChannelOk(g, at.channel2))
    return 0;
  int W = 0, H = 0;
  if (!GetSectionSize(&W, &H, g, at.axisPair)) return 0;
  // Output pixels beyond the section keep their old content.
  W = std::min(W, outWidth);
  H = std::min(H, outHeight);
  const int type1 = g.GetChannelDataType(at.channel1), type2 = g.GetChannelDataType(at.channel2);
  CSectionRowReader rows1(root, at.axisPair, at.time, at.plane, at.line, at.sample, 0, W, 0);
  CSectionRowReader rows2(root, at.axisPair, at.time, at.plane, at.line, at.sample, 0, W, 0);
  if (!rows1.Ready() || !rows2.Ready()) return 0;
  for (int r = 0; r < H; ++r) {
    // fn reads both rows together, so both stay held until it returns.
    if (!rows1.Fetch(at.channel1, type1, r) || !rows2.Fetch(at.channel2, type2, r)) return 0;
    fn(out[r], rows1.Row(0), type1 == kImageType8Bit, rows2.Row(0), type2 == kImageType8Bit, W);
    rows1.Release();
    rows2.Release();
  }
  return 1;
}

}  // namespace

int BuildColocalisationMap(BYTE* const* out, int outWidth, int outHeight, const PairSection& at,
                           const CImageGeometry& g, ImageWord* root, int threshold1, int threshold2,
                           const void* table1, const void* table2, BYTE* const* region, int regionWidth,
                           int regionHeight, int invert) {
  if (!table1 || !table2 || !region || regionWidth != 256 || regionHeight != 256) return 0;
  const bool thresholds = threshold1 > 0 || threshold2 > 0;
  const BYTE complement = invert ? 0xFF : 0x00;
  return WalkPair(out, outWidth, outHeight, at, g, root,
                  [&](BYTE* o, const BYTE* s1, bool b1, const BYTE* s2, bool b2, int n) {
                    for (int x = 0; x < n; ++x) {
                      const int p = b1 ? static_cast<const BYTE*>(table1)[s1[x]]
                                       : static_cast<const WORD*>(table1)[SampleAt(s1, false, x)];
                      const int q = b2 ? static_cast<const BYTE*>(table2)[s2[x]]
                                       : static_cast<const WORD*>(table2)[SampleAt(s2, false, x)];
                      // 12-bit values drop to 8 bits, and the second channel runs upwards: a
                      // 12-bit p of 2048 gives column 128, an 8-bit q of 200 gives row 55.
                      const int c = std::min(b1 ? p : p >> 4, 255), row = 255 - std::min(b2 ? q : q >> 4, 255);
                      // Compares the full display values, so 12-bit thresholds are on the 0..4095
                      // scale. p and q are not negative, so a threshold of 0 flags nothing.
                      const bool flagged = thresholds && (p < threshold1 || q < threshold2);
                      // The complement comes last: a flagged pixel ends as 0xFF, or as 0x00 with
                      // invert.
                      o[x] = static_cast<BYTE>((region[row][c] | (flagged ? 0xFF : 0x00)) ^ complement);
                    }
                  });
}

int BuildPairThresholdMask(BYTE* const* out, int outWidth, int outHeight, const PairSection& at,
                           const CImageGeometry& g, ImageWord* root, const BYTE* table1, const BYTE* table2) {
  if (!table1 || !table2) return 0;
  return WalkPair(out, outWidth, outHeight, at, g, root,
                  [&](BYTE* o, const BYTE* s1, bool b1, const BYTE* s2, bool b2, int n) {
                    for (int x = 0; x < n; ++x)
                      o[x] = static_cast<BYTE>(table1[SampleAt(s1, b1, x)] | table2[SampleAt(s2, b2, x)]);
                  });
}
