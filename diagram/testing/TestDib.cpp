/*
 * Keeps a bitmap whose pixels can be read and written straight from memory, and compares or prints
 * them as colours. Fill, Pixel and the counting methods work on the bits alone, while
 * ReplayMetafile and PrintPage select the bitmap into a temporary device context and take it out
 * again before they return. The constructor's fill sets the white start.
 */
#include "diagram/testing/TestDib.h"

#include "platform/win/gdi/PrintPreview.h"

CTestDib::CTestDib(int width, int height) : m_width(width), m_height(height) {
  BITMAPINFO info{};
  // The negative height puts row 0 first in memory, and 32-bit rows need no padding, so pixel (x,
  // y) lies at y * width + x.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  m_bits = static_cast<DWORD*>(bits);
  Fill(RGB(255, 255, 255));
}

CTestDib::~CTestDib() { DeleteObject(m_bitmap); }

COLORREF CTestDib::Pixel(int x, int y) const {
  // No RGB value equals this marker, so Count skips positions outside. Differences counts a
  // position outside one picture but not one outside both.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0xFFFFFFFF;
  DWORD v = m_bits[static_cast<size_t>(y) * m_width + x];
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

void CTestDib::Fill(COLORREF colour) {
  // The bits hold red and blue the other way round from a COLORREF: RGB(255, 0, 0) is 0x000000FF
  // and is stored as 0x00FF0000. Pixel swaps them back and drops the top byte.
  DWORD v = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
  for (int i = 0; i < m_width * m_height; ++i) m_bits[i] = v;
}

int CTestDib::Count(COLORREF colour, int left, int top, int right, int bottom) const {
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) count += Pixel(x, y) == colour;
  return count;
}

std::string CTestDib::Picture(COLORREF colour, int left, int top, int right, int bottom) const {
  std::string out;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) out += Pixel(x, y) == colour ? '#' : '.';
    out += '\n';
  }
  return out;
}

int CTestDib::Differences(const CTestDib& other, int left, int top, int right, int bottom) const {
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) count += Pixel(x, y) != other.Pixel(x, y);
  return count;
}

void CTestDib::ReplayMetafile(const std::function<void(HDC)>& draw) {
  HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  draw(recorder);
  // Closing ends the recording device context and yields the picture, which is deleted separately
  // below.
  HENHMETAFILE picture = CloseEnhMetaFile(recorder);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, m_bitmap);
  RECT at{0, 0, m_width, m_height};
  PlayEnhMetaFile(dc, picture, &at);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteEnhMetaFile(picture);
}

void CTestDib::PrintPage(const std::function<void(HDC)>& draw) {
  HDC printer = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
  yrel::platform::StartPreviewDoc(printer);
  StartPage(printer);
  draw(printer);
  EndPage(printer);
  std::vector<HBITMAP> pages = yrel::platform::TakePreviewPages(printer);
  EndDoc(printer);
  DeleteDC(printer);
  if (pages.empty()) return;
  HDC source = CreateCompatibleDC(nullptr), target = CreateCompatibleDC(nullptr);
  HGDIOBJ oldSource = SelectObject(source, pages[0]), oldTarget = SelectObject(target, m_bitmap);
  // Copies the first page unscaled, cropped to this bitmap's size. The page bitmaps belong to this
  // method by now and are deleted at the end, once deselected.
  BitBlt(target, 0, 0, m_width, m_height, source, 0, 0, SRCCOPY);
  SelectObject(source, oldSource);
  SelectObject(target, oldTarget);
  DeleteDC(source);
  DeleteDC(target);
  for (HBITMAP page : pages) DeleteObject(page);
}
