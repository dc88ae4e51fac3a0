#pragma once
// Reduction of a 24-bit bitmap to 256 colours: median cut on a 32 x 32 x 32
// histogram of the colours, then error diffusion into the picture. One
// object per reduction, on the calling thread; the histogram (128 KiB) and
// the cell map live with it.
#include <cstdint>
#include <vector>

#include "dataserver/formats/PackedDib.h"

class CColorQuantizer {
 public:
  CColorQuantizer();
  // A 24-bit, 40-byte-header, uncompressed bitmap in; its pixels receive the
  // diffused errors. None for any other input or when memory runs out.
  DibPtr Quantize(BYTE* dib);
  // The entries made so far (after Quantize: the colour table's used part).
  const std::vector<RGBQUAD>& Entries() const { return m_entries; }

 private:
  struct Box {
    int lo[3];  // red, green, blue cell bounds
    int hi[3];
  };
  uint32_t Cell(int r, int g, int b) const { return m_histogram[(r << 10) | (g << 5) | b]; }
  uint64_t PlaneCount(const Box& box, int axis, int plane) const;
  void MedianCut(Box box, int budget, uint64_t count);
  void AddEntry(int r, int g, int b);

  std::vector<uint32_t> m_histogram;
  std::vector<RGBQUAD> m_entries;
};
