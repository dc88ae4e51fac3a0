/*
 * Shows a job's state as a message, an optional progress bar and an optional Stop button.
 * SetStatus takes over a status record and lays the bar out again when more than the progress
 * changed. CalcBarSize computes the rectangles that Paint and PlaceStopButton then use, so it has
 * to run before them whenever the content or size changes. Message and progress are drawn by
 * Paint, while the button is a child window that has to be moved and shown separately.
 */
#include "fcs/display/ui/FcsStatusBar.h"

#include <algorithm>
#include <cstring>

#include "dataserver/drawing/GdiHelpers.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CFcsStatusBar, CFcsDialogBarWithPipes)

namespace {

constexpr char kStopText[] = "Stop";

// A null text equals an empty one, matching the way SetStatus stores it.
bool SameText(const CSafeString& stored, const char* text) {
  return std::strcmp(stored, text ? text : "") == 0;
}

}  // namespace

// The resource text comes first and the extra text directly after it; with message identifier 0
// the extra text stands alone.
CSafeString CFcsStatusBar::GetMessageText() const {
  CSafeString text;
  if (m_messageId) text.LoadString(static_cast<UINT>(m_messageId));
  text.Append(m_extra);
  return text;
}

BOOL CFcsStatusBar::CreateBar(CWnd* parentFrame, DWORD style, UINT id) {
  if (!CExtendedDialogBar::Create(parentFrame, style | WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, id)) return FALSE;
  // The bar template's empty placeholder lies over the message pane and
  // would paint its background over the text the bar draws there.
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    char kind[16] = {};
    ::GetClassNameA(child, kind, sizeof kind);
    if (std::strcmp(kind, "Static") == 0 && ::GetWindowTextLengthA(child) == 0) ::ShowWindow(child, SW_HIDE);
  }
  // Created disabled and without WS_VISIBLE; SetStatus enables and shows it once a status asks for
  // it.
  m_stop = ::CreateWindowExA(0, "BUTTON", kStopText, WS_CHILD | WS_DISABLED | BS_PUSHBUTTON, 0, 0, 40, 20, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kFcsStopButtonId)), nullptr, nullptr);
  if (!m_stop) {
    // Without its button the bar counts as failed, and the window already created is removed
    // again.
    DestroyWindow();
    return FALSE;
  }
  ::SendMessageA(m_stop, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_helper.Font())), FALSE);
  ::GetWindowRect(m_stop, &m_stopRect);
  ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&m_stopRect.left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&m_stopRect.right));
  return TRUE;
}

// The proposed sizes are ignored: the width comes from the parent's window less its two borders,
// the height from the font. Besides returning the size, the call stores the rectangles used for
// painting.
void CFcsStatusBar::CalcBarSize(SIZE& size, int proposedWidth, int proposedHeight) {
  (void)proposedWidth;
  (void)proposedHeight;
  int available = 0;
  if (CWnd* parent = GetParent()) {
    RECT frame{};
    ::GetWindowRect(parent->GetSafeHwnd(), &frame);
    available = frame.right - frame.left - 2 * ::GetSystemMetrics(SM_CXFRAME);
  }
  SIZE message{0, 0}, stop{0, 0};
  HDC dc = m_hWnd ? ::GetDC(m_hWnd) : ::GetDC(nullptr);
  if (dc) {
    HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(m_helper.Font()));
    const CSafeString text = GetMessageText();
    // An empty message is measured as one space, so the bar keeps the height of a text line.
    GetTextExtentPoint32A(dc, text.IsEmpty() ? " " : static_cast<const char*>(text), std::max(text.GetLength(), 1),
                          &message);
    GetTextExtentPoint32A(dc, kStopText, static_cast<int>(std::strlen(kStopText)), &stop);
    if (old) SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
  }
  // Take a message of 200 by 14 and a Stop text of 26 by 14: m = 210, s = 46, h = 26, and with
  // progress and button shown 388 pixels are needed.
  const int m = message.cx + 10, s = stop.cx + 20;
  const int h = std::max(message.cy + 12, stop.cy + 12);
  m_textRect = RECT{3, 3, 3 + m, h};
  const int needed = m + 6 + (m_progressShown ? 103 : 0) + (m_stopShown ? s + 23 : 0);
  m_progressRect = RECT{0, 0, 0, 0};
  RECT stopRect{0, 0, 0, 0};
  // Too narrow: the parts are set from left to right at fixed sizes and may run past the edge. In
  // the example the progress bar takes 216 to 316 and the button 319 to 365.
  if (available < needed) {
    int x = m_textRect.right;
    if (m_progressShown) {
      m_progressRect = RECT{x + 3, 3, x + 103, h};
      x = m_progressRect.right;
    }
    if (m_stopShown) stopRect = RECT{x + 3, 2, x + 3 + s, h - 1};
  } else {
    // Wide enough: the button sits at the right end and the progress bar fills the gap, or the
    // message does if there is no progress bar. At 800 pixels the button takes 751 to 797 and the
    // progress bar 216 to 748.
    int end = available - 3;
    if (m_stopShown) {
      stopRect = RECT{end - s, 2, end, h - 1};
      end = stopRect.left - 3;
    }
    if (m_progressShown) m_progressRect = RECT{m_textRect.right + 3, 3, end, h};
    else m_textRect.right = end;
  }
  if (m_stopShown) m_stopRect = stopRect;
  size.cx = available;
  size.cy = h;
}

