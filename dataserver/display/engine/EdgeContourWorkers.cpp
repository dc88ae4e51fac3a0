/*
 * Computes an edge image and contour marks by comparing each pixel with its neighbours, reading
 * the source one mapped line at a time. RenderEdgeImage slides a window of three rows down the
 * plane and lets Store convert each result to the target's width. RenderContourLines first turns
 * every possible pixel value into a level code, then compares the codes of adjacent columns and
 * rows. Output already written stays in place when a later line fails to map.
 */
#include "dataserver/display/engine/EdgeContourWorkers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/image/MappedLine.h"

using M = CImageMemoryManager;

namespace {

ImageWord* FirstPlaneLines(ImageWord* root) { return M::Child(M::Child(M::Child(root, 0), 0), 0); }

int Width(const CImageGeometry& g) { return static_cast<int>(g.m_nSamples); }

// One source row as ints (bytes or words as stored).
struct SourceRow {
  const BYTE* data = nullptr;
  bool bytes = true;
  int operator[](int x) const { return bytes ? data[x] : reinterpret_cast<const WORD*>(data)[x]; }
};

// d is ten times the step, in source units, and results stop at 254 for bytes and 4064 = 16 * 254
// for words. A byte step of 20 arrives as d = 200 and is stored as 20 in bytes or 320 in words; a
// word step of 320 gives the same two results.
void Store(BYTE* out, bool outBytes, int x, long long d, bool inBytes) {
  int v;
  if (inBytes)
    v = outBytes ? (d >= 2540 ? 254 : static_cast<int>(d / 10)) : (d >= 2540 ? 4064 : static_cast<int>(d * 16 / 10));
  else
    v = outBytes ? (d >= 40640 ? 254 : static_cast<int>(d / 160)) : (d >= 40640 ? 4064 : static_cast<int>(d / 10));
  if (outBytes)
    out[x] = static_cast<BYTE>(v);
  else
    reinterpret_cast<WORD*>(out)[x] = static_cast<WORD>(v);
}

}  // namespace

int RenderEdgeImage(ImageWord* dst, const CImageGeometry& dg, ImageWord* src, const CImageGeometry& sg, int pair) {
  if (!dst || !src || pair != 0 || !dg.m_nChannels || !sg.m_nChannels || dg.m_nSamples != sg.m_nSamples ||
      dg.m_nLines != sg.m_nLines || !sg.m_nSamples || !sg.m_nLines || !sg.m_nPlanes || !sg.m_nTimePoints ||
      !dg.m_nPlanes || !dg.m_nTimePoints)
    return 0;
  const int W = Width(sg), R = static_cast<int>(sg.m_nLines);
  const bool inBytes = sg.GetChannelDataType(0) == kImageType8Bit;
  const bool outBytes = dg.GetChannelDataType(0) == kImageType8Bit;
  const size_t inLine = static_cast<size_t>(W) * (inBytes ? 1 : 2), outLine = static_cast<size_t>(W) * (outBytes ? 1 : 2);
  ImageWord* srcLines = FirstPlaneLines(src);
  ImageWord* dstLines = FirstPlaneLines(dst);
  auto clearRow = [&](int r) {
    CMappedLine out(dstLines, r, 1, outLine, true);
    if (!out.Data()) return false;
    std::memset(out.Data(), 0, outLine);
    return true;
  };
  // A single row has no neighbours above or below, so only the horizontal step counts.
  if (R == 1) {
    CMappedLine in(srcLines, 0, 1, inLine, false);
    CMappedLine out(dstLines, 0, 1, outLine, true);
    if (!in.Data() || !out.Data()) return 0;
    const SourceRow s{in.Data(), inBytes};
    for (int x = 0; x < W; ++x) {
      const long long d = x == 0 || x == W - 1 || !s[x] ? 0 : 10LL * std::abs(s[x + 1] - s[x - 1]);
      Store(out.Data(), outBytes, x, d, inBytes);
    }
    return 1;
  }
  if (!clearRow(0) || !clearRow(R - 1)) return 0;
  // A window of three mapped source rows, advanced one row per step.
  CMappedLine window[3];
  for (int i = 0; i < 2; ++i)
    if (!window[i].Map(srcLines, i, 1, inLine, false)) return 0;
  for (int r = 1; r < R - 1; ++r) {
    // Row r + 1 takes the slot of row r - 2, which is no longer needed. For r = 2, row 3 replaces
    // row 0 in slot 0 while rows 1 and 2 stay mapped.
    CMappedLine& next = window[(r + 1) % 3];
    if (!next.Map(srcLines, r + 1, 1, inLine, false)) return 0;
    const SourceRow up{window[(r - 1) % 3].Data(), inBytes}, mid{window[r % 3].Data(), inBytes},
        down{next.Data(), inBytes};
    CMappedLine out(dstLines, r, 1, outLine, true);
    if (!out.Data()) return 0;
    for (int x = 0; x < W; ++x) {
      long long d = 0;
      // The range test keeps x - 1 and x + 1 inside the row.
      if (x > 0 && x < W - 1 && mid[x]) {
        const int straight = std::max(std::abs(up[x] - down[x]), std::abs(mid[x + 1] - mid[x - 1]));
        const int diagonal = std::max(std::abs(up[x - 1] - down[x + 1]), std::abs(up[x + 1] - down[x - 1]));
        // A straight step of 30 and a diagonal one of 50 give max(300, 350) = 350, stored as 35
        // from bytes to bytes.
        d = std::max(10LL * straight, 7LL * diagonal);
      }
      Store(out.Data(), outBytes, x, d, inBytes);
    }
  }
  return 1;
}

