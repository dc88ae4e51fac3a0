#include "diagram/render/PixelPath.h"

#include <algorithm>
#include <climits>

CPixelPath::CPixelPath(int clipLeft, int clipTop, int clipRight, int clipBottom, int margin)
    : m_left(static_cast<long long>(clipLeft) - margin),
      m_top(static_cast<long long>(clipTop) - margin),
      m_right(static_cast<long long>(clipRight) + margin),
      m_bottom(static_cast<long long>(clipBottom) + margin) {}

int CPixelPath::Beyond(int x, int y) const {
  return (x < m_left ? 1 : 0) | (x >= m_right ? 2 : 0) | (y < m_top ? 4 : 0) | (y >= m_bottom ? 8 : 0);
}

void CPixelPath::AddAny(int x, int y) {
  const int edges = Beyond(x, y);
  if (m_outsideCount > 0 && (m_outsideEdges & edges) != 0) {
    m_outsideEdges &= edges;
    ++m_outsideCount;
    m_outsideX = x, m_outsideY = y;
    return;
  }
  if (m_outsideCount > 1) AddInside(m_outsideX, m_outsideY);
  m_outsideCount = 0;
  AddInside(x, y);
  if (edges != 0) m_outsideEdges = edges, m_outsideCount = 1, m_outsideX = x, m_outsideY = y;
}

void CPixelPath::AddAll(const int* xs, const int* ys, int n) {
  int i = 0;
  while (i < n) {
    if (m_outsideCount == 0 && m_columnOpen && m_columnX >= m_left && m_columnX < m_right) {
      // The run in the open column, inside the box: only its low, high and
      // last Y change.
      const int column = m_columnX;
      const long long top = m_top, bottom = m_bottom;
      int low = m_lowY, high = m_highY, j = i;
      while (j < n && xs[j] == column && ys[j] >= top && ys[j] < bottom) {
        low = ys[j] < low ? ys[j] : low;
        high = ys[j] > high ? ys[j] : high;
        ++j;
      }
      if (j > i) {
        m_lowY = low, m_highY = high, m_lastY = ys[j - 1];
        i = j;
        continue;
      }
    }
    AddAny(xs[i], ys[i]);
    ++i;
  }
}

void CPixelPath::AddInside(int x, int y) {
  if (m_columnOpen && x == m_columnX) {
    m_lowY = std::min(m_lowY, y), m_highY = std::max(m_highY, y), m_lastY = y;
    return;
  }
  EndColumn();
  m_columnOpen = true;
  m_columnX = x, m_firstY = m_lowY = m_highY = m_lastY = y;
}

void CPixelPath::EndColumn() {
  if (!m_columnOpen) return;
  m_columnOpen = false;
  Keep(m_columnX, m_firstY);
  for (int y : {m_lowY, m_highY, m_lastY})
    if (y != m_ys.back()) Keep(m_columnX, y);
}

void CPixelPath::Keep(int x, int y) {
  m_xs.push_back(x);
  m_ys.push_back(y);
}

void CPixelPath::Finish() {
  if (m_outsideCount > 1) AddInside(m_outsideX, m_outsideY);
  m_outsideCount = 0;
  EndColumn();
}

void CPixelPath::KeepLast() {
  if (m_xs.size() < 2) return;
  m_xs.front() = m_xs.back(), m_ys.front() = m_ys.back();
  m_xs.resize(1), m_ys.resize(1);
}
