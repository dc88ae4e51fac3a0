/*
 * Shows a text in a modal dialog and polls for a reason to end it. Show assigns the text and runs
 * the dialog. The initialisation measures the text, enlarges the area and the window where needed
 * and starts the timer last. Each tick then asks CheckDone until it gives a nonzero result, which
 * becomes the dialog's result. Painting relies on the rectangle that the initialisation left and
 * on the same font it measured with.
 */
#include "dataserver/dialogs/InfoMessageDialog.h"

#include <cstring>

#include "dataserver/dialogs/MessageText.h"
#include "platform/win/Controls.h"
#include "platform/win/IconMessages.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int kTextArea = DialogFrameworkIds{}.infoText;
constexpr UINT kInfoIcon = 3150;
constexpr UINT_PTR kCheckTimer = 1;
constexpr UINT kCheckPeriodMs = 100;
constexpr int kTextMargin = 30, kTextIndent = 10;

// The data server's template 3069, made once and kept as a resource of every
// module; a server with its own set carries its template in its resources.
void EnsureTemplate() {
  // The initialiser of a local static runs once, so later calls cost nothing; a template found
  // under this id is left as it is.
  static const bool made = [] {
    if (yrel::platform::FindDialogResource(nullptr, MAKEINTRESOURCE(kInfoMessageTemplate))) return true;
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = "Info message ...";
    t.cx = 273;
    t.cy = 122;
    t.items.push_back({WC_STATIC, "", static_cast<int>(kInfoIcon), SS_ICON | WS_VISIBLE, 0, 5, 6, 21, 20});
    t.items.push_back({WC_BUTTON, "OK", IDOK, BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 91, 97, 94, 19});
    // Unlike the other two items this one lacks WS_VISIBLE: it serves as the place holder whose
    // rectangle Paint fills and writes in.
    t.items.push_back({WC_STATIC, "", kTextArea, 0, 0, 32, 6, 234, 85});
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(kInfoMessageTemplate), t);
    return true;
  }();
  (void)made;
}

HINSTANCE CurrentIconModule() {
  HINSTANCE module = nullptr;
  CurrentDialogFrameworkIds(&module);
  return module;
}

}  // namespace

CInfoMessageDialog::CInfoMessageDialog() : CInfoMessageDialog(CurrentDialogFrameworkIds(), CurrentIconModule()) {}

CInfoMessageDialog::CInfoMessageDialog(const DialogFrameworkIds& ids, HINSTANCE iconModule)
    : CExtendedDialog(ids.infoTemplate, nullptr), m_ids(ids), m_iconModule(iconModule) {}

int CInfoMessageDialog::Show(const char* text) {
  // Null text or a failed Assign gives 0 before any window is made.
  if (!text || !m_text.Assign(text)) return 0;
  if (m_ids.infoTemplate == kInfoMessageTemplate) EnsureTemplate();
  INT_PTR result = DoModal();
  // A negative DoModal result, meaning no dialog was run, is folded into the same 0 that a failed
  // layout gives, so a caller tests one value.
  return result < 0 ? 0 : static_cast<int>(result);
}

// The caller owns the returned font and must delete it after selecting it out of its device
// context.
HFONT CInfoMessageDialog::MakeFont() const {
  LOGFONTA log{};
  log.lfHeight = m_fontHeight;
  log.lfWeight = FW_NORMAL;
  std::strncpy(log.lfFaceName, "MS Sans Serif", sizeof log.lfFaceName - 1);
  return ::CreateFontIndirectA(&log);
}

