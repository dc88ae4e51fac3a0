// CExtendedDialog: the panel background. Group boxes 2009 to 2013 (the
// first missing id ends the list), or the FCS display server's placeholders
// 9620 to 9624, become sunken panels filled with the button face, titled by
// their caption; the rest of the client area shows the "DialogBackground"
// texture.
#include <string>

#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "platform/afx/Dialog.h"
#include "platform/base/Module.h"
#include "platform/win/Resources.h"
#include "platform/win/WinUser.h"

namespace {

constexpr COLORREF kTitleBack = 0x808080, kTitleText = 0xFFFFFF;

// GDI objects made for one erase, deleted on every path.
struct PanelTools {
  HBRUSH face = nullptr, pattern = nullptr;
  HBITMAP texture = nullptr;
  HFONT titleFont = nullptr;
  ~PanelTools() {
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(face), static_cast<HGDIOBJ>(pattern), static_cast<HGDIOBJ>(texture),
                      static_cast<HGDIOBJ>(titleFont)})
      if (o) ::DeleteObject(o);
  }
};

bool PatternBand(HDC hdc, HBRUSH pattern, int left, int top, int right, int bottom) {
  if (left >= right || top >= bottom) return true;
  RECT band{left, top, right, bottom};
  return ::FillRect(hdc, &band, pattern) != 0;
}

bool DrawTitle(HDC hdc, HFONT font, const std::string& text, RECT& panel) {
  HGDIOBJ old = ::SelectObject(hdc, font);
  if (!old) return false;
  SIZE extent{};
  bool ok = GetTextExtentSafe(hdc, text.c_str(), static_cast<int>(text.size()), &extent);
  RECT title{panel.left + 1, panel.top + 1, panel.right - 1, panel.top + 1 + extent.cy};
  if (ok) {
    COLORREF oldText = ::SetTextColor(hdc, kTitleText), oldBack = ::SetBkColor(hdc, kTitleBack);
    int oldMode = ::SetBkMode(hdc, OPAQUE);
    ok = ::ExtTextOutA(hdc, title.left, title.top, ETO_OPAQUE | ETO_CLIPPED, &title, text.c_str(),
                       static_cast<UINT>(text.size()), nullptr) != 0;
    ::SetBkMode(hdc, oldMode);
    ::SetBkColor(hdc, oldBack);
    ::SetTextColor(hdc, oldText);
  }
  ::SelectObject(hdc, old);
  if (!ok) return false;
  panel.top = title.bottom + 1;
  ::InflateRect(&title, 1, 1);
  return Draw3dFrame(hdc, title, FALSE) != 0;
}

}  // namespace

namespace {

// The panel placeholders of the libraries built on this framework: the data
// server's (the first missing id ends its list) and the FCS display
// server's (each one there is a panel). A dialog's first id picks its set.
struct PanelIds {
  int first, last;
  bool missingEnds;
};
constexpr PanelIds kPanelSets[] = {{kFirstPanelId, kLastPanelId, true}, {kFirstFcsPanelId, kLastFcsPanelId, false}};

}  // namespace

bool CExtendedDialog::PaintPanels(HDC hdc) {
  const PanelIds* set = nullptr;
  for (const PanelIds& ids : kPanelSets)
    if (!set && ::GetDlgItem(m_hWnd, ids.first)) set = &ids;
  if (!hdc || !set) return false;
  RECT client;
  GetClientRect(&client);
  PanelTools tools;
  tools.face = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
  tools.texture = ::LoadBitmapA(YREL_THIS_MODULE(), "DialogBackground");
  tools.pattern = tools.texture ? ::CreatePatternBrush(tools.texture) : nullptr;
  if (!tools.face || !tools.pattern) return false;
  int top = client.top;
  for (int id = set->first; id <= set->last; ++id) {
    RECT p;
    if (!m_helper.GetControlRect(this, id, &p)) {
      if (set->missingEnds) break;
      continue;
    }
    // A panel moved out of the client area (a dialog's way of hiding one)
    // is no panel: its bands would cover the panels shown.
    RECT seen{};
    if (::IsRectEmpty(&p) || !::IntersectRect(&seen, &p, &client)) continue;
    if (!PatternBand(hdc, tools.pattern, client.left, top, p.left, client.bottom) ||
        !PatternBand(hdc, tools.pattern, client.left, top, client.right, p.top) ||
        !PatternBand(hdc, tools.pattern, p.right, top, client.right, client.bottom))
      return false;
    if (!::DrawEdge(hdc, &p, EDGE_SUNKEN, BF_RECT)) return false;
    top = p.bottom;
    ::InflateRect(&p, -2, -2);
    char caption[256] = {};
    ::GetDlgItemTextA(m_hWnd, id, caption, sizeof caption);
    if (caption[0]) {
      if (!tools.titleFont) tools.titleFont = CreateFontByName("Arial Bold", 10);
      if (!tools.titleFont || !DrawTitle(hdc, tools.titleFont, caption, p)) return false;
    }
    if (p.left < p.right && p.top < p.bottom && !::FillRect(hdc, &p, tools.face)) return false;
  }
  return PatternBand(hdc, tools.pattern, client.left, top, client.right, client.bottom);
}
