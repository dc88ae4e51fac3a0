/*
 * Turns a window's style bits into the widths that its frame, caption, menu bar and scroll bars
 * take from the sides of the window rectangle.
 */
#include "platform/win/NonClientMetrics.h"

#include "platform/win/WindowStyles.h"

namespace yrel::platform::win {

RECT NonClientInsets(DWORD style, DWORD exStyle, bool hasMenu) {
  int frame = 0;
  if (style & WS_THICKFRAME)
    frame = kSizingFrame;
  else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
    frame = kDialogFrame;
  else if (style & WS_BORDER)
    frame = kBorder;
  if (exStyle & WS_EX_CLIENTEDGE) frame += kClientEdge;
  if (exStyle & WS_EX_STATICEDGE) frame += kBorder;
  RECT insets{frame, frame, frame, frame};
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set. A sizing window
  // with caption and menu gets top 4 + 19 + 19 = 42.
  if ((style & WS_CAPTION) == WS_CAPTION)
    insets.top += (exStyle & WS_EX_TOOLWINDOW) ? kSmallCaptionHeight : kCaptionHeight;
  if (hasMenu && !(style & WS_CHILD)) insets.top += kMenuHeight;
  if (style & WS_VSCROLL) insets.right += kScrollBarWidth;
  if (style & WS_HSCROLL) insets.bottom += kScrollBarWidth;
  return insets;
}

}  // namespace yrel::platform::win
