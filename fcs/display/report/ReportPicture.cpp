/*
 * Holds a private copy of an enhanced metafile and shows it on screen through a cached bitmap,
 * while printing plays the metafile straight into the target context. Draw renders the bitmap when
 * there is none or when the picture's pixel size has changed; other paints just copy from it.
 * SetData drops the bitmap together with the old metafile, so the next Draw renders the new data.
 * Both handles belong to the object and go with it.
 */
#include "fcs/display/report/ReportPicture.h"

#include <algorithm>

#include "platform/win/gdi/WinGdi.h"

CReportPicture::~CReportPicture() {
  DropBitmap();
  if (m_metafile) DeleteEnhMetaFile(m_metafile);
}

void CReportPicture::DropBitmap() {
  if (m_bitmap) DeleteObject(m_bitmap);
  m_bitmap = nullptr;
  m_bitmapSize = SIZE{0, 0};
}

HANDLE CReportPicture::GetData() { return m_metafile ? CopyEnhMetaFileA(m_metafile, nullptr) : nullptr; }

// A null handle or a failed copy leaves the picture without data and returns 0.
int CReportPicture::SetData(HANDLE metafile) {
  DropBitmap();
  if (m_metafile) DeleteEnhMetaFile(m_metafile);
  m_metafile = metafile ? CopyEnhMetaFileA(static_cast<HENHMETAFILE>(metafile), nullptr) : nullptr;
  return m_metafile ? 1 : 0;
}

int CReportPicture::Draw(HDC dc, const RECT& clip, const RECT& object, int cellWidth, int cellHeight, HFONT font,
                         BOOL inverted) {
  (void)font;
  if (object.right < clip.left || clip.right < object.left || object.bottom < clip.top) return 1;
  const int width = static_cast<int>(m_width * cellWidth), height = static_cast<int>(m_height * cellHeight);
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return 0;
  HGDIOBJ previous = nullptr;
  // SelectObject can refuse a bitmap, for example one that does not fit this context's format, so
  // the context is asked which bitmap it really holds. A refused cached bitmap is rebuilt for dc.
  auto selected = [&] {
    previous = SelectObject(memory, m_bitmap);
    return GetCurrentObject(memory, OBJ_BITMAP) == m_bitmap;
  };
  // With a width of 10.5 columns, cells of 8 pixels give 84 pixels; cells of 10 give 105 and force
  // a new rendering.
  if (!m_bitmap || m_bitmapSize.cx != width || m_bitmapSize.cy != height || !selected()) {
    DropBitmap();
    m_bitmap = width > 0 && height > 0 ? CreateCompatibleBitmap(dc, width, height) : nullptr;
    if (!m_bitmap || !selected()) {
      DropBitmap();
      DeleteDC(memory);
      return 0;
    }
    m_bitmapSize = SIZE{width, height};
    SetMapMode(memory, MM_ANISOTROPIC);
    SetWindowExtEx(memory, width, height, nullptr);
    SetViewportExtEx(memory, width, height, nullptr);
    SetWindowOrgEx(memory, 0, 0, nullptr);
    SetViewportOrgEx(memory, 0, 0, nullptr);
    SelectObject(memory, GetStockObject(BLACK_PEN));
    SelectObject(memory, GetStockObject(WHITE_BRUSH));
    // The outline falls one pixel outside the bitmap on each side, so only the white fill shows.
    Rectangle(memory, -1, -1, width + 1, height + 1);
    if (m_metafile) {
      const RECT frame{0, 0, width, height};
      PlayEnhMetaFile(memory, m_metafile, &frame);
    }
    // BitBlt reads its source in logical units, which must be pixels again.
    SetMapMode(memory, MM_TEXT);
    ++m_renders;
  }
  // The part of the rendering inside the clip.
  const RECT shown{std::max(clip.left, object.left), std::max(clip.top, object.top),
                   std::min({clip.right, object.right, object.left + width}),
                   std::min({clip.bottom, object.bottom, object.top + height})};
  if (shown.right > shown.left && shown.bottom > shown.top)
    BitBlt(dc, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top, memory,
           shown.left - object.left, shown.top - object.top, inverted ? NOTSRCCOPY : SRCCOPY);
  // The bitmap outlives this context and must be deselected before it can be deleted or used
  // elsewhere.
  if (previous) SelectObject(memory, previous);
  DeleteDC(memory);
  // What the rendering does not cover.
  HBRUSH fill = static_cast<HBRUSH>(GetStockObject(inverted ? BLACK_BRUSH : WHITE_BRUSH));
  // An object rectangle of 88 pixels around a rendering of 84 leaves a strip of 4 on the right.
  // The lower strip stops at the rendering's right edge, so the corner is filled once.
  const RECT right{object.left + width, object.top, object.right, object.bottom};
  const RECT below{object.left, object.top + height, std::min(object.right, object.left + width), object.bottom};
  if (right.right > right.left && right.bottom > right.top) FillRect(dc, &right, fill);
  if (below.right > below.left && below.bottom > below.top) FillRect(dc, &below, fill);
  return 1;
}

int CReportPicture::Print(HDC dc, const ReportPageLayout& layout, const RECT& body, const RECT& object, int penWidth) {
  (void)layout;
  (void)body;
  (void)penWidth;
  if (!m_metafile) return 0;
  return PlayEnhMetaFile(dc, m_metafile, &object);
}
