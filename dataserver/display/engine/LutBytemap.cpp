/*
 * Maps one channel's section through a byte table into a new block, row by row. ExtractLutBytemap
 * resolves the size and the two orientation flags, a section reader delivers each row, and one of
 * four kernels, chosen by depth and mirroring, writes it.
 */
#include "dataserver/display/engine/LutBytemap.h"

#include <cstdlib>

#include "dataserver/display/engine/SectionRenderArgs.h"
#include "dataserver/display/engine/SectionRowReader.h"

using M = CImageMemoryManager;

void LutLine8ToBytes(BYTE* dst, const BYTE* src, const BYTE* table, int n) {
  for (int i = 0; i < n; ++i) dst[i] = table[src[i]];
}
// With n = 4, dst[0] comes from src[3]. The two must not overlap, or the second half would read
// bytes already replaced.
void LutLine8ToBytesMirrored(BYTE* dst, const BYTE* src, const BYTE* table, int n) {
  for (int i = 0; i < n; ++i) dst[i] = table[src[n - 1 - i]];
}
// The mask keeps the index inside a 4096-entry table whatever the upper bits hold: 0x1234 reads
// entry 0x234.
void LutLine16ToBytes(BYTE* dst, const WORD* src, const BYTE* table, int n) {
  for (int i = 0; i < n; ++i) dst[i] = table[src[i] & 0xFFF];
}
void LutLine16ToBytesMirrored(BYTE* dst, const WORD* src, const BYTE* table, int n) {
  for (int i = 0; i < n; ++i) dst[i] = table[src[n - 1 - i] & 0xFFF];
}

int ExtractLutBytemap(BYTE** out, int* width, int* height, int pair, const CImageGeometry& g, ImageWord* root,
                      int channel, int sample, int line, int plane, int time, int reverseT, int reverseZ,
                      int reverseY, int reverseX, const BYTE* table) {
  int W = 0, H = 0, mirror = 0, rowOrder = 0;
  if (!root || !table || channel < 0 || static_cast<DWORD>(channel) >= g.m_nChannels ||
      !ResolveAxisPair(&W, &H, &mirror, &rowOrder, pair, g, reverseX, reverseY, reverseZ, reverseT, 0))
    return 0;
  const int type = g.GetChannelDataType(channel);
  if (type != kImageType8Bit && type != kImageType12Bit) return 0;
  if (pair >= 3 && M::SwapFileOf(M::Child(M::Child(M::Child(root, channel), 0), 0))) return 0;
  // One byte per pixel at either depth, since the table's entries are bytes.
  auto* block = static_cast<BYTE*>(std::malloc(static_cast<size_t>(W) * H));
  if (!block) return 0;
  CSectionRowReader reader(root, pair, time, plane, line, sample, 0, W, 0);
  if (!reader.Ready()) {
    std::free(block);
    return 0;
  }
  using Kernel8 = void (*)(BYTE*, const BYTE*, const BYTE*, int);
  using Kernel16 = void (*)(BYTE*, const WORD*, const BYTE*, int);
  const Kernel8 bytes = mirror ? LutLine8ToBytesMirrored : LutLine8ToBytes;
  const Kernel16 words = mirror ? LutLine16ToBytesMirrored : LutLine16ToBytes;
  for (int r = 0; r < H; ++r) {
    if (!reader.Fetch(channel, type, r)) {
      std::free(block);
      return 0;
    }
    // A set rowOrder turns the block upside down: with H = 4, row 0 is written at row 3.
    BYTE* dst = block + static_cast<size_t>(rowOrder ? H - 1 - r : r) * W;
    if (type == kImageType8Bit)
      bytes(dst, reader.Row(0), table, W);
    else
      words(dst, reinterpret_cast<const WORD*>(reader.Row(0)), table, W);
    // Each fetched row is released before the next is requested, so its pointer is not used beyond
    // this point.
    reader.Release();
  }
  // With no out pointer the section is still mapped in full, then freed; the caller learns only
  // the size and that it worked.
  if (out)
    *out = block;
  else
    std::free(block);
  // The sizes are written on success only; a failed call leaves the caller's variables untouched.
  if (width) *width = W;
  if (height) *height = H;
  return 1;
}
