#pragma once
// Pixels under a region's bit mask: copied (and cut) out of a section into
// per-channel region buffers, pasted back, and expanded into byte masks.
// Bit masks cover a rectangle (left, top, right, bottom) in section
// coordinates; each row holds ((right - left + 31) / 32) * 4 bytes and pixel x
// of row y is bit (x - left) % 8, least significant first, of byte
// (x - left) / 8 of row (y - top). Region buffers hold width * height
// elements, one byte (type 1) or one word (type 2) each, pixel (x, y) at
// (y - top) * width + (x - left). The workers run under the store's lock and
// report nothing.
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/image/ImageMemoryManager.h"

// Where the section lies: its axis pair (0..11) and the fixed indices.
// Rows and columns are taken in index order (no mirroring).
struct RegionSection {
  int axisPair;
  int time, plane, line, sample;
};

// Bytes per row of a bit mask `width` pixels wide.
inline int MaskRowBytes(int width) { return (width + 31) / 32 * 4; }

// Zeroes each channel's buffer, then copies the masked pixels of the part of
// the rectangle inside the section; with `cut` the image samples become 0.
// Channels of other types than 1 and 2 are left alone. 0 for an invalid axis
// pair, missing scratch memory or a swapped line that cannot be mapped
// (channels and rows done before keep their changes).
int ExtractMaskedRegion(void* const* buffers, int left, int top, int width, int height, const BYTE* mask,
                        const RegionSection& at, const CImageGeometry& geometry, ImageWord* root, const int* types,
                        int channels, int cut);
// Stores the masked buffer elements in the image, converted from the
// buffer's type to the channel's (8 to 12 bits times 16, 12 to 8 bits
// shifted right by 4).
int InsertMaskedRegion(void* const* buffers, int left, int top, int width, int height, const BYTE* mask,
                       const RegionSection& at, const CImageGeometry& geometry, ImageWord* root,
                       const int* imageTypes, const int* bufferTypes, int channels);

// A byte mask of width x height behind a row table (logical row d is entry
// d, or height - 1 - d bottom up): 0x00 where the mask bit is set, 0xFF
// elsewhere (outside the clipped rectangle too); without a mask all 0x00.
int ExpandMaskToBytemap(BYTE* const* rows, int width, int height, const BYTE* mask, const RECT& rect, int bottomUp);
// As above with the polarity set, except that without a mask all bytes are
// 0xFF; with it clear every value is inverted (region 0xFF, others 0x00,
// without a mask all 0x00).
int ExpandMaskWithPolarity(BYTE* const* rows, int width, int height, const BYTE* mask, const RECT& rect, int bottomUp,
                           int polarity);
