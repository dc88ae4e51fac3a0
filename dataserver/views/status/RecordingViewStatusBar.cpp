/*
 * Holds the status bar's state, divides the bar into panes and paints them directly into the
 * window. SetStatus compares the incoming state with the stored one: a change of the fraction
 * alone redraws the progress pane, while any other change lays the bar out again, moves the stop
 * button and repaints everything. Painting uses the rectangles left by RecalcLayout, so a layout
 * has to come before it. A click on the stop button is turned into a command posted to the parent
 * window.
 */
#include "dataserver/views/status/RecordingViewStatusBar.h"

#include <algorithm>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/views/status/StatusBarLayout.h"
#include "platform/afx/Dc.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNAMIC(CRecordingViewStatusBar, CDialogBar)

BEGIN_MESSAGE_MAP(CRecordingViewStatusBar, CDialogBar)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kAlertText = RGB(255, 255, 255);
constexpr COLORREF kAlertBack = RGB(207, 0, 0);

// Registers the dialog template from code unless one with this number can already be found. The
// static initialiser runs once per process, so later bars skip the lookup.
void EnsureStatusBarTemplate() {
  static const bool made = [] {
    if (yrel::platform::FindDialogResource(nullptr, MAKEINTRESOURCE(kStatusBarTemplate))) return true;
    DialogTemplate t;
    t.style = WS_CHILD;
    t.cx = 256;
    t.cy = 16;
    t.items.push_back({"Button", "Stop", static_cast<int>(kStatusStopButton),
                       static_cast<DWORD>(WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON), 0, 219, 0, 35, 16});
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(kStatusBarTemplate), t);
    return true;
  }();
  (void)made;
}

// Null, empty and unmeasurable texts all come back as 0 x 0, which RecalcLayout takes to mean that
// no text pane size is needed.
SIZE Measure(const char* text, CWnd* window) {
  RECT r{};
  if (!text || !*text || !MeasureTextInWindow(text, window, &r, nullptr, 0)) return SIZE{0, 0};
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// Null counts as empty and case is ignored, so a text that differs only in case is treated as
// unchanged.
bool SameText(const CSafeString& stored, const char* text) { return stored.CompareNoCase(text ? text : "") == 0; }

RECT Shrunk(RECT r) { return RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}; }

// A rectangle without width is left out. Otherwise a zeroed pane would pull the union to the
// window's origin.
RECT Union(const RECT& a, const RECT& b) {
  if (a.right <= a.left) return b;
  if (b.right <= b.left) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

}  // namespace

// The loaded string is what the bar shows until the first SetStatus replaces it.
CRecordingViewStatusBar::CRecordingViewStatusBar() {
  if (!LoadModuleString(kReadyString, m_text)) m_text.Empty();
}

