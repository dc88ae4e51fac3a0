/*
 * Lays out, fills and paints a row of text panes. SetIndicators builds m_panes from command ids,
 * and later calls address a pane by its index there. OnUpdateCmdUI points one CStatusCmdUI at the
 * command panes in turn, and what their handlers set comes back through SetPaneText and
 * SetPaneStyle, which invalidate only on a change. Painting and invalidation take their rectangles
 * from GetItemRect, so both agree on the layout. Measuring and painting share BarFont for the same
 * reason.
 */
#include "platform/afx/StatusBar.h"

#include <algorithm>

#include "platform/afx/CmdUI.h"
#include "platform/afx/Dc.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Resources.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
constexpr int kPadding = 4;  // each side of a pane's text
constexpr int kGap = 2;      // between panes

// What the update handlers of a pane's command set.
class CStatusCmdUI : public CCmdUI {
 public:
  CStatusBar* bar = nullptr;
  int index = 0;
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    // Only the disabled bit changes, so borders and stretching survive.
    UINT style = bar->GetPaneStyle(index) & ~SBPS_DISABLED;
    bar->SetPaneStyle(index, on ? style : style | SBPS_DISABLED);
  }
  void SetCheck(int check) override { m_nCheck = check; }
  void SetText(LPCSTR text) override { bar->SetPaneText(index, text); }
};

HFONT BarFont() { return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)); }
}  // namespace

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateBar(parent, style, id, CBRS_BOTTOM); }

int CStatusBar::TextWidth(const std::string& text) const {
  HDC dc = ::CreateCompatibleDC(nullptr);
  // The DC must hold the font before the measurement, and its old font again before it is deleted.
  HGDIOBJ old = ::SelectObject(dc, BarFont());
  SIZE size{0, 0};
  ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return size.cx;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  m_panes.clear();
  BOOL all = TRUE;
  for (int i = 0; i < count; ++i) {
    Pane pane{ids[i], SBPS_NORMAL, 0, {}};
    if (ids[i] == ID_SEPARATOR) {
      pane.style = SBPS_STRETCH | SBPS_NOBORDERS;
    } else {
      char text[256] = {};
      // A missing string does not stop the loop, so later ids still get their panes and pane
      // indices match the ids array.
      if (::LoadStringA(AfxGetResourceHandle(), ids[i], text, sizeof text) > 0) pane.text = text;
      else all = FALSE;
      pane.width = TextWidth(pane.text);
    }
    m_panes.push_back(pane);
  }
  if (m_hWnd) Invalidate();
  return all;
}

// With duplicate ids the first pane wins.
int CStatusBar::CommandToIndex(UINT id) const {
  for (size_t i = 0; i < m_panes.size(); ++i)
    if (m_panes[i].id == id) return static_cast<int>(i);
  return -1;
}

UINT CStatusBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].id : ID_SEPARATOR;
}

// A bad index or a missing window leaves the rectangle all zero.
void CStatusBar::GetItemRect(int index, LPRECT rect) const {
  *rect = RECT{0, 0, 0, 0};
  if (index < 0 || index >= GetCount() || !m_hWnd) return;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  // Fixed panes keep their width; stretching panes share what is left.
  int fixed = 0, stretching = 0;
  for (const Pane& p : m_panes) {
    if (p.style & SBPS_STRETCH) ++stretching;
    else fixed += p.width + 2 * kPadding;
  }
  int gaps = kGap * (GetCount() + 1);
  // In a client 400 wide with one stretching pane and then two fixed ones of text width 40, fixed
  // is 96 and gaps is 8, which leaves 296 to spare. The panes then span 2 to 298, 300 to 348 and
  // 350 to 398.
  int spare = std::max(0, static_cast<int>(client.right) - fixed - gaps);
  int x = kGap;
  for (int i = 0; i < GetCount(); ++i) {
    const Pane& p = m_panes[static_cast<size_t>(i)];
    // The division runs only for a stretching pane, so stretching is at least 1 here. Such a pane
    // never gets narrower than its own text width and padding, even when spare is 0.
    int width = (p.style & SBPS_STRETCH) ? std::max(p.width + 2 * kPadding, spare / stretching) : p.width + 2 * kPadding;
    if (i == index) {
      *rect = RECT{x, kGap, x + width, client.bottom - kGap};
      return;
    }
    x += width + kGap;
  }
}

