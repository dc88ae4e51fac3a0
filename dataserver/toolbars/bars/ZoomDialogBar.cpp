/*
 * Holds the zoom as a power-of-two index and shows it as a slider position and a factor text. Once
 * the slider exists, GetZoomIndex reads the index back from it, so the member is a copy that
 * serves before creation. The toolbar's Auto button decides whether the manual controls are
 * enabled, and ApplyAutoState carries its state over to them. Slider moves are forwarded as a
 * command.
 */
#include "dataserver/toolbars/bars/ZoomDialogBar.h"

#include <algorithm>
#include <cstdio>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/toolbars/bars/TitledBarLayout.h"

IMPLEMENT_DYNCREATE(CZoomDialogBar, CDialogBarWithPipes)

BEGIN_MESSAGE_MAP(CZoomDialogBar, CDialogBarWithPipes)
ON_COMMAND(kCmdZoomAuto, OnAuto)
END_MESSAGE_MAP()

namespace {

struct ZoomButton {
  const char* caption;
  int id, style, state;
};

// "All" starts without the enabled state, and ApplyAutoState does not touch it.
const ZoomButton kButtons[] = {
    {"Auto", kCmdZoomAuto, kButtonToggle, kButtonEnabled},  {"Resize", kCmdZoomResize, 0, kButtonEnabled},
    {"in", kCmdZoomIn, 0, kButtonEnabled},                  {"out", kCmdZoomOut, 0, kButtonEnabled},
    {"1 : 1 ", kCmdZoomOneToOne, 0, kButtonEnabled},        {"Mouse", kCmdZoomMouse, kButtonToggle, kButtonEnabled},
    {"All", kCmdZoomAll, kButtonToggle, 0},
};

constexpr SIZE kDefaultSlider{27, 100};
// Lets negative indices fit a slider that starts at 0: index -4 stands at 0 and index 0 at 4.
constexpr int kPositionOffset = 4;  // slider position = index + 4

}  // namespace

// Index 3 gives "8", 0 gives "1" and -2 gives "1/4". The cap of 30 keeps the shifted bit inside a
// positive int.
std::string CZoomDialogBar::FactorText(int index) {
  char text[32];
  if (index >= 0)
    std::snprintf(text, sizeof text, "%.0d", 1 << std::min(index, 30));
  else
    std::snprintf(text, sizeof text, "1/%.0d", 1 << std::min(-index, 30));
  return text;
}

CZoomDialogBar::~CZoomDialogBar() {
  m_toolbar.DestroyWindow();
  m_slider.DestroyWindow();
  m_edit.DestroyWindow();
}

BOOL CZoomDialogBar::CreateToolButtons() {
  m_toolbar.RemoveAllButtons();
  for (const ZoomButton& b : kButtons)
    if (!m_toolbar.AddButtonFromHandle(b.id, nullptr, b.caption, b.style, b.state)) return FALSE;
  return TRUE;
}

BOOL CZoomDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  if (!m_toolbar.CreateInWindow(this, nullptr, 0, nullptr)) return FALSE;
  if (!m_helper.CreateSlider(&m_slider, kZoomSliderId, TBS_VERT | TBS_AUTOTICKS, 0, 0,
                             kMaxZoomIndex - kMinZoomIndex))
    return FALSE;
  if (!m_helper.CreateEdit(&m_edit, kZoomFactorEditId, ES_READONLY | ES_CENTER, WS_EX_CLIENTEDGE)) return FALSE;
  RECT text{};
  if (!m_title.Measure(this) || !MeasureTextInWindow("1/64", this, &text, nullptr, 0)) return FALSE;
  // Sized for the sample text plus room for the border, so the field keeps its size as the factor
  // changes.
  m_editSize = SIZE{text.right - text.left + 8, text.bottom - text.top + 6};
  // An index set before creation was merely stored; setting it again moves the new slider and
  // fills the field.
  SetZoomIndex(m_zoomIndex);
  ApplyAutoState();
  return TRUE;
}

