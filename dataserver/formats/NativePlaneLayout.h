#pragma once
// How the samples of an image data store become the stored planes of a
// native image file: W x H samples per channel in N planes, and which store
// line each stored row is. Plain value computed from the dimensions.
#include <cstdint>

class CNativePlaneLayout {
 public:
  static constexpr int kMeanOfRegionsKind = 7;
  static constexpr uint32_t kMeanOfRegionsType = 5;

  // X samples per line, Y lines, Z planes, T time points.
  CNativePlaneLayout(bool meanOfRegions, int x, int y, int z, int t);

  int Width() const { return m_w; }
  int Height() const { return m_h; }
  int Planes() const { return m_n; }
  bool MeanOfRegions() const { return m_regions; }

  // Store position of row `row` of stored plane `plane`; for the mean of
  // regions the row is the first Z samples of line 0 of plane 0.
  void StoreLine(int plane, int row, int& time, int& z, int& line) const;

  // Thumbnail box (before fitting to the aspect) and its fit to the image.
  static void ThumbnailBox(int w, int h, int& tx, int& ty);
  static void FitThumbnail(int w, int h, int& tx, int& ty);

 private:
  bool m_regions;
  int m_y, m_z;
  int m_w, m_h, m_n;
};