void CFcsStatusBar::PlaceStopButton() {
  if (m_stop && m_stopShown)
    ::MoveWindow(m_stop, m_stopRect.left, m_stopRect.top, m_stopRect.right - m_stopRect.left,
                 m_stopRect.bottom - m_stopRect.top, TRUE);
}

void CFcsStatusBar::SetStatus(const FcsStatusRecord& status) {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return;
  // Progress is handled on its own, so a mere step forward repaints just the progress bar, without
  // a new layout.
  if (status.progress != m_progress) {
    m_progress = status.progress;
    if (m_progressShown) ::InvalidateRect(m_hWnd, &m_progressRect, FALSE);
  }
  if (status.job == m_job && (status.stop != 0) == (m_stopShown != 0) &&
      (status.progressShown != 0) == (m_progressShown != 0) && status.messageId == m_messageId &&
      SameText(m_extra, status.extraText))
    return;
  // Has to be read before m_stopShown is overwritten below.
  const bool stopChanged = (status.stop != 0) != (m_stopShown != 0);
  m_job = status.job;
  m_stopShown = status.stop ? 1 : 0;
  m_progressShown = status.progressShown ? 1 : 0;
  m_messageId = status.messageId;
  m_extra.Assign(status.extraText ? status.extraText : "");
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  SIZE size{0, 0};
  // Called for the rectangles it stores; the size is not used. The new message and flags must
  // already be in the members, as they are what it measures.
  CalcBarSize(size, client.right, client.bottom);
  PlaceStopButton();
  if (stopChanged && m_stop) {
    ::EnableWindow(m_stop, m_stopShown);
    ::ShowWindow(m_stop, m_stopShown ? SW_SHOW : SW_HIDE);
  }
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL CFcsStatusBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kFcsStopButtonId) {
    // Posted, not sent, so the parent handles the stop command from its message loop after this
    // click has been dealt with.
    if (CWnd* parent = GetParent()) ::PostMessageA(parent->GetSafeHwnd(), WM_COMMAND, kFcsStopJobCommand, 0);
    return TRUE;
  }
  return CFcsDialogBarWithPipes::OnCommand(wParam, lParam);
}

void CFcsStatusBar::Paint(HDC dc) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  RECT background = client;
  // The background ends where the button begins, so that painting the bar does not cover it.
  if (m_stopShown) background.right = std::min(background.right, m_stopRect.left);
  FillRectFast(dc, background, face);
  HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(m_helper.Font()));
  RECT text = m_textRect;
  DrawEdge(dc, &text, BDR_SUNKENOUTER, BF_RECT);
  RECT inside{text.left + 1, text.top + 1, text.right - 1, text.bottom - 1};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  const CSafeString message = GetMessageText();
  DrawTextA(dc, message, -1, &inside, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  if (m_progressShown) {
    RECT bar = m_progressRect;
    DrawEdge(dc, &bar, BDR_SUNKENOUTER, BF_RECT);
    RECT body{bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1};
    FillRectFast(dc, body, face);
    // A progress outside 0 to 1 is limited, so the filled part stays inside the frame; 0.25 of a
    // body 200 pixels wide fills 50.
    const double fraction = std::clamp(m_progress, 0.0, 1.0);
    RECT done = body;
    done.right = body.left + static_cast<int>(fraction * (body.right - body.left));
    if (done.right > done.left) FillRectFast(dc, done, GetSysColor(COLOR_3DSHADOW));
  }
  if (old) SelectObject(dc, old);
}

LRESULT CFcsStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Reports the background as erased because Paint fills it itself; erasing here as well would
      // cause flicker.
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = ::BeginPaint(m_hWnd, &paint);
      if (dc) Paint(dc);
      ::EndPaint(m_hWnd, &paint);
      return 0;
    }
    case WM_SIZE: {
      // The base class handles the new size first; the rectangles and the button are then adjusted
      // to it.
      const LRESULT result = CFcsDialogBarWithPipes::WindowProc(message, wParam, lParam);
      SIZE size{0, 0};
      CalcBarSize(size, LOWORD(lParam), HIWORD(lParam));
      PlaceStopButton();
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return result;
    }
    default:
      return CFcsDialogBarWithPipes::WindowProc(message, wParam, lParam);
  }
}