void CZoomDialogBar::SetZoomIndex(int index) {
  m_zoomIndex = index;
  if (m_slider.m_hWnd) m_slider.SetPos(index + kPositionOffset);
  UpdateFactorText();
}

int CZoomDialogBar::GetZoomIndex() {
  // The slider has the last word, so a move by the user counts even before OnVScroll has updated
  // the member.
  if (m_slider.m_hWnd) m_zoomIndex = m_slider.GetPos() - kPositionOffset;
  return m_zoomIndex;
}

std::string CZoomDialogBar::GetFactorText() const {
  if (!m_edit.m_hWnd) return FactorText(m_zoomIndex);
  CString text;
  m_edit.GetWindowText(text);
  return std::string(static_cast<const char*>(text));
}

void CZoomDialogBar::UpdateFactorText() {
  if (m_edit.m_hWnd) m_edit.SetWindowText(FactorText(m_zoomIndex).c_str());
}

void CZoomDialogBar::SetFitToWindow(BOOL fit) {
  // Must come before ApplyAutoState, which reads the button back from the toolbar.
  m_toolbar.PressButton(kCmdZoomAuto, fit);
  ApplyAutoState();
}

void CZoomDialogBar::OnAuto() { ApplyAutoState(); }

void CZoomDialogBar::ApplyAutoState() {
  // With Auto down the slider, the field and the four manual buttons are disabled. Auto itself is
  // left alone, so it can be released again.
  const BOOL free = !m_toolbar.GetDownFlag(kCmdZoomAuto);
  if (m_slider.m_hWnd) m_slider.EnableWindow(free);
  if (m_edit.m_hWnd) m_edit.EnableWindow(free);
  for (int id : {kCmdZoomIn, kCmdZoomOut, kCmdZoomOneToOne, kCmdZoomMouse}) m_toolbar.EnableButton(id, free);
}

void CZoomDialogBar::OnVScroll(UINT code, UINT position, CWnd* control) {
  if (!control || control->m_hWnd != m_slider.m_hWnd) {
    CDialogBarWithPipes::OnVScroll(code, position, control);
    return;
  }
  // SB_ENDSCROLL is above SB_BOTTOM and sends no command. Member and text follow afterwards; a
  // handler that calls GetZoomIndex in between still gets the new index, as that reads the slider.
  if (code <= SB_BOTTOM) m_helper.ForwardCommand(this, kZoomSliderId, 0, FALSE);
  GetZoomIndex();
  UpdateFactorText();
}

CSize CZoomDialogBar::CalcLayout(int minWidth, int minHeight) {
  RECT need{};
  m_toolbar.CalcSize(&need);
  const SIZE toolbar{need.right, need.bottom};
  // The title leads the list because the layout takes its height from the first entry; the Next
  // calls below then fix the order from top to bottom.
  CTitledBarLayout layout(minWidth, {m_title.GetSize(), toolbar, m_editSize, kDefaultSlider});
  m_title.m_rect = layout.Title();
  m_toolbarRect = layout.Next(toolbar, 4);
  m_sliderRect = layout.Next(kDefaultSlider, 4);
  m_editRect = layout.Next(m_editSize, 4);
  const CSize size = layout.Finish(minHeight);
  // Spare height goes to the slider. If the field ends at 200 and the bar is 250 high, the field
  // drops by 46 to end at 246 and the slider stretches to 4 pixels above it.
  if (size.cy > m_editRect.bottom + 4) {
    const int drop = size.cy - 4 - m_editRect.bottom;
    OffsetRect(&m_editRect, 0, drop);
    m_sliderRect.bottom = m_editRect.top - 4;
  }
  return size;
}

LRESULT CZoomDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // Run again with the actual client size as the minimum, because the rectangles used below must
    // match the new size.
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    m_toolbar.MoveTo(m_toolbarRect, TRUE);
    PlaceBarControl(m_slider, m_sliderRect);
    PlaceBarControl(m_edit, m_editRect);
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // Follows the base class's painting so that the title ends up on top.
    m_title.Paint(this, nullptr);
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