BOOL CStatusBar::SetPaneText(int index, LPCSTR text, BOOL update) {
  if (index < 0 || index >= GetCount()) return FALSE;
  Pane& pane = m_panes[static_cast<size_t>(index)];
  std::string next = text ? text : "";
  // Idle updates can set the same text over and over; returning early avoids needless repaints.
  if (pane.text == next) return TRUE;
  pane.text = next;
  if (update && m_hWnd) {
    RECT r;
    // The pane keeps its width whatever the length of the text, so repainting its own rectangle is
    // enough.
    GetItemRect(index, &r);
    InvalidateRect(&r, TRUE);
  }
  return TRUE;
}

CString CStatusBar::GetPaneText(int index) const {
  return index >= 0 && index < GetCount() ? CString(m_panes[static_cast<size_t>(index)].text) : CString();
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (index < 0 || index >= GetCount()) return;
  Pane& pane = m_panes[static_cast<size_t>(index)];
  pane.id = id;
  pane.style = style;
  pane.width = std::max(0, width);
  // A new width or style can move the other panes, so the whole bar is repainted.
  if (m_hWnd) Invalidate();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  id = GetItemID(index);
  style = GetPaneStyle(index);
  width = index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].width : 0;
}

UINT CStatusBar::GetPaneStyle(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style) {
  if (index < 0 || index >= GetCount() || m_panes[static_cast<size_t>(index)].style == style) return;
  m_panes[static_cast<size_t>(index)].style = style;
  if (m_hWnd) Invalidate();
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL) {
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, BarFont());
  TEXTMETRICA metrics{};
  ::GetTextMetricsA(dc, &metrics);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  int width = 0;
  if (m_pDockSite) {
    RECT client;
    m_pDockSite->GetClientRect(&client);
    width = client.right;
  }
  // Leaves the gap above and below the panes plus 4 pixels: a text height of 16 gives 24. The
  // width is 0 while there is no dock site.
  return CSize(width, metrics.tmHeight + 2 * kGap + 4);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL) {
  CStatusCmdUI state;
  state.bar = this;
  for (int i = 0; i < GetCount(); ++i) {
    UINT id = m_panes[static_cast<size_t>(i)].id;
    if (id == ID_SEPARATOR) continue;
    state.m_nID = id;
    state.index = i;
    // A pane without a handler keeps its text (disabling it would blank it).
    state.DoUpdate(target, FALSE);
  }
}

void CStatusBar::OnPaint() {
  CPaintDC dc(this);
  RECT client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  DrawBorders(dc.m_hDC, client);
  HGDIOBJ old = dc.SelectObject(BarFont());
  ::SetBkMode(dc.m_hDC, TRANSPARENT);
  ::SetTextColor(dc.m_hDC, ::GetSysColor(COLOR_BTNTEXT));
  for (int i = 0; i < GetCount(); ++i) {
    const Pane& pane = m_panes[static_cast<size_t>(i)];
    RECT r;
    GetItemRect(i, &r);
    if (!(pane.style & SBPS_NOBORDERS)) {
      ::FrameRect(dc.m_hDC, &r, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
    }
    // The frame is already drawn at this point, so a disabled pane loses only its text.
    if (pane.style & SBPS_DISABLED) continue;
    RECT text{r.left + kPadding, r.top, r.right - kPadding, r.bottom};
    dc.DrawText(pane.text.c_str(), static_cast<int>(pane.text.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  dc.SelectObject(old);
}
