/*
 * Shows an enlargement factor through a slider and a text field that the inherited helper keeps
 * bound to one double, next to a toolbar of print commands. Create builds the controls, binds them
 * and measures the texts; CalcLayout then computes the rectangles, and WindowProc moves the
 * controls into them on WM_SIZE. The slider's scale differs from the bound value, so the bar
 * itself acts as the helper's value conversion.
 */
#include "dataserver/toolbars/bars/PrintDialogBar.h"

#include <algorithm>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/toolbars/bars/TitledBarLayout.h"

IMPLEMENT_DYNCREATE(CPrintDialogBar, CDialogBarWithPipes)

// Empty handlers keep the buttons enabled by the framework.
BEGIN_MESSAGE_MAP(CPrintDialogBar, CDialogBarWithPipes)
ON_COMMAND(kCmdPrintStart, OnEmpty)
ON_COMMAND(kCmdPrintSetup, OnEmpty)
ON_COMMAND(kCmdPrintInfo, OnEmpty)
ON_COMMAND(kCmdPrintArrange, OnEmpty)
END_MESSAGE_MAP()

namespace {
// Width and least height of the slider; CalcLayout stretches it when the bar is taller than its
// contents.
constexpr SIZE kSlider{27, 100};
}  // namespace

CPrintDialogBar::CPrintDialogBar() { m_helper.SetValueConversion(this); }

CPrintDialogBar::~CPrintDialogBar() {
  // The conversion is this object, so it is withdrawn from the helper before the controls go.
  m_helper.SetValueConversion(nullptr);
  m_toolbar.DestroyWindow();
  m_slider.DestroyWindow();
  m_edit.DestroyWindow();
}

// The helper hands over x = enlargement x 4; the slider stands at 4x - 1.
double CPrintDialogBar::ControlToValue(int controlId, double position) {
  // Inverse of ValueToControl: position 15 gives 4, and 4 gives 15 again. One slider step is a
  // quarter of x, hence 1/16 of enlargement. Other control ids pass unchanged.
  return controlId == kEnlargementSliderId ? (position + 1) / 4 : position;
}

double CPrintDialogBar::ValueToControl(int controlId, double value) {
  return controlId == kEnlargementSliderId ? 4 * value - 1 : value;
}

BOOL CPrintDialogBar::CreateToolButtons() {
  // Emptied first so that a repeated call does not double the buttons; the first button that fails
  // ends the chain with FALSE.
  m_toolbar.RemoveAllButtons();
  return m_toolbar.AddButtonFromHandle(kCmdPrintStart, nullptr, "Print", 0, kButtonEnabled) &&
         m_toolbar.AddButtonFromHandle(kCmdPrintSetup, nullptr, "Setup", 0, kButtonEnabled) &&
         m_toolbar.AddButtonFromHandle(kCmdPrintInfo, nullptr, "Info", kButtonToggle, kButtonEnabled) &&
         m_toolbar.AddButtonFromHandle(kCmdPrintArrange, nullptr, "Arrange", 0, kButtonEnabled);
}

BOOL CPrintDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  if (!m_toolbar.CreateInWindow(this, nullptr, 0, nullptr) ||
      !m_helper.CreateSlider(&m_slider, kEnlargementSliderId, TBS_VERT | TBS_AUTOTICKS, 0, 0, 0) ||
      !m_helper.CreateEdit(&m_edit, kEnlargementEditId, EnlargementEditStyle(), WS_EX_CLIENTEDGE))
    return FALSE;
  if (!m_helper.AddDoubleControl(&m_enlargement, kEnlargementEditId, kEnlargementSliderId, 0, 0.25, 1, 0.25, 10.0, 1,
                                 10))
    return FALSE;
  RECT text{};
  if (!m_title.Measure(this) || !MeasureTextInWindow("10000", this, &text, nullptr, 0)) return FALSE;
  // The field is sized for a five-digit sample plus 4 pixels each way, not for its current text.
  m_editSize = SIZE{text.right - text.left + 4, text.bottom - text.top + 4};
  // Brings a value set before the window existed into the controls.
  m_helper.RefreshBinding(this, kEnlargementEditId);
  ApplyEnabled();
  return TRUE;
}

void CPrintDialogBar::SetEnlargement(double enlargement) {
  // Same limits as Create gives AddDoubleControl. Without a window the value is just stored.
  m_enlargement = std::clamp(enlargement, 0.25, 10.0);
  if (m_hWnd) m_helper.RefreshBinding(this, kEnlargementEditId);
}

void CPrintDialogBar::SetEnlargementEnabled(BOOL on) {
  m_enlargementEnabled = on;
  ApplyEnabled();
}

void CPrintDialogBar::ApplyEnabled() {
  // The handles are tested because SetEnlargementEnabled may run before Create, which applies the
  // stored flag later.
  if (m_slider.m_hWnd) m_slider.EnableWindow(m_enlargementEnabled);
  if (m_edit.m_hWnd) m_edit.EnableWindow(m_enlargementEnabled);
}

CSize CPrintDialogBar::CalcLayout(int minWidth, int minHeight) {
  RECT need{};
  m_toolbar.CalcSize(&need);
  const SIZE toolbar{need.right, need.bottom}, title = m_title.GetSize();
  const int c = std::max<int>({toolbar.cx, title.cx, m_editSize.cx, kSlider.cx});
  // With a widest element of 60 and a minimum of 100, a is 100 and left is 20; with a minimum of
  // 40, a is 68 and left is 4.
  const int a = std::max(minWidth, c + 8), left = (a - c) / 2;
  m_title.m_rect = RECT{left, 4, left + c, 4 + title.cy};
  m_toolbarRect = RECT{left, m_title.m_rect.bottom + 4, left + c, m_title.m_rect.bottom + 4 + toolbar.cy};
  const int sliderLeft = (a - kSlider.cx) / 2, editLeft = (a - m_editSize.cx) / 2;
  m_sliderRect = RECT{sliderLeft, m_toolbarRect.bottom + 4, sliderLeft + kSlider.cx, m_toolbarRect.bottom + 4 + kSlider.cy};
  m_editRect = RECT{editLeft, m_sliderRect.bottom + 4, editLeft + m_editSize.cx, m_sliderRect.bottom + 4 + m_editSize.cy};
  // Spare height goes to the slider: the field drops to 4 pixels above the bottom edge and the
  // slider grows down to it.
  if (m_editRect.bottom + 4 < minHeight) {
    OffsetRect(&m_editRect, 0, minHeight - 4 - m_editRect.bottom);
    m_sliderRect.bottom = m_editRect.top - 4;
  }
  return CSize(a, m_editRect.bottom + 4);
}

LRESULT CPrintDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // The new client size serves as the minimum, so the rectangles fill the bar; the returned size
    // is not needed here.
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    m_toolbar.MoveTo(m_toolbarRect, TRUE);
    PlaceBarControl(m_slider, m_sliderRect);
    PlaceBarControl(m_edit, m_editRect);
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // Drawn after the base class has handled the message, so that its painting does not cover the
    // title.
    m_title.Paint(this, nullptr);
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
