// The items of the recording combo boxes: a thumbnail of the recording
// above its title, made while the item is drawn and deleted afterwards.
#include <cstring>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/operations/CalculationDialog.h"
#include "platform/win/Controls.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

// With frame set, only a one-unit border is drawn and the inside keeps its pixels; if no brush can
// be made, nothing is painted.
void FillWith(HDC dc, const RECT& rect, COLORREF colour, bool frame) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  if (!brush) return;
  if (frame) ::FrameRect(dc, &rect, brush);
  else ::FillRect(dc, &rect, brush);
  ::DeleteObject(brush);
}

// Draws the bitmap centred in the rectangle, scaled down to fit.
void DrawThumbnail(HDC dc, HBITMAP bitmap, const RECT& rect) {
  BITMAP info{};
  if (!::GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return;
  const int room = rect.right - rect.left, height = rect.bottom - rect.top;
  if (room <= 0 || height <= 0) return;
  int w = info.bmWidth, h = info.bmHeight;
  if (w > room || h > height) {
    // The cross products compare the two aspect ratios without dividing. A 128 by 64 bitmap in a
    // 64 by 50 space gives 6400 against 4096, so the width decides: h becomes 32, w becomes 64,
    // and the picture starts 9 pixels down. The side computed by division comes first because it
    // needs the other side's old value.
    if (w * height > h * room) {
      h = h * room / w;
      w = room;
    } else {
      w = w * height / h;
      h = height;
    }
  }
  HDC source = ::CreateCompatibleDC(dc);
  if (!source) return;
  HGDIOBJ old = ::SelectObject(source, bitmap);
  ::StretchBlt(dc, rect.left + (room - w) / 2, rect.top + (height - h) / 2, w, h, source, 0, 0, info.bmWidth,
               info.bmHeight, SRCCOPY);
  ::SelectObject(source, old);
  ::DeleteDC(source);
}

}  // namespace

void CCalculationDialog::OnDrawRecordingItem(const DRAWITEMSTRUCT* item) {
  // Windows passes an item id of -1 for an empty combo box, which the signed cast turns into a
  // negative number.
  if (!item || !item->hDC || static_cast<int>(item->itemID) < 0) return;
  HDC dc = item->hDC;
  RECT whole = item->rcItem;
  if (whole.left > 0) {  // the drop-down list
    // An item from 2 to 102 is painted from 0 to 104; the inset below then brings the content back
    // to 2 to 102.
    whole.left -= 2;
    whole.right += 2;
  }
  RECT content = whole;
  ::InflateRect(&content, -2, -2);
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const COLORREF back = selected ? kBlack : kWhite, fore = selected ? kWhite : kBlack;
  FillWith(dc, whole, back, false);

  const int index = static_cast<int>(item->itemID);
  CSafeString title;
  CDialogControlHelper::GetComboItemText(m_hWnd, static_cast<int>(item->CtlID), index, title);
  // The item's position in the combo box is used as an index into the source list, so both must
  // keep the same order.
  CRecordingDocument* recording = IsOpenRecording(m_sources->GetRecording(index));
  HBITMAP thumbnail = recording ? recording->CreateThumbnailBitmap(m_thumbnailSize, m_thumbnailSize) : nullptr;

  RECT titleRect = content;
  // A title with a thumbnail gets a strip of its own text height at the bottom. A title alone
  // matches no branch and is centred in the whole content.
  if (!title.IsEmpty() && thumbnail) {
    SIZE size{};
    ::GetTextExtentPoint32A(dc, title, title.GetLength(), &size);
    titleRect.top = content.bottom - size.cy;
    RECT picture = content;
    picture.bottom = titleRect.top;
    DrawThumbnail(dc, thumbnail, picture);
  } else if (title.IsEmpty() && !thumbnail) {
    FillWith(dc, content, fore, true);
  } else if (thumbnail) {
    DrawThumbnail(dc, thumbnail, content);
  }
  if (!title.IsEmpty()) {
    ::SetBkColor(dc, back);
    ::SetTextColor(dc, fore);
    ::SetBkMode(dc, OPAQUE);
    ::DrawTextA(dc, title, title.GetLength(), &titleRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if (thumbnail) ::DeleteObject(thumbnail);
}
