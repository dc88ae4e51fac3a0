/*
 * Moves pixels between a section of the image and per-channel buffers wherever a bit mask is set,
 * and turns such masks into byte masks. Extraction and insertion share one walker, which clips the
 * rectangle, fetches section rows and hands them to a callback that does the copying. The
 * callback's result tells the walker whether a row has changed and must be stored. Mask and buffer
 * positions count from the rectangle's corner, row data from the section's.
 */
#include "dataserver/display/engine/RegionMaskWorkers.h"

#include <algorithm>
#include <cstring>

#include "dataserver/display/engine/RenderParameters.h"
#include "dataserver/display/engine/SectionRowReader.h"
#include "dataserver/display/engine/StretchKernels.h"

namespace {

// Offset 10 reads bit 2 of byte 1.
int Bit(const BYTE* maskRow, int offset) { return (maskRow[offset >> 3] >> (offset & 7)) & 1; }

// The rectangle's part inside the section; false when it is empty.
bool ClipToSection(int* x0, int* y0, int* x1, int* y1, int left, int top, int width, int height, int W, int H) {
  *x0 = std::max(left, 0);
  *y0 = std::max(top, 0);
  *x1 = static_cast<int>(std::min<long long>(static_cast<long long>(left) + width, W));
  *y1 = static_cast<int>(std::min<long long>(static_cast<long long>(top) + height, H));
  // The right and bottom sums above are formed in 64 bits, so a huge rectangle cannot wrap around.
  // Left -3 with width 10 in a section 100 wide gives x0 = 0 and x1 = 7.
  return *x0 < *x1 && *y0 < *y1;
}

// Walks the masked rows of every channel of type 1 or 2; `row` gets the
// channel, its type, the section row r and its data; false stops the walk.
template <class RowFn>
int WalkRegion(int left, int top, int width, int height, const RegionSection& at, const CImageGeometry& g,
               ImageWord* root, const int* types, int channels, bool write, RowFn row) {
  if (at.axisPair < 0 || at.axisPair > 11) return 0;
  int W = 0, H = 0;
  if (!GetSectionSize(&W, &H, g, at.axisPair)) return 0;
  CSectionRowReader reader(root, at.axisPair, at.time, at.plane, at.line, at.sample, 0, W, 0, write);
  if (!reader.Ready()) return 0;
  int x0, y0, x1, y1;
  const bool any = ClipToSection(&x0, &y0, &x1, &y1, left, top, width, height, W, H);
  for (int c = 0; c < channels; ++c) {
    const int type = types[c];
    if (type != kImageType8Bit && type != kImageType12Bit) continue;
    // The call with row -1 and no data lets the callback prepare or refuse the channel. It is made
    // even when the clipped rectangle is empty, so buffers are still zeroed then.
    if (!row(c, type, -1, nullptr, x0, x1)) return 0;  // channel start
    for (int r = y0; any && r < y1; ++r) {
      if (!reader.Fetch(c, type, r)) return 0;
      // For data rows the result only decides whether the row is stored; false does not end the
      // walk here, unlike at the channel start.
      if (row(c, type, r, reader.MutableRow(), x0, x1) && write) reader.Store(c, type, r);
      reader.Release();
    }
  }
  return 1;
}

}  // namespace

int ExtractMaskedRegion(void* const* buffers, int left, int top, int width, int height, const BYTE* mask,
                        const RegionSection& at, const CImageGeometry& g, ImageWord* root, const int* types,
                        int channels, int cut) {
  if (!buffers || !mask || !root || !types || width <= 0 || height <= 0) return 0;
  const int stride = MaskRowBytes(width);
  const size_t elements = static_cast<size_t>(width) * height;
  // Write access is requested only for a cut; a plain copy leaves the section unchanged.
  return WalkRegion(left, top, width, height, at, g, root, types, channels, cut != 0,
                    [&](int c, int type, int r, BYTE* data, int x0, int x1) {
                      // Takes effect at the channel start, where false makes the whole call return
                      // 0; channels of skipped types may have a null buffer.
                      if (!buffers[c]) return false;
                      if (r < 0) {
                        // Clears the full rectangle, so pixels outside the mask or the section
                        // read as 0 afterwards.
                        std::memset(buffers[c], 0, elements * (type == kImageType12Bit ? 2 : 1));
                        return true;
                      }
                      const BYTE* bits = mask + static_cast<size_t>(r - top) * stride;
                      const size_t base = static_cast<size_t>(r - top) * width;
                      if (type == kImageType8Bit) {
                        BYTE* out = static_cast<BYTE*>(buffers[c]) + base;
                        if (!cut) {
                          // The first mask bit is passed as a byte address plus a bit offset: x0 -
                          // left = 10 becomes byte 1, bit 2.
                          MaskedCopyBytes(out + (x0 - left), data + x0, bits + ((x0 - left) >> 3), (x0 - left) & 7, x1 - x0);
                          return false;
                        }
                        // The sample must reach the buffer before it is zeroed, otherwise the cut
                        // would lose it.
                        for (int x = x0; x < x1; ++x)
                          if (Bit(bits, x - left)) out[x - left] = data[x], data[x] = 0;
                        return true;
                      }
                      WORD* out = static_cast<WORD*>(buffers[c]) + base;
                      auto* s = reinterpret_cast<WORD*>(data);
                      for (int x = x0; x < x1; ++x)
                        if (Bit(bits, x - left)) {
                          out[x - left] = s[x];
                          if (cut) s[x] = 0;
                        }
                      return cut != 0;
                    });
}

