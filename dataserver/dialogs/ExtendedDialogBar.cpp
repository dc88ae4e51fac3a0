/*
 * Routes a dialog bar's messages between its controls, the control helper and the window that owns
 * the bar. Create builds the window, and WM_SIZE then records the client size that RepeatLayout
 * sends again later. Size queries from the docking code all end in the virtual CalcLayout, so a
 * concrete bar has one place for its geometry. Commands and scroll messages are offered to the
 * helper first, and the base class gets what the helper does not take. Tool tips need two steps:
 * the hit test names a control, and the later text request looks up its string.
 */
#include "dataserver/dialogs/ExtendedDialogBar.h"

#include <strings.h>

#include <cstring>

#include "dataserver/dialogs/DialogFrameworkIds.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CExtendedDialogBar, CDialogBar)

namespace {

constexpr int kBarThickness = 55;  // the other side of a docked bar's CalcLayout
// Equals the size of szText in NMTTDISPINFOA, terminator included, so a tip shows at most 79
// characters.
constexpr int kTipLength = 80;

// True only when the id is the edit field of the binding found; a binding returned for some other
// id does not count, and the key message then goes to the base class.
bool IsBoundEditKey(const CDialogControlHelper& helper, WPARAM id) {
  const auto* b = helper.FindBinding(static_cast<int>(id));
  return b && b->editId == static_cast<int>(id);
}

}  // namespace

void EnsureDialogBarTemplate() {
  // The initializer of the static runs once per process, so later calls cost nothing. A template
  // that can already be found under this id is kept.
  static const bool made = [] {
    if (yrel::platform::FindDialogResource(nullptr, MAKEINTRESOURCE(kDialogBarTemplate))) return true;
    DialogTemplate t;
    t.style = WS_CHILD;
    t.cx = 92;
    t.cy = 105;
    t.items.push_back({WC_STATIC, "", IDC_STATIC, 0, 0, 7, 7, 78, 8});
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(kDialogBarTemplate), t);
    return true;
  }();
  (void)made;
}

CExtendedDialogBar::CExtendedDialogBar() : m_helper(this) {}

CSize CExtendedDialogBar::CalcLayout(int, int) { return CSize(0, 0); }

// The font comes first, because a failure there leaves no window behind. A second Create reuses
// the font already made; 80 is in tenths of a point, so 8 pt.
BOOL CExtendedDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!m_helper.Font().GetSafeHandle() && !m_helper.Font().CreatePointFont(80, "MS Sans Serif")) return FALSE;
  const UINT barTemplate = CurrentDialogFrameworkIds().barTemplate;
  if (barTemplate == kDialogBarTemplate) EnsureDialogBarTemplate();
  if (!CDialogBar::Create(parent, barTemplate, style, id)) return FALSE;
  // The template's empty placeholder shows nothing but would paint its
  // background over what the bar draws there (a status bar's message).
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    // Two bytes are enough to tell empty text from any other. A class name longer than 15
    // characters is cut, which cannot make it equal to the static class.
    char text[2] = {}, kind[16] = {};
    ::GetClassNameA(child, kind, sizeof kind);
    if (::GetDlgCtrlID(child) == IDC_STATIC && !::GetWindowTextA(child, text, sizeof text) &&
        strcasecmp(kind, WC_STATIC) == 0 && (::GetWindowLongPtrA(child, GWL_STYLE) & SS_TYPEMASK) == SS_LEFT)
      ::ShowWindow(child, SW_HIDE);
  }
  m_helper.SetNotifyWindow(parent);
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_helper.Font())), FALSE);
  m_barId = id;
  if (!(style & WS_VISIBLE)) ShowWindow(SW_HIDE);
  return TRUE;
}

// Turns the docking mode into a size question for CalcLayout. With the default hint of 350, a
// horizontally docked bar asks CalcLayout(350, 55) and a vertically docked one CalcLayout(55,
// 350). The calls with 0 and 1 carry no real size; they only tell the undocked cases apart, so an
// override must expect them.
CSize CExtendedDialogBar::CalcDynamicLayout(int, DWORD mode) {
  if ((mode & LM_HORZ) && (mode & LM_HORZDOCK)) return CalcLayout(m_dockLengthHint, kBarThickness);
  if (mode & LM_HORZ) return CalcLayout(1, 0);
  if (mode & LM_VERTDOCK) return CalcLayout(kBarThickness, m_dockLengthHint);
  return CalcLayout(0, 1);
}

// The layout call's result is dropped; it is made so that CalcLayout runs at once with the new
// length, as CalcLayout(55, length).
void CExtendedDialogBar::SetDockLengthHint(int length) {
  m_dockLengthHint = length;
  CalcDynamicLayout(length, LM_VERTDOCK);
}

// Mode 0 matches none of the docked cases, so this is the height from CalcLayout(0, 1).
int CExtendedDialogBar::GetFloatingHeight() { return CalcDynamicLayout(0, 0).cy; }

// Goes through WM_SIZE instead of calling CalcLayout directly, so a derived bar's own size
// handling runs too. Without a window it does nothing and returns 0.
LRESULT CExtendedDialogBar::RepeatLayout() {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return 0;
  return SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(m_clientWidth, m_clientHeight));
}

