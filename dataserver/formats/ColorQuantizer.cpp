/*
 * Reduces a 24-bit picture to at most 256 colours: it counts pixels per cell of 8 x 8 x 8 colours,
 * cuts the box of cells into entries, maps each cell to its nearest entry, then writes indexes
 * while spreading each pixel's error over its neighbours. The steps share m_histogram and
 * m_entries. Counting must be finished before the last step, which changes the input's pixels.
 */
#include "dataserver/formats/ColorQuantizer.h"

#include <algorithm>

namespace {

constexpr int kRed = 0, kGreen = 1, kBlue = 2;

BYTE Clamp(int v) { return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v); }

}  // namespace

CColorQuantizer::CColorQuantizer() : m_histogram(32768, 0) {}

// Counts the pixels in one slice of the box by narrowing a copy of it to a single plane on the
// axis.
uint64_t CColorQuantizer::PlaneCount(const Box& box, int axis, int plane) const {
  Box b = box;
  b.lo[axis] = b.hi[axis] = plane;
  uint64_t sum = 0;
  for (int r = b.lo[kRed]; r <= b.hi[kRed]; ++r)
    for (int g = b.lo[kGreen]; g <= b.hi[kGreen]; ++g)
      for (int bl = b.lo[kBlue]; bl <= b.hi[kBlue]; ++bl) sum += Cell(r, g, bl);
  return sum;
}

void CColorQuantizer::AddEntry(int r, int g, int b) {
  RGBQUAD q{};
  q.rgbRed = static_cast<BYTE>(r);
  q.rgbGreen = static_cast<BYTE>(g);
  q.rgbBlue = static_cast<BYTE>(b);
  m_entries.push_back(q);
}

// Recurses into the lower part and loops on the upper, so the halving of budget bounds the depth:
// 256 reaches 1 after eight cuts. count must be the number of pixels in box, as it is the divisor
// of the mean below.
void CColorQuantizer::MedianCut(Box box, int budget, uint64_t count) {
  for (;;) {
    if (count == 0 || m_entries.size() >= 256) return;
    const int extent[3] = {box.hi[kRed] - box.lo[kRed], box.hi[kGreen] - box.lo[kGreen],
                           box.hi[kBlue] - box.lo[kBlue]};
    if (extent[0] == 0 && extent[1] == 0 && extent[2] == 0) {
      AddEntry(box.lo[kRed] * 8, box.lo[kGreen] * 8, box.lo[kBlue] * 8);
      return;
    }
    if (budget <= 1 || count == 1) {
      uint64_t sum[3] = {0, 0, 0};
      for (int r = box.lo[kRed]; r <= box.hi[kRed]; ++r)
        for (int g = box.lo[kGreen]; g <= box.hi[kGreen]; ++g)
          for (int b = box.lo[kBlue]; b <= box.hi[kBlue]; ++b) {
            const uint64_t c = Cell(r, g, b);
            sum[0] += c * r;
            sum[1] += c * g;
            sum[2] += c * b;
          }
      AddEntry(static_cast<int>(sum[0] / count) * 8, static_cast<int>(sum[1] / count) * 8,
               static_cast<int>(sum[2] / count) * 8);
      return;
    }
    int axis = kRed;
    // On equal extents red wins over both others, and green over blue.
    if (extent[kBlue] > extent[kGreen] && extent[kBlue] > extent[kRed]) {
      axis = kBlue;
    } else if (extent[kGreen] > extent[kRed]) {
      axis = kGreen;
    }
    const uint64_t half = count / 2;
    uint64_t before = 0, running = 0;
    int p = box.lo[axis];
    // The cut falls behind the plane where the running count reaches half. Plane counts 3, 4, 3
    // give half 5 and stop at the second plane: 7 pixels go low, 3 high. If only the last plane
    // reaches half, it alone becomes the high part, so neither part is left without planes.
    for (; p <= box.hi[axis]; ++p) {
      before = running;
      running += PlaneCount(box, axis, p);
      if (running >= half) break;
    }
    if (p > box.hi[axis]) p = box.hi[axis];
    Box low = box, high = box;
    uint64_t lowCount = 0;
    if (p < box.hi[axis]) {
      low.hi[axis] = p;
      high.lo[axis] = p + 1;
      lowCount = running;
    } else {
      low.hi[axis] = p - 1;
      high.lo[axis] = p;
      lowCount = before;
    }
    budget /= 2;
    MedianCut(low, budget, lowCount);
    box = high;
    count -= lowCount;
  }
}

