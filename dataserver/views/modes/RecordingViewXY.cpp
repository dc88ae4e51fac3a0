#include "dataserver/views/modes/RecordingViewXY.h"

#include <algorithm>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CRecordingViewXY, CRecordingView)

void CRecordingViewXY::OnDraw(CDC* dc) {
  CRecordingView::OnDraw(dc);
  CRecordingDocument* document = GetRecordingDocument();
  CRecordingViewManager* manager = GetViewManager();
  RECT image{};
  if (!document || !manager || !document->PeekMainStore() || !CalcImageRect(&image)) return;
  CImageDisplay* display = manager->GetImageDisplay();
  if (!display) return;
  // The image rectangle is in client coordinates; the context is scrolled.
  const CPoint scroll = GetScrollPosition();
  ::OffsetRect(&image, scroll.x, scroll.y);
  RECT update{};
  ::GetClipBox(dc->GetSafeHdc(), &update);
  ImagePaintRequest request;
  request.store = document->PeekMainStore();
  request.target = dc->GetSafeHdc();
  request.window = m_hWnd;
  request.update = update;
  request.image = image;
  request.silent = TRUE;
  BeginUpdate();
  display->Paint(request);
  EndUpdate();
}

RECT CRecordingViewXY::GetLineRows(int first, int last) const {
  SIZE size{};
  RECT image{};
  if (!GetImageSize(&size) || !CalcImageRect(&image) || first > last) return RECT{};
  first = std::max(0, first);
  last = std::min(static_cast<int>(size.cy) - 1, last);
  if (first > last) return RECT{};
  const int height = image.bottom - image.top;
  const int top = image.top + static_cast<int>(static_cast<long long>(first) * height / size.cy);
  const int bottom = image.top + static_cast<int>((static_cast<long long>(last) + 1) * height / size.cy + 1);
  return RECT{image.left, top, image.right, std::min(static_cast<int>(image.bottom), bottom)};
}

BOOL CRecordingViewXY::OnLinesWritten(int first, int last) {
  if (!m_hWnd) return FALSE;
  RECT rows = GetLineRows(first, last);
  RECT client{}, visible{};
  ::GetClientRect(m_hWnd, &client);
  if (!::IntersectRect(&visible, &rows, &client)) return FALSE;
  if (CRecordingViewManager* manager = GetViewManager())
    if (CImageDisplay* display = manager->GetImageDisplay()) display->InvalidateAllBitmaps(display);
  ::InvalidateRect(m_hWnd, &visible, FALSE);
  ::UpdateWindow(m_hWnd);
  return TRUE;
}