// Id 0 belongs to no control and takes the base route alone. For other ids the answer is TRUE even
// if no handler took the command, so the caller's routing ends here.
BOOL CExtendedDialogBar::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  if (id == 0) return CDialogBar::OnCmdMsg(id, code, extra, handlerInfo);
  if (m_helper.OnEditCommand(this, static_cast<int>(id), code)) return TRUE;
  // The bar's own handlers and the window that owns the bar both hear of it.
  m_helper.ForwardCommand(this, static_cast<int>(id), code, TRUE);
  CDialogBar::OnCmdMsg(id, code, extra, handlerInfo);
  return TRUE;
}

BOOL CExtendedDialogBar::OnCommand(WPARAM wParam, LPARAM) {
  return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr, nullptr);
}

BOOL CExtendedDialogBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->code == TTN_NEEDTEXT) {
    // The tip of a control is the string resource of its id.
    auto* tip = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    // With TTF_IDISHWND, idFrom is a window handle and not a control id, so it cannot name a
    // string.
    if (header->idFrom == 0 || (tip->uFlags & TTF_IDISHWND)) return FALSE;
    const char* text = FindModuleString(static_cast<UINT>(header->idFrom));
    std::strncpy(tip->szText, text ? text : "", kTipLength - 1);
    tip->szText[kTipLength - 1] = '\0';
    tip->lpszText = tip->szText;
    if (result) *result = TRUE;
    return TRUE;
  }
  return CDialogBar::OnNotify(wParam, lParam, result);
}

// Takes the first visible child under the point, in z-order. A child with a permanent window
// object may answer for its own parts first, in its own coordinates; -1 from it means the child is
// treated as one tool. Id 0 is reported as -1, no tool.
INT_PTR CExtendedDialogBar::OnToolHitTest(POINT point, TOOLINFOA* info) const {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!(::GetWindowLongPtrA(child, GWL_STYLE) & WS_VISIBLE)) continue;
    RECT r;
    ::GetWindowRect(child, &r);
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.right));
    if (!::PtInRect(&r, point)) continue;
    if (CWnd* object = CWnd::FromHandlePermanent(child)) {
      POINT inChild{point.x - r.left, point.y - r.top};
      INT_PTR own = object->OnToolHitTest(inChild, info);
      if (own != -1) return own != 0 ? own : -1;
    }
    const int id = ::GetDlgCtrlID(child);
    if (info) {
      info->hwnd = m_hWnd;
      info->rect = r;
      info->uId = static_cast<UINT_PTR>(id);
      info->uFlags |= TTF_CENTERTIP;
      // Makes the tip control ask for the text by TTN_NEEDTEXT when it is about to show, which
      // OnNotify answers.
      info->lpszText = LPSTR_TEXTCALLBACKA;
    }
    return id != 0 ? id : -1;
  }
  return -1;
}

void CExtendedDialogBar::OnVScroll(UINT code, UINT position, CWnd* control) {
  // The fallback calls the base class's WindowProc by name. Sending the message to the window
  // again would come back here through this class's WindowProc and never end.
  if (!control || !m_helper.OnScroll(this, static_cast<int>(code), static_cast<int>(position), control))
    CDialogBar::WindowProc(WM_VSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(control ? control->m_hWnd : nullptr));
}

void CExtendedDialogBar::OnHScroll(UINT code, UINT position, CWnd* control) {
  if (!control || !m_helper.OnScroll(this, static_cast<int>(code), static_cast<int>(position), control))
    CDialogBar::WindowProc(WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(control ? control->m_hWnd : nullptr));
}

LRESULT CExtendedDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      m_clientWidth = LOWORD(lParam);
      m_clientHeight = HIWORD(lParam);
      break;
    case WM_MOVE: {
      LRESULT result = CDialogBar::WindowProc(message, wParam, lParam);
      Invalidate(TRUE);
      return result;
    }
    case WM_ERASEBKGND: {
      // Erasing never paints over the controls.
      HDC hdc = reinterpret_cast<HDC>(wParam);
      for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); hdc && child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Hidden children are not cut out, so the background is erased where they lie.
        if (!(::GetWindowLongPtrA(child, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT r;
        ::GetWindowRect(child, &r);
        ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.left));
        ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.right));
        ::ExcludeClipRect(hdc, r.left, r.top, r.right, r.bottom);
      }
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      return 0;  // no dragging, no floating
    case WM_RBUTTONDOWN:
      return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of the command itself, so they are masked off: 0xF063 still
      // counts as SC_CLOSE, 0xF060.
      if ((wParam & 0xFFF0) == SC_CLOSE) m_helper.SetReportInvalidInput(FALSE);
      break;
    case kMsgNumericEditKey:
      if (IsBoundEditKey(m_helper, wParam))
        return m_helper.OnEditKey(this, static_cast<int>(wParam), static_cast<int>(lParam));
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // A zero lParam means a scroll bar of the bar's own window; that message stays with the base
      // class.
      if (lParam) {
        CWnd* control = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
        if (message == WM_HSCROLL)
          OnHScroll(LOWORD(wParam), HIWORD(wParam), control);
        else
          OnVScroll(LOWORD(wParam), HIWORD(wParam), control);
        return 0;
      }
      break;
    default:
      break;
  }
  return CDialogBar::WindowProc(message, wParam, lParam);
}