int InsertMaskedRegion(void* const* buffers, int left, int top, int width, int height, const BYTE* mask,
                       const RegionSection& at, const CImageGeometry& g, ImageWord* root, const int* imageTypes,
                       const int* bufferTypes, int channels) {
  if (!buffers || !mask || !root || !imageTypes || !bufferTypes || width <= 0 || height <= 0) return 0;
  const int stride = MaskRowBytes(width);
  return WalkRegion(left, top, width, height, at, g, root, imageTypes, channels, true,
                    [&](int c, int type, int r, BYTE* data, int x0, int x1) {
                      const int from = bufferTypes[c];
                      // An unusable buffer type passes the channel start but returns false for the
                      // rows, so the channel stays unchanged and the walk goes on to the next.
                      // Tested before the buffer pointer, which may therefore be null for such a
                      // channel.
                      if (from != kImageType8Bit && from != kImageType12Bit) return r < 0;
                      if (!buffers[c]) return false;
                      if (r < 0) return true;
                      const BYTE* bits = mask + static_cast<size_t>(r - top) * stride;
                      const size_t base = static_cast<size_t>(r - top) * width;
                      // Both views are formed, but only the one matching the buffer's type is
                      // read; base counts elements, so the word view advances twice as many bytes.
                      const auto* in8 = static_cast<const BYTE*>(buffers[c]) + base;
                      const auto* in16 = static_cast<const WORD*>(buffers[c]) + base;
                      if (type == kImageType8Bit && from == kImageType8Bit) {
                        MaskedCopyBytes(data + x0, in8 + (x0 - left), bits + ((x0 - left) >> 3), (x0 - left) & 7, x1 - x0);
                      } else if (type == kImageType8Bit) {
                        for (int x = x0; x < x1; ++x)
                          if (Bit(bits, x - left)) data[x] = static_cast<BYTE>(in16[x - left] >> 4);
                      } else {
                        // 8-bit values survive the round trip (255 becomes 4080 and then 255
                        // again), while 12-bit values lose their low four bits (4095 becomes 255
                        // and then 4080).
                        auto* s = reinterpret_cast<WORD*>(data);
                        for (int x = x0; x < x1; ++x)
                          if (Bit(bits, x - left))
                            s[x] = from == kImageType12Bit ? in16[x - left] : static_cast<WORD>(in8[x - left] * 16);
                      }
                      return true;
                    });
}

int ExpandMaskWithPolarity(BYTE* const* rows, int width, int height, const BYTE* mask, const RECT& rect, int bottomUp,
                           int polarity) {
  if (!rows || width <= 0 || height <= 0) return 1;
  const BYTE inside = polarity ? 0x00 : 0xFF, outside = polarity ? 0xFF : 0x00;
  auto rowOf = [&](int d) { return rows[bottomUp ? height - 1 - d : d]; };
  if (!mask) {
    for (int d = 0; d < height; ++d) std::memset(rowOf(d), polarity ? 0xFF : 0x00, width);
    return 1;
  }
  const int maskWidth = static_cast<int>(rect.right - rect.left);
  int x0, y0, x1, y1;
  // With an empty mask rectangle ClipToSection is not called and the four bounds stay unset, so
  // the loop below tests any before it uses them.
  const bool any = maskWidth > 0 && ClipToSection(&x0, &y0, &x1, &y1, rect.left, rect.top, maskWidth,
                                                  static_cast<int>(rect.bottom - rect.top), width, height);
  const int stride = MaskRowBytes(std::max(maskWidth, 0));
  // The byte pattern of every mask byte, eight pixels at a time.
  BYTE spread[256][8];
  for (int b = 0; b < 256; ++b)
    for (int k = 0; k < 8; ++k) spread[b][k] = (b >> k) & 1 ? inside : outside;
  for (int d = 0; d < height; ++d) {
    BYTE* out = rowOf(d);
    if (!any || d < y0 || d >= y1) {
      std::memset(out, outside, width);
      continue;
    }
    // The margins left and right of the clipped rectangle have no mask bits to read and get the
    // outside value.
    std::memset(out, outside, x0);
    std::memset(out + x1, outside, width - x1);
    const BYTE* bits = mask + static_cast<size_t>(d - rect.top) * stride;
    int x = x0;
    // Single pixels up to the next mask byte boundary, then whole bytes, then the rest. Alignment
    // counts from rect.left, not from x: with rect.left = -3, x0 = 0 and x1 = 20, pixels 0 to 4 go
    // singly, 5 to 12 come from mask byte 1, and 13 to 19 go singly again.
    for (; x < x1 && ((x - rect.left) & 7); ++x) out[x] = Bit(bits, x - rect.left) ? inside : outside;
    for (; x + 8 <= x1; x += 8) std::memcpy(out + x, spread[bits[(x - rect.left) >> 3]], 8);
    for (; x < x1; ++x) out[x] = Bit(bits, x - rect.left) ? inside : outside;
  }
  return 1;
}

int ExpandMaskToBytemap(BYTE* const* rows, int width, int height, const BYTE* mask, const RECT& rect, int bottomUp) {
  // Handled here because the general form with polarity 1 would fill 0xFF. Row order does not
  // matter when all rows get the same value.
  if (!mask) {
    for (int d = 0; rows && d < height; ++d) std::memset(rows[d], 0x00, std::max(width, 0));
    return 1;
  }
  return ExpandMaskWithPolarity(rows, width, height, mask, rect, bottomUp, 1);
}