int RenderContourLines(BYTE* const* rows, int width, int height, int pair, ImageWord* root, const CImageGeometry& g,
                       int channel, int time, int plane, double step, double offset, double low, double high) {
  if (!rows || !root || pair != 0 || channel < 0 || static_cast<DWORD>(channel) >= g.m_nChannels) return 0;
  const int type = g.GetChannelDataType(channel);
  if (type != kImageType8Bit && type != kImageType12Bit) return 0;
  const int N = type == kImageType8Bit ? 256 : 4096;
  const int W = std::min(width, Width(g)), H = std::min(height, static_cast<int>(g.m_nLines));
  // step is a divisor below; zero and negative values are raised to this minimum.
  if (step < 1e-10) step = 1e-10;
  const double lo = (low * N - offset) / step, hi = (high * N - offset) / step;
  CScratchBlock codes(sizeof(WORD) * N);
  CScratchBlock current(sizeof(WORD) * std::max(W, 1)), previous(sizeof(WORD) * std::max(W, 1));
  if (!codes || !current || !previous) return 0;
  WORD* code = codes.Get<WORD>();
  for (int v = 0; v < N; ++v) {
    // std::clamp needs its lower bound first, and lo exceeds hi when low is above high.
    const double q = std::clamp((v - offset) / step, std::min(lo, hi), std::max(lo, hi));
    // With a tiny step q can lie far outside the range of int, so it is limited before the cast.
    const int level = static_cast<int>(std::floor(std::clamp(q, -1e9, 1e9)));
    // The low byte is 0x80 plus the level mod 128, so a mark is never 0. The bits above it tell
    // apart levels that share a byte: level 2 gives 0x82 and level 130 gives 0x182, which compare
    // as different although both are marked 0x82.
    code[v] = static_cast<WORD>((((level & ~0x3F) | 0x40) << 1) | (level & 0x7F));
  }
  ImageWord* lines = M::Child(M::Child(M::Child(root, channel), time), plane);
  const size_t lineBytes = static_cast<size_t>(g.m_nSamples) * (type == kImageType8Bit ? 1 : 2);
  WORD* cur = current.Get<WORD>();
  WORD* prev = previous.Get<WORD>();
  for (int r = 0; r < H; ++r) {
    {
      CMappedLine line(lines, r, 1, lineBytes, false);
      if (!line.Data()) return 0;
      // The mask keeps a stored word inside the 4096-entry table.
      for (int x = 0; x < W; ++x)
        cur[x] = code[type == kImageType8Bit ? line.Data()[x] : reinterpret_cast<const WORD*>(line.Data())[x] & 0xFFF];
    }
    BYTE* out = rows[r];
    // Clears the full width, including columns past W that have no source sample.
    std::memset(out, 0, width);
    for (int x = 1; x < W; ++x)
      if (cur[x - 1] != cur[x]) out[x - 1] = static_cast<BYTE>(std::max(cur[x - 1], cur[x]));
    // Row r - 1 already holds its horizontal marks, so a change between the rows overwrites a mark
    // at the same place.
    if (r > 0)
      for (int x = 0; x < W; ++x)
        if (prev[x] != cur[x]) rows[r - 1][x] = static_cast<BYTE>(std::max(prev[x], cur[x]));
    std::swap(cur, prev);
  }
  return 1;
}