BOOL CRecordingViewStatusBar::Create(CFrameWnd* frame) {
  if (!frame || !frame->GetSafeHwnd()) return FALSE;
  // The template has to exist before the base class creates the dialog from it.
  EnsureStatusBarTemplate();
  const UINT style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP | CBRS_TOOLTIPS | CBRS_FLYBY;
  if (!CDialogBar::Create(frame, kStatusBarTemplate, style, kStatusBarId)) return FALSE;
  // GetWindowRect gives screen coordinates, which are mapped into the bar's own. This is the
  // starting value of m_stopRect, which RecalcLayout does not touch while the button is hidden.
  if (CWnd* button = GetDlgItem(kStatusStopButton)) {
    RECT r{};
    ::GetWindowRect(button->GetSafeHwnd(), &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    m_stopRect = r;
  }
  return TRUE;
}

HFONT CRecordingViewStatusBar::BarFont() const {
  return reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
}

// Turns the text sizes into padded pane sizes and lets LayOutStatusBar place them. A text of 60 x
// 13 asks for 70 x 23 and a caption of 24 x 13 for 54 x 23; an empty text gets no padding and
// stays 0 x 0.
void CRecordingViewStatusBar::RecalcLayout(int cx, int cy) {
  const SIZE text = Measure(m_text, this);
  const SIZE textSize = text.cx || text.cy ? SIZE{text.cx + 10, text.cy + 10} : SIZE{0, 0};
  CSafeString caption;
  // Used for measuring only if the dialog has no stop button; otherwise the button's real caption
  // replaces it.
  caption.Assign("Stop");
  if (CWnd* button = GetDlgItem(kStatusStopButton)) {
    char buffer[64] = {};
    ::GetWindowTextA(button->GetSafeHwnd(), buffer, sizeof buffer);
    caption.Assign(buffer);
  }
  SIZE button = Measure(caption, this);
  button = SIZE{button.cx + 30, button.cy + 10};
  const StatusBarLayout layout = LayOutStatusBar(textSize, button, m_showProgress, m_showStop, cx, cy);
  m_textRect = layout.text;
  m_progressRect = layout.progress;
  if (m_showStop) m_stopRect = layout.stop;
}

void CRecordingViewStatusBar::SetStatus(BOOL busy, BOOL showStop, BOOL showProgress, const char* text,
                                        const char* alertText, double fraction) {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return;
  // Flags are reduced to TRUE or FALSE because they are compared by value below; a 2 would
  // otherwise differ from a stored TRUE.
  busy = busy ? TRUE : FALSE;
  showStop = showStop ? TRUE : FALSE;
  showProgress = showProgress ? TRUE : FALSE;
  const bool sameRest = busy == m_busy && showStop == m_showStop && showProgress == m_showProgress &&
                        SameText(m_text, text) && SameText(m_alertText, alertText);
  if (sameRest) {
    if (fraction == m_fraction) return;
    m_fraction = fraction;
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return;
    ++m_progressRedraws;
    // An alert covers the progress pane, so the new fraction is only stored. It appears with the
    // full repaint that follows once the alert text is cleared.
    if (m_alertText.IsEmpty()) DrawProgress(dc);
    ::ReleaseDC(m_hWnd, dc);
    return;
  }
  // Must be taken before m_showStop is overwritten, or the change would go unnoticed and the
  // button would keep its old visibility.
  const bool stopChanged = showStop != m_showStop;
  m_busy = busy;
  m_showStop = showStop;
  m_showProgress = showProgress;
  m_text.Assign(text ? text : "");
  m_alertText.Assign(alertText ? alertText : "");
  m_fraction = fraction;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // Runs after the new text and flags are stored, since it reads both from the members.
  RecalcLayout(client.right, client.bottom);
  // The button is moved without a repaint of its own because the layout may shift it on every text
  // change; enabling and showing happen only when the flag flips.
  if (CWnd* button = GetDlgItem(kStatusStopButton)) {
    HWND h = button->GetSafeHwnd();
    ::MoveWindow(h, m_stopRect.left, m_stopRect.top, m_stopRect.right - m_stopRect.left,
                 m_stopRect.bottom - m_stopRect.top, FALSE);
    if (stopChanged) {
      ::EnableWindow(h, m_showStop);
      ::ShowWindow(h, m_showStop ? SW_SHOW : SW_HIDE);
    }
  }
  RepaintAll();
}

// Draws at once through a window DC instead of invalidating, so the new state is visible without
// waiting for a paint message.
void CRecordingViewStatusBar::RepaintAll() {
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return;
  ++m_repaints;
  DrawBar(dc);
  ::ReleaseDC(m_hWnd, dc);
}

// Works from right to left: each pane fills its surroundings and cuts its strip off the remaining
// area. With a client width of 500 and the button at 440, the button's strip starts at 439 and the
// rest ends there.
void CRecordingViewStatusBar::DrawBar(HDC hdc) {
  if (!hdc) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  RECT rest = client;
  if (m_showStop) {
    RECT right = client;
    right.left = m_stopRect.left - 1;
    FillRectAroundInner(hdc, m_stopRect, right, face);
    rest.right = right.left;
  }
  if (m_alertText.IsEmpty()) {
    if (m_showProgress) {
      RECT right = rest;
      // The boundary lies midway between the panes: a text pane ending at 300 and a progress pane
      // starting at 310 meet at 305.
      right.left = (m_textRect.right + m_progressRect.left) / 2;
      FillRectAroundInner(hdc, m_progressRect, right, face);
      rest.right = right.left;
    }
    FillRectAroundInner(hdc, m_textRect, rest, face);
    Draw3dFrame(hdc, m_textRect, TRUE);
    RECT inner = Shrunk(m_textRect);
    DrawTextWithFont(m_hWnd, hdc, m_text, &inner, BarFont(), DT_SINGLELINE | DT_VCENTER, RGB(0, 0, 0), face, 0);
    DrawProgress(hdc);
    return;
  }
  // The alert takes the place of both panes, so they are merged into one frame and DrawProgress is
  // not called.
  const RECT panes = Union(m_textRect, m_progressRect);
  RECT around = rest;
  if (m_showProgress) around.right = std::max(around.right, panes.right);
  FillRectAroundInner(hdc, panes, around, face);
  Draw3dFrame(hdc, panes, TRUE);
  RECT inner = Shrunk(panes);
  DrawTextWithFontName(m_hWnd, hdc, m_alertText, &inner, "Arial", 16, DT_SINGLELINE | DT_VCENTER, kAlertText,
                       kAlertBack, 0);
}

// Nests three layers, each one pixel inside the last: the sunken frame, a line in the face colour
// and the bar itself. A pane of 100 x 16 leaves a bar of 96 x 12.
void CRecordingViewStatusBar::DrawProgress(HDC hdc) {
  if (!m_showProgress || m_progressRect.right <= m_progressRect.left) return;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  Draw3dFrame(hdc, m_progressRect, TRUE);
  const RECT frame = Shrunk(m_progressRect);
  FrameRectColor(hdc, frame, face);
  const RECT bar = Shrunk(frame);
  if (bar.right <= bar.left || bar.bottom <= bar.top) return;
  // Fractions outside 0 to 1 are limited here only; the member keeps the value it was given. For a
  // bar from 312 to 408, a fraction of 0.25 puts the split at 312 + 24 = 336.
  const double fraction = std::clamp(m_fraction, 0.0, 1.0);
  const int split = bar.left + static_cast<int>((bar.right - bar.left) * fraction);
  if (split > bar.left) FillRectFast(hdc, RECT{bar.left, bar.top, split, bar.bottom}, GetSysColor(COLOR_3DDKSHADOW));
  // The unfilled part is painted as well, so a fraction that falls back wipes the longer bar drawn
  // before.
  if (split < bar.right) FillRectFast(hdc, RECT{split, bar.top, bar.right, bar.bottom}, face);
}

void CRecordingViewStatusBar::OnPaint() {
  CPaintDC dc(this);
  DrawBar(dc.GetSafeHdc());
}

void CRecordingViewStatusBar::OnSize(UINT, int cx, int cy) {
  RecalcLayout(cx, cy);
  // The button is a window of its own and does not follow m_stopRect by itself.
  if (CWnd* button = GetDlgItem(kStatusStopButton))
    ::MoveWindow(button->GetSafeHwnd(), m_stopRect.left, m_stopRect.top, m_stopRect.right - m_stopRect.left,
                 m_stopRect.bottom - m_stopRect.top, FALSE);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  ::UpdateWindow(m_hWnd);
}

// Claims the background as erased: DrawBar fills the area around its panes itself, and a separate
// erase before it would flicker.
BOOL CRecordingViewStatusBar::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CRecordingViewStatusBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kStatusStopButton && HIWORD(wParam) == BN_CLICKED) {
    OnStop();
    return TRUE;
  }
  return CDialogBar::OnCommand(wParam, lParam);
}

void CRecordingViewStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  // The base class goes first because its idle update may disable a button without a command
  // handler; the state from SetStatus is then put back on top.
  CDialogBar::OnUpdateCmdUI(target, disableIfNoHandler);
  if (HWND button = ::GetDlgItem(m_hWnd, kStatusStopButton)) ::EnableWindow(button, m_showStop);
}

void CRecordingViewStatusBar::OnStop() {
  // Posted rather than sent, so the click finishes before the frame handles the command.
  if (HWND parent = ::GetParent(m_hWnd)) ::PostMessageA(parent, WM_COMMAND, MAKEWPARAM(kStopJobCommand, 0), 0);
}
