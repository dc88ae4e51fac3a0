#pragma once
// CImageCache: a copy of an OpenGL render window's last frame as 24-bit
// RGB rows (bottom-up, as OpenGL reads them), drawn back on a repaint with
// one glDrawPixels, and the measured pixel transfer rate that tells the
// render thread whether caching a frame pays off.
//
// Owner: the render window. Threads: the render thread stores, the window
// thread restores, each with its own context current, never at once.
#include <vector>

#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/render3d/device/OpenGlBinding.h"

class CImageCache : public CMultiDimArray {
 public:
  CImageCache() = default;

  BOOL IsValid() const { return m_valid; }
  void Invalidate() { m_valid = FALSE; }
  // Pixels per second of the last timed Store.
  double GetTransferRate() const { return m_transferRate; }
  HRESULT Store(COpenGlBinding* binding, int width, int height, BOOL fromBackBuffer);
  HRESULT Restore(COpenGlBinding* binding, BOOL intoBackBuffer);

  int Rows() const { return GetDimensionCount() == 2 ? GetDimension(0) : 0; }
  int RowBytes() const { return GetDimensionCount() == 2 ? GetDimension(1) : 0; }

 private:
  BOOL m_valid = FALSE;
  double m_transferRate = 1e8;
  std::vector<BYTE> m_readBack;  // the frame as read, 4 bytes a pixel
};

// The pixel transfer state of every read-back and draw of pixels: alignment
// 1, no byte swap, LSB-first or row length, no mapping, index shift and
// offset 0, scales 1 and biases 0 (`reading`: the pack side's swap, LSB
// and row length, else the unpack side's).
void SetNeutralPixelState(COpenGlBinding& gl, bool reading);

// Packs pixels of blue, green, red and alpha bytes into red, green, blue.
void PackBgraToRgb(const BYTE* bgra, BYTE* rgb, size_t pixels);
