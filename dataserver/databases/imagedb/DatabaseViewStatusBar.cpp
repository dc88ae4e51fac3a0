/*
 * Shows four byte counts in sunken panes along the bottom of a database frame. CreateBar makes the
 * font and the window, LayOut turns each new size into pane rectangles, and OnPaint draws those
 * rectangles with the text from GetPaneText. That text is a label from the module's strings
 * followed by the count from FormatBytes. Values and rectangles are both indexed by pane number,
 * so the label table must keep the same order.
 */
#include "dataserver/databases/imagedb/DatabaseViewStatusBar.h"

#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// String ids indexed by Pane, so kTotal takes 3741 and kClipboard 3739.
const UINT kLabels[CDatabaseViewStatusBar::kPaneCount] = {3741, 3740, 3738, 3739};
constexpr int kMargin = 5;
constexpr UINT kBarId = 4128;

}  // namespace

BEGIN_MESSAGE_MAP(CDatabaseViewStatusBar, CControlBar)
ON_WM_SIZE()
ON_WM_PAINT()
END_MESSAGE_MAP()

CDatabaseViewStatusBar::~CDatabaseViewStatusBar() {
  if (m_font) DeleteObject(m_font);
}

// The font is made once and reused if the bar is created again; the destructor deletes it.
BOOL CDatabaseViewStatusBar::CreateBar(CWnd* frame) {
  if (frame == nullptr) return FALSE;
  // The font of the bar's dialog template, as the other database bars write in.
  if (!m_font) m_font = yrel::platform::CreateDialogTemplateFont(8, "MS Sans Serif");
  if (!CControlBar::CreateBar(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM, kBarId, CBRS_ALIGN_BOTTOM)) return FALSE;
  EnableDocking(CBRS_ALIGN_BOTTOM);
  RECT client{};
  ::GetClientRect(frame->m_hWnd, &client);
  // Without a dock site no docking layout places the bar, so it is put at the bottom by hand: in a
  // client area 300 high it starts at 272.
  if (m_pDockSite == nullptr)
    ::MoveWindow(m_hWnd, 0, client.bottom - kBarHeight, client.right, kBarHeight, TRUE);
  return TRUE;
}

CSize CDatabaseViewStatusBar::CalcFixedLayout(BOOL, BOOL) {
  RECT client{};
  if (m_pDockSite && m_pDockSite->m_hWnd) ::GetClientRect(m_pDockSite->m_hWnd, &client);
  return CSize(client.right - client.left, kBarHeight);
}

// Stores the value without asking for a repaint; an index out of range is ignored.
void CDatabaseViewStatusBar::SetPaneValue(int index, ULONGLONG bytes) {
  if (index >= 0 && index < kPaneCount) m_values[index] = bytes;
}

// Units change at 1024 and 1048576 bytes: 1023 gives "  1023 Bytes", 1536 gives "  1.500 kByte"
// and 1572864 gives "  1.500 MByte". The two leading blanks separate the count from its label.
std::string CDatabaseViewStatusBar::FormatBytes(ULONGLONG bytes) {
  CSafeString text;
  if (bytes > 0xFFFFFFFFull || (bytes & 0xFFFFFFFFull) > 0xFFFFF)
    text.Format("  %.3lf MByte", static_cast<double>(bytes) / 1048576.0);
  else if (bytes >= 1024)
    text.Format("  %.3lf kByte", static_cast<double>(bytes) / 1024.0);
  else
    text.Format("  %ld Bytes", static_cast<long>(bytes));
  return std::string(static_cast<const char*>(text));
}

std::string CDatabaseViewStatusBar::GetPaneText(int index) const {
  if (index < 0 || index >= kPaneCount) return std::string();
  CSafeString label;
  LoadModuleString(kLabels[index], label);
  std::string text(static_cast<const char*>(label));
  // Only the label is cut, so the count after it always stays whole.
  if (text.size() > 245) text.resize(245);
  return text + FormatBytes(m_values[index]);
}

void CDatabaseViewStatusBar::LayOut(int width, int height) {
  RECT r{kMargin, kMargin, width - kMargin, height - kMargin};
  // The 15 is three gaps of 5 between four panes. A width of 415 leaves 405 inside the margins, so
  // a pane is (405 - 15) / 4 = 97 wide.
  int paneWidth = (r.right - r.left - 15) / 4;
  int left = r.left;
  for (int i = 0; i < kPaneCount; ++i) {
    // The last pane runs to the right margin and takes up the rest of the division: at width 415
    // it spans 311 to 410, 99 wide.
    m_panes[i] = RECT{left, r.top, i == kPaneCount - 1 ? r.right : left + paneWidth, r.bottom};
    left += paneWidth + 5;
  }
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CDatabaseViewStatusBar::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  if (dc == nullptr) return;
  // The bar is repainted without erasing (a new value invalidates it so):
  // the background goes first, so a new text never lands on the old one.
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  int mode = SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = m_font ? SelectObject(dc, m_font) : nullptr;
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  for (int i = 0; i < kPaneCount; ++i) {
    const RECT& p = m_panes[i];
    // Shadow on the left and top, highlight on the right and bottom make the pane look sunken.
    // Each LineTo starts where the last one ended, so the order of the calls matters.
    HGDIOBJ old = SelectObject(dc, shadow);
    MoveToEx(dc, p.left, p.bottom - 1, nullptr);
    LineTo(dc, p.left, p.top);
    LineTo(dc, p.right - 1, p.top);
    SelectObject(dc, light);
    LineTo(dc, p.right - 1, p.bottom - 1);
    LineTo(dc, p.left, p.bottom - 1);
    // The pens must be out of the device context before they are deleted below, so the old pen
    // goes back after each pane.
    SelectObject(dc, old);
    RECT inner{p.left + 5, p.top + 1, p.right - 5, p.bottom - 1};
    std::string text = GetPaneText(i);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &inner, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  }
  if (oldFont) SelectObject(dc, oldFont);
  DeleteObject(shadow);
  DeleteObject(light);
  SetBkMode(dc, mode);
  ::EndPaint(m_hWnd, &paint);
}
