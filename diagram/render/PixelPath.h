#pragma once
// Thinning a polyline's pixel points without changing the pixels it covers,
// for targets where a pixel painted twice looks as painted once and a line
// covers its start pixel, leaves out its end pixel and stays inside the box
// of its two ends (a wide pen stamps its square on each of those pixels).
//
// Two rules, applied in turn to the points as they come:
// - a run of points all beyond one edge of the clip box (by more than the
//   pen reaches) keeps only its first and last point: every line between
//   them, and the one line that replaces them, lies beyond that edge;
// - a run of points in one pixel column keeps its first, lowest, highest and
//   last point: the vertical lines between them cover the column from the
//   lowest to the highest pixel either way.
// The lines into and out of each run stay as they were.
#include <climits>
#include <vector>

class CPixelPath {
 public:
  // No clip box: no point lies beyond an edge.
  CPixelPath() = default;
  // `margin`: how far beyond the clip box a pen still paints.
  CPixelPath(int clipLeft, int clipTop, int clipRight, int clipBottom, int margin);
  void Add(int x, int y) {
    // Most points of a long graph fall in the column before them, inside.
    if (m_outsideCount == 0 && m_columnOpen && x == m_columnX && x >= m_left && x < m_right && y >= m_top &&
        y < m_bottom) {
      m_lowY = y < m_lowY ? y : m_lowY;
      m_highY = y > m_highY ? y : m_highY;
      m_lastY = y;
      return;
    }
    AddAny(x, y);
  }
  // The same as Add for each of n points in turn.
  void AddAll(const int* xs, const int* ys, int n);
  // Points in the open column at x with Y from low to high, the last one at
  // lastY, taken as AddAll takes them when the column is inside the box and
  // so are all of them; false, and nothing taken, otherwise.
  bool ExtendColumn(int x, int low, int high, int lastY);
  // Ends the runs still open.
  void Finish();
  // The points kept so far, in path order.
  const std::vector<int>& Xs() const { return m_xs; }
  const std::vector<int>& Ys() const { return m_ys; }
  int Count() const { return static_cast<int>(m_xs.size()); }
  // Room for n points kept, so that a long path is not copied as it grows.
  void Reserve(int n) { m_xs.reserve(n), m_ys.reserve(n); }
  // Drops the points kept but the last one, which the next points continue from.
  void KeepLast();

 private:
  void AddAny(int x, int y);
  int Beyond(int x, int y) const;
  void AddInside(int x, int y);
  void EndColumn();
  void Keep(int x, int y);

  // The clip box widened by the margin; the right and bottom edges left out.
  long long m_left = INT_MIN, m_top = INT_MIN, m_right = INT_MAX + 1LL, m_bottom = INT_MAX + 1LL;
  // The run beyond an edge: the edges all its points are beyond, its length
  // and its last point.
  int m_outsideEdges = 0;
  int m_outsideCount = 0;
  int m_outsideX = 0, m_outsideY = 0;
  // The run in one column.
  bool m_columnOpen = false;
  int m_columnX = 0, m_firstY = 0, m_lowY = 0, m_highY = 0, m_lastY = 0;
  std::vector<int> m_xs, m_ys;
};
