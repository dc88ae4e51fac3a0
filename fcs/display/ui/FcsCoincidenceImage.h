#pragma once
// CFcsCoincidenceImage: the coincidence diagram's frequency image of a data
// set measured on two channels: x the first channel's count rate, y the
// second's at the same moment of the traces, each bin the number of samples
// that fell into it, as 8-bit pixels of a 256-colour palette from black
// (never) through blue, green and yellow to red (most often). Rows run
// bottom-up (the lowest rates at the bottom left), padded to 4 bytes.
//
// Owner: the coincidence diagram view. Threads: the main thread.
#include <cstdint>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "platform/base/WinTypes.h"

class IFcsData;

class CFcsCoincidenceImage {
 public:
  struct Colour {
    BYTE red, green, blue;
  };
  // Palette entry j (0 black).
  static Colour PaletteEntry(int j);

  // From the count rates of (g, repeat); FALSE (and no image) with fewer
  // than two samples or no time between them.
  BOOL Build(IFcsData& data, int g, int repeat);
  void Clear();
  BOOL IsReady() const { return m_width > 0; }

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  int GetStride() const { return (m_width + 3) & ~3; }
  int GetMaximum() const { return m_maximum; }
  // Pixel (x, y), y counted from the bottom.
  BYTE GetPixel(int x, int y) const { return m_pixels[static_cast<size_t>(y) * GetStride() + x]; }
  const std::vector<BYTE>& Pixels() const { return m_pixels; }
  // The axes: ranges in counts per second and titles.
  double GetMinimum(int axis) const { return m_minimum[axis]; }
  double GetMaximumRate(int axis) const { return m_maximumRate[axis]; }
  const CSafeString& GetTitle(int axis) const { return m_title[axis]; }
  // The legend entries from the maximum down to 0: the palette entry of each.
  std::vector<int> LegendEntries() const;
  // The legend label of a count: as many characters as the maximum has digits.
  CSafeString LegendLabel(int count) const;

 private:
  int m_width = 0, m_height = 0, m_maximum = 1;
  std::vector<BYTE> m_pixels;
  double m_minimum[2] = {}, m_maximumRate[2] = {};
  CSafeString m_title[2];
};
