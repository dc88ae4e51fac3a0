/*
 * Turns image dimensions into stored planes and turns each stored row back into a store position.
 * The constructor and StoreLine test the dimensions in the same order, so a change to one needs
 * the same change in the other.
 */
#include "dataserver/formats/NativePlaneLayout.h"

CNativePlaneLayout::CNativePlaneLayout(bool meanOfRegions, int x, int y, int z, int t)
    : m_regions(meanOfRegions), m_y(y), m_z(z) {
  if (meanOfRegions) {
    m_w = z, m_h = t, m_n = 1;
  } else if (y < 2 && z < 2) {
    m_w = x, m_h = t, m_n = 1;
  } else if (y < 2) {
    m_w = x, m_h = z, m_n = t;
  } else {
    m_w = x, m_h = y, m_n = z * t;
  }
}

void CNativePlaneLayout::StoreLine(int plane, int row, int& time, int& z, int& line) const {
  if (m_regions || (m_y < 2 && m_z < 2)) {
    time = row, z = 0, line = 0;
  } else if (m_y < 2) {
    time = plane, z = row, line = 0;
  } else {
    // Sections run fastest within a time point: with 5 sections, plane 7 is time 1, section 2.
    time = plane / m_z, z = plane % m_z, line = row;
  }
}

void CNativePlaneLayout::ThumbnailBox(int w, int h, int& tx, int& ty) {
  if (h >= 2) {
    const long long p = static_cast<long long>(w) * h;
    const int edge = p >= 65536 ? 128 : p >= 16384 ? 64 : p >= 4096 ? 32 : p >= 1024 ? 16 : 8;
    tx = ty = edge;
  } else {
    tx = w >= 256 ? 128 : w >= 128 ? 64 : w >= 64 ? 32 : w >= 32 ? 16 : 8;
    ty = 1;
  }
}

void CNativePlaneLayout::FitThumbnail(int w, int h, int& tx, int& ty) {
  if (w <= 0 || h <= 0) {
    tx = ty = 1;
    return;
  }
  // Cross-multiplying compares the aspects without rounding: 512 x 256 in a 128 x 128 box keeps tx
  // at 128 and gives ty 64.
  if (static_cast<long long>(w) * ty < static_cast<long long>(h) * tx) {
    tx = static_cast<int>(static_cast<long long>(w) * ty / h);
    if (tx < 1) tx = 1;
  } else {
    ty = static_cast<int>(static_cast<long long>(h) * tx / w);
    if (ty < 1) ty = 1;
  }
  if (h < 2) ty = 1;
}
