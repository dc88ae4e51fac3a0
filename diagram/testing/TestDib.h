#pragma once
// CTestDib: a 32-bit top-down DIB section for pixel checks of drawings,
// white at first, and the ways to bring a drawing of another target into
// one: an enhanced metafile replayed, a printer page previewed.
//
// Owner: the test; the bitmap is deleted with the object. It is not selected
// into any device context between calls, so a drawing context can take it.
#include <functional>
#include <string>

#include "platform/win/gdi/WinGdi.h"

class CTestDib {
 public:
  CTestDib(int width, int height);
  ~CTestDib();
  CTestDib(const CTestDib&) = delete;
  CTestDib& operator=(const CTestDib&) = delete;

  HBITMAP Bitmap() const { return m_bitmap; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // The pixel as COLORREF (0x00BBGGRR); 0xFFFFFFFF outside.
  COLORREF Pixel(int x, int y) const;
  void Fill(COLORREF colour);
  // Pixels of the colour inside [left, right) x [top, bottom).
  int Count(COLORREF colour, int left, int top, int right, int bottom) const;
  // Rows of the rectangle as text: '#' for the colour, '.' for anything else.
  std::string Picture(COLORREF colour, int left, int top, int right, int bottom) const;
  // Pixels that differ from the other picture inside the rectangle.
  int Differences(const CTestDib& other, int left, int top, int right, int bottom) const;

  // Draws into an enhanced metafile with draw and replays it at (0, 0).
  void ReplayMetafile(const std::function<void(HDC)>& draw);
  // Draws one page of a previewed printer document and copies the page's
  // top left part into this picture.
  void PrintPage(const std::function<void(HDC)>& draw);

 private:
  int m_width, m_height;
  HBITMAP m_bitmap = nullptr;
  DWORD* m_bits = nullptr;
};