DibPtr CColorQuantizer::Quantize(BYTE* dib) {
  const BITMAPINFOHEADER* in = DibHeader(dib);
  if (!in || in->biSize != 40 || in->biCompression != 0 || in->biBitCount != 24 || in->biWidth <= 0 ||
      in->biHeight == 0)
    return nullptr;
  const int64_t width = in->biWidth;
  const int64_t rows = in->biHeight < 0 ? -static_cast<int64_t>(in->biHeight) : in->biHeight;
  uint64_t stride = 0, outStride = 0;
  if (!DibRowStride(width, 24, stride) || !DibRowStride(width, 8, outStride)) return nullptr;
  DibPtr out = AllocateDib(in->biWidth, in->biHeight, 8, 256);
  if (!out) return nullptr;
  BYTE* pixels = GetDibBits(dib);

  std::fill(m_histogram.begin(), m_histogram.end(), 0u);
  m_entries.clear();
  for (int64_t y = 0; y < rows; ++y) {
    const BYTE* p = pixels + y * stride;
    for (int64_t x = 0; x < width; ++x, p += 3) ++m_histogram[((p[2] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[0] >> 3)];
  }
  MedianCut(Box{{0, 0, 0}, {31, 31, 31}}, 256, static_cast<uint64_t>(width) * rows);

  std::vector<BYTE> map(32768, 0);
  // Every cell is mapped, not just the counted ones, because diffused errors can move a pixel into
  // a cell that held none. The first entry wins equal distances.
  for (int i = 0; i < 32768; ++i) {
    const int r = (i >> 10) * 8, g = ((i >> 5) & 31) * 8, b = (i & 31) * 8;
    int best = 0, bestDistance = INT32_MAX;
    for (size_t k = 0; k < m_entries.size(); ++k) {
      const int dr = r - m_entries[k].rgbRed, dg = g - m_entries[k].rgbGreen, db = b - m_entries[k].rgbBlue;
      const int d = dr * dr + dg * dg + db * db;
      if (d < bestDistance) {
        bestDistance = d;
        best = static_cast<int>(k);
      }
    }
    map[i] = static_cast<BYTE>(best);
  }

  RGBQUAD* table = GetDibColors(out.get());
  std::copy(m_entries.begin(), m_entries.end(), table);
  BYTE* target = GetDibBits(out.get());
  for (int64_t y = 0; y < rows; ++y) {
    BYTE* row = pixels + y * stride;
    BYTE* next = y + 1 < rows ? row + stride : nullptr;
    for (int64_t x = 0; x < width; ++x) {
      BYTE* p = row + 3 * x;
      const int index = map[((p[2] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[0] >> 3)];
      target[y * outStride + x] = static_cast<BYTE>(index);
      const int error[3] = {p[0] - table[index].rgbBlue, p[1] - table[index].rgbGreen, p[2] - table[index].rgbRed};
      const bool last = x + 1 == width;
      for (int c = 0; c < 3; ++c) {
        // Three eighths go right, three eighths below and a quarter below right. White 255 lies in
        // cell 31; with the entry 31 * 8 = 248 its error 7 passes on 2, 2 and 1. Clamp keeps the
        // sums within a byte.
        if (!last) p[3 + c] = Clamp(p[3 + c] + error[c] * 3 / 8);
        if (next) {
          next[3 * x + c] = Clamp(next[3 * x + c] + error[c] * 3 / 8);
          if (!last) next[3 * x + 3 + c] = Clamp(next[3 * x + 3 + c] + error[c] / 4);
        }
      }
    }
  }
  return out;
}