BOOL CInfoMessageDialog::OnInitDialog() {
  HWND self = m_hWnd, area = ::GetDlgItem(self, m_ids.infoText), ok = ::GetDlgItem(self, IDOK);
  // Each step runs only if the one before succeeded, so a null anywhere leaves measured false and
  // the cleanup releases exactly what was obtained.
  HDC hdc = area && ok ? ::GetDC(self) : nullptr;
  HFONT font = hdc ? MakeFont() : nullptr;
  HGDIOBJ old = font ? ::SelectObject(hdc, font) : nullptr;
  int textWidth = 0, textHeight = 0;
  const bool measured = old && MeasureMessageText(hdc, m_text, &textWidth, &textHeight);
  if (old) ::SelectObject(hdc, old);
  if (font) ::DeleteObject(font);
  if (hdc) ::ReleaseDC(self, hdc);
  if (!measured) {
    // Ends the dialog before the timer exists; DoModal then returns 0, and so does Show.
    EndDialog(0);
    return FALSE;
  }
  if (m_ids.infoIcon) {
    HWND icon = ::GetDlgItem(self, static_cast<int>(m_ids.infoIcon));
    HICON picture = icon ? ::LoadIconA(m_iconModule, MAKEINTRESOURCEA(m_ids.infoIcon)) : nullptr;
    if (picture) ::SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(picture), 0);
  }
  RECT window{};
  ::GetWindowRect(self, &window);
  RECT button{};
  GetControlRect(m_ids.infoText, &m_textRect);
  GetControlRect(IDOK, &button);
  const int buttonWidth = button.right - button.left;
  const bool fits = m_ids.infoAreaFitsText;
  // With infoAreaFitsText the button is always centred under the area; otherwise it keeps its
  // template place unless the area has to be widened.
  bool centre = fits;
  if (m_textRect.right - m_textRect.left < textWidth + kTextMargin) {
    // Only right edges move. An area 300 wide with a text of 400 needs 430, so area and window
    // grow by 130, and a button 100 wide then starts 165 from the area's left.
    const int grow = textWidth + kTextMargin - (m_textRect.right - m_textRect.left);
    m_textRect.right += grow;
    window.right += grow;
    centre = true;
  }
  if (centre) {
    button.left = (m_textRect.left + m_textRect.right - buttonWidth) / 2;
    button.right = button.left + buttonWidth;
  }
  if (m_textRect.bottom - m_textRect.top < textHeight + kTextMargin) {
    // Button and window bottom move by the same amount, which keeps the space below the button: an
    // area 100 high with a text of 120 needs 150 and moves both by 50.
    const int grow = textHeight + kTextMargin - (m_textRect.bottom - m_textRect.top);
    ::OffsetRect(&button, 0, grow);
    window.bottom += grow;
    if (fits) m_textRect.bottom += grow;
  }
  ::MoveWindow(ok, button.left, button.top, buttonWidth, button.bottom - button.top, TRUE);
  ::MoveWindow(area, m_textRect.left, m_textRect.top, m_textRect.right - m_textRect.left,
               m_textRect.bottom - m_textRect.top, TRUE);
  ::MoveWindow(self, window.left, window.top, window.right - window.left, window.bottom - window.top, TRUE);
  // Started after the layout, so no tick can end a dialog that is still being arranged.
  m_timerId = SetTimer(kCheckTimer, kCheckPeriodMs);
  return CExtendedDialog::OnInitDialog();
}

// May be called repeatedly: a tick with a result, OK and the window's destruction all come here,
// and the cleared id makes later calls do nothing.
void CInfoMessageDialog::StopTimer() {
  if (m_timerId) KillTimer(m_timerId);
  m_timerId = 0;
}

void CInfoMessageDialog::Paint() {
  PAINTSTRUCT paint{};
  HDC hdc = ::BeginPaint(m_hWnd, &paint);
  if (!hdc) return;
  RECT edge = m_textRect;
  ::DrawEdge(hdc, &edge, EDGE_SUNKEN, BF_RECT);
  // The sunken edge is two pixels wide, so the fill starts inside it and leaves it visible.
  RECT inside = m_textRect;
  ::InflateRect(&inside, -2, -2);
  HBRUSH shadow = ::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
  if (shadow) {
    ::FillRect(hdc, &inside, shadow);
    ::DeleteObject(shadow);
  }
  if (HFONT font = MakeFont()) {
    HGDIOBJ old = ::SelectObject(hdc, font);
    COLORREF oldColor = ::SetTextColor(hdc, RGB(255, 255, 255));
    int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    // The indent of 10 is part of the margin of 30 added when measuring: in the narrowest area the
    // text has 10 pixels on its left and 20 on its right, or 12 and 18 when it starts from the
    // inner rectangle.
    const RECT& from = m_ids.infoAreaFitsText ? m_textRect : inside;
    DrawMessageText(hdc, m_text, from.left + kTextIndent, from.top + kTextIndent);
    ::SetBkMode(hdc, oldMode);
    ::SetTextColor(hdc, oldColor);
    ::SelectObject(hdc, old);
    ::DeleteObject(font);
  }
  ::EndPaint(m_hWnd, &paint);
}

LRESULT CInfoMessageDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_TIMER:
      // KillTimer does not remove a WM_TIMER already in the queue; the test of m_timerId keeps
      // such a late tick from asking CheckDone again.
      if (wParam == kCheckTimer && m_timerId) {
        if (int result = CheckDone()) {
          // Stopped before the dialog ends, so CheckDone is not asked again once it has given its
          // result.
          StopTimer();
          EndDialog(result);
        }
        return 0;
      }
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
        StopTimer();
        EndDialog(IDOK);
        return 0;
      }
      break;
    // Covers the endings that pass neither through a tick nor through OK.
    case WM_DESTROY:
      StopTimer();
      break;
    default:
      break;
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
