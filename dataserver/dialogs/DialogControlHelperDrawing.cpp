// CDialogControlHelper: owner-drawn buttons, centred texts and the text
// measures of layouts computed at run time.
#include <algorithm>
#include <string>

#include "dataserver/dialogs/DialogControlHelper.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int kEdgeTwoPixels = 2;

bool Alive(const CWnd* window) { return window && window->m_hWnd && ::IsWindow(window->m_hWnd); }

bool Grow(const char* text, CWnd* window, RECT* out) {
  RECT r{};
  if (!MeasureTextInWindow(text, window, &r, nullptr, 0)) return false;
  ::UnionRect(out, out, &r);
  return true;
}

}  // namespace

BOOL CDialogControlHelper::DrawButton(HWND parent, int controlId, UINT bitmapId, HBITMAP bitmap, UINT iconId,
                                      BOOL pressed) {
  HWND button = parent && ::IsWindow(parent) ? ::GetDlgItem(parent, controlId) : nullptr;
  if (!button) return FALSE;
  RECT client;
  ::GetClientRect(button, &client);
  HDC hdc = ::GetDC(button);
  if (!hdc) return FALSE;
  BOOL drawn = DrawButtonFace(button, hdc, client, nullptr, kNoColor, bitmap, bitmapId, iconId,
                              ::GetFocus() == button, pressed, kEdgeTwoPixels);
  ::ReleaseDC(button, hdc);
  return drawn;
}

BOOL CDialogControlHelper::DrawButtonItem(const DRAWITEMSTRUCT* item, UINT bitmapId, HBITMAP bitmap, UINT iconId) {
  if (!item || !item->hwndItem) return FALSE;
  return DrawButtonFace(item->hwndItem, item->hDC, item->rcItem, nullptr, kNoColor, bitmap, bitmapId, iconId,
                        (item->itemState & ODS_FOCUS) != 0, (item->itemState & ODS_SELECTED) != 0, kEdgeTwoPixels);
}

BOOL CDialogControlHelper::PaintCenteredText(CWnd* owner, const char* text, const RECT& rect) {
  if (!Alive(owner) || ::IsRectEmpty(&rect)) return FALSE;
  RECT r = rect;
  return DrawTextWithFont(owner->m_hWnd, nullptr, text && *text ? text : " ", &r, nullptr,
                          DT_CENTER | DT_VCENTER | DT_SINGLELINE, RGB(0, 0, 0), ::GetSysColor(COLOR_BTNFACE), OPAQUE);
}

BOOL CDialogControlHelper::PaintCenteredResourceText(CWnd* owner, UINT stringId, const RECT& rect) {
  const char* text = stringId ? FindModuleString(stringId) : nullptr;
  return PaintCenteredText(owner, text, rect);
}

BOOL CDialogControlHelper::MeasureText(CWnd* window, const char* text, RECT* out) {
  if (!out || !Alive(window) || !MeasureTextInWindow(text, window, out, nullptr, 0)) return FALSE;
  out->right += 4;
  out->bottom += 4;
  return TRUE;
}

BOOL CDialogControlHelper::MeasureComboWidth(CWnd* combo, const char* extra, RECT* out) {
  if (!out || !Alive(combo)) return FALSE;
  *out = RECT{};
  const LRESULT count = ::SendMessageA(combo->m_hWnd, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = ::SendMessageA(combo->m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    if (length < 0) continue;
    std::string item(static_cast<size_t>(length) + 1, '\0');
    ::SendMessageA(combo->m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
    if (!Grow(item.c_str(), combo, out)) return FALSE;
  }
  if (extra && !Grow(extra, combo, out)) return FALSE;
  out->right += 28;
  out->bottom += 9;
  return TRUE;
}

BOOL CDialogControlHelper::MeasureCheckBox(CWnd* button, const char* text, RECT* out) {
  if (!out || !Alive(button)) return FALSE;
  std::string own;
  if (!text) {
    own.resize(static_cast<size_t>(::GetWindowTextLengthA(button->m_hWnd)) + 1);
    ::GetWindowTextA(button->m_hWnd, own.data(), static_cast<int>(own.size()));
    own.resize(std::char_traits<char>::length(own.c_str()));
    text = own.c_str();
  }
  if (!*text) {
    *out = RECT{0, 0, 15, 15};
    return TRUE;
  }
  if (!MeasureTextInWindow(text, button, out, nullptr, 0)) return FALSE;
  out->right += 20;
  out->bottom = std::max<LONG>(out->bottom, 15);
  return TRUE;
}
