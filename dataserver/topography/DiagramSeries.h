#pragma once
// CDiagramSeries: one curve of a diagram: its values (computed, or copied
// from integers, bytes or doubles) and how it is drawn.
// Owned by the diagram it is added to; used on the drawing thread.
#include <vector>

#include "platform/win/gdi/WinGdi.h"

class CDiagramSeries {
 public:
  // count values of fn(i, context), i = 0..count-1.
  BOOL SetComputed(double (*fn)(int index, void* context), void* context, int count);
  BOOL SetIntValues(const int* values, int count);
  BOOL SetByteValues(const BYTE* values, int count);
  BOOL SetDoubleValues(const double* values, int count);
  // Pen style (PS_SOLID, PS_DOT, ...), width in pixels and colour.
  void SetStyle(int penStyle, int width, COLORREF colour);
  // A solid one-pixel line.
  void SetSimpleStyle(COLORREF colour) { SetStyle(PS_SOLID, 1, colour); }

  const std::vector<double>& Values() const { return m_values; }
  int PenStyle() const { return m_penStyle; }
  int Width() const { return m_width; }
  COLORREF Colour() const { return m_colour; }

 private:
  template <class T>
  BOOL Copy(const T* values, int count);

  std::vector<double> m_values;
  int m_penStyle = PS_SOLID;
  int m_width = 1;
  COLORREF m_colour = RGB(0, 0, 0);
};
