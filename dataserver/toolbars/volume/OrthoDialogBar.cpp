/*
 * Runs a bar with three slider and field pairs, two toolbars and a distance text. The helper ties
 * a pair to its axis value, which is kept one above the 0-based index, and the setters change the
 * value and then refresh the binding. CalcLayout works out the rectangles and stores them in the
 * members; WindowProc places the controls from them on WM_SIZE and draws the title, labels and
 * distance from them on WM_PAINT. The text sizes measured in Create feed that layout, so Create
 * has to come before a useful layout.
 */
#include "dataserver/toolbars/volume/OrthoDialogBar.h"

#include <algorithm>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/toolbars/bars/TitledBarLayout.h"

IMPLEMENT_DYNCREATE(COrthoDialogBar, CDialogBarWithPipes)

BEGIN_MESSAGE_MAP(COrthoDialogBar, CDialogBarWithPipes)
ON_COMMAND(kCmdOrthoDistance, OnDistance)
ON_COMMAND(kCmdOrthoDeconvolution, OnDeconvolution)
ON_COMMAND(kCmdOrthoFast, OnFast)
ON_COMMAND(kCmdOrthoSelect, OnEmpty)
ON_COMMAND(kCmdOrthoMark, OnEmpty)
ON_COMMAND(kCmdOrthoSettings, OnEmpty)
END_MESSAGE_MAP()

namespace {

constexpr const char* kSection = "DCV";

// Gives a zero size when there is no window or the measuring fails, so that CalcLayout can still
// run and merely leaves no room for the text.
SIZE Measure(CWnd* bar, const char* text) {
  RECT r{};
  if (!bar || !bar->m_hWnd || !MeasureTextInWindow(text, bar, &r, nullptr, 0)) return SIZE{0, 0};
  return SIZE{r.right - r.left, r.bottom - r.top};
}

SIZE ToolbarSize(CKqvToolbarControl& toolbar) {
  RECT need{};
  toolbar.CalcSize(&need);
  return SIZE{need.right, need.bottom};
}

}  // namespace

COrthoDialogBar::COrthoDialogBar()
    : m_axes{Axis(kOrthoXSliderId, kOrthoXEditId, "X"), Axis(kOrthoYSliderId, kOrthoYEditId, "Y"),
             Axis(kOrthoZSliderId, kOrthoZEditId, "Z")} {}

COrthoDialogBar::~COrthoDialogBar() {
  for (Axis& a : m_axes) {
    a.slider.DestroyWindow();
    a.edit.DestroyWindow();
  }
  m_toolbarA.DestroyWindow();
  m_toolbarB.DestroyWindow();
}

BOOL COrthoDialogBar::CreateToolButtons() {
  // Emptying both toolbars first keeps a repeated call from adding the buttons twice.
  m_toolbarA.RemoveAllButtons();
  m_toolbarB.RemoveAllButtons();
  // Mark, Fast and Settings start disabled: OnDistance enables the first, and switching the
  // deconvolution on enables the other two. The chain stops at the first failure, leaving the
  // buttons added so far.
  if (!m_toolbarA.AddButtonFromHandle(kCmdOrthoSelect, nullptr, "Select", kButtonRadio, kButtonEnabled) ||
      !m_toolbarA.AddButtonFromHandle(kCmdOrthoDistance, nullptr, "Dist.", kButtonToggle, kButtonEnabled) ||
      !m_toolbarA.AddButtonFromHandle(kCmdOrthoMark, nullptr, "Mark", 0, 0) ||
      !m_toolbarB.AddButtonFromHandle(kCmdOrthoDeconvolution, nullptr, "2D DCV", kButtonToggle, kButtonEnabled) ||
      !m_toolbarB.AddButtonFromHandle(kCmdOrthoFast, nullptr, "Fast", kButtonToggle, 0) ||
      !m_toolbarB.AddButtonFromHandle(kCmdOrthoSettings, nullptr, "Settings", 0, 0) ||
      !m_toolbarA.SetLayout(3, 1, TRUE) || !m_toolbarB.SetLayout(3, 1, TRUE))
    return FALSE;
  // A picture the module lacks leaves the button its caption alone.
  const int picturesA[][2] = {{kCmdOrthoSelect, 5160}, {kCmdOrthoDistance, 5161}, {kCmdOrthoMark, 5162}};
  const int picturesB[][2] = {{kCmdOrthoDeconvolution, 5163}, {kCmdOrthoFast, 5164}, {kCmdOrthoSettings, 5165}};
  for (const auto& p : picturesA) m_toolbarA.SetButtonBitmapFromResource(p[0], p[1]);
  for (const auto& p : picturesB) m_toolbarB.SetButtonBitmapFromResource(p[0], p[1]);
  // Deconvolution starts up, while Fast takes its state from the profile.
  m_toolbarB.PressButton(kCmdOrthoDeconvolution, FALSE);
  m_toolbarB.PressButton(kCmdOrthoFast, GetProfileLong(kSection, "Fast", 1, 0, 1) != 0);
  return TRUE;
}

BOOL COrthoDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  if (!m_toolbarA.CreateInWindow(this, nullptr, 0, nullptr) || !m_toolbarB.CreateInWindow(this, nullptr, 0, nullptr))
    return FALSE;
  for (Axis& a : m_axes) {
    // The helper is given the address of a.value, so the Axis must stay where it is while the
    // binding exists; the fixed member array sees to that.
    if (!m_helper.CreateSlider(&a.slider, a.sliderId, TBS_VERT | TBS_NOTICKS, 0, a.minimum, a.maximum) ||
        !m_helper.CreateNumericEdit(&a.edit, a.editId, ES_CENTER, WS_EX_CLIENTEDGE) ||
        !m_helper.AddIntControl(&a.value, a.editId, a.sliderId, 0, 1, 1, a.minimum, a.maximum, 1, 10))
      return FALSE;
  }
  if (!m_title.Measure(this)) return FALSE;
  const SIZE edit = Measure(this, "10000");
  m_editSize = SIZE{edit.cx + 4, edit.cy + 4};
  CSafeString widest;
  // The sample, "3D Distance: 9999.99 µm", reserves the width for four digits before the point. It
  // has to be measured in the same font and size that PaintDistance draws with.
  if (!widest.Format("%s %0*.*lf %s", "3D Distance:", 7, 2, 9999.99, "µm")) return FALSE;
  RECT text{};
  if (!MeasureTextInWindow(widest, this, &text, "MS Sans Serif", 8)) return FALSE;
  m_distanceSize = SIZE{text.right - text.left, text.bottom - text.top};
  for (Axis& a : m_axes) m_helper.RefreshBinding(this, a.editId);
  return TRUE;
}

void COrthoDialogBar::SetRange(int axis, int minimum, int maximum) {
  Axis& a = m_axes[axis];
  a.minimum = minimum + 1, a.maximum = maximum + 1;
  // The bounds are put in order first because std::clamp is undefined when the lower one exceeds
  // the upper. For example, SetXRange(0, 511) gives 1 to 512, and a value of 600 drops to 512.
  a.value = std::clamp(a.value, std::min(a.minimum, a.maximum), std::max(a.minimum, a.maximum));
  if (m_hWnd) {
    m_helper.SetBindingRange(this, a.editId, a.minimum, a.maximum);
    m_helper.RefreshBinding(this, a.editId);
  }
}

void COrthoDialogBar::SetPos(int axis, int index) {
  Axis& a = m_axes[axis];
  // The index is stored as given; only SetRange clamps the value.
  a.value = index + 1;
  if (m_hWnd) m_helper.RefreshBinding(this, a.editId);
}

std::string COrthoDialogBar::GetDistanceText() const {
  CSafeString text;
  if (!text.Format("%s %0.*lf %s", "3D Distance:", 2, m_distance, "µm")) return {};
  return static_cast<const char*>(text);
}

void COrthoDialogBar::SetDistance(double micrometres) {
  // An unchanged value returns early, which spares needless repainting. A new one is stored even
  // while the display is off, so the next paint after switching it on shows the current distance.
  if (micrometres == m_distance) return;
  m_distance = micrometres;
  if (m_hWnd && IsDistanceDown()) PaintDistance(nullptr);
}

void COrthoDialogBar::PaintDistance(HDC dc) {
  ++m_distancePaints;
  const std::string text = GetDistanceText();
  // A copy, because the drawing call takes a pointer to the rectangle and the layout's own must
  // not change.
  RECT r = m_distanceRect;
  DrawTextWithFontName(m_hWnd, dc, text.c_str(), &r, "MS Sans Serif", 8, DT_CENTER | DT_SINGLELINE, RGB(0, 0, 0),
                       GetSysColor(COLOR_BTNFACE), OPAQUE);
}

// Sets the buttons without writing the profile, unlike OnDeconvolution, which stores the user's
// choice. SetFastDown does write it.
void COrthoDialogBar::SetDeconvolutionOn(BOOL on) {
  m_toolbarB.PressButton(kCmdOrthoDeconvolution, on);
  m_toolbarB.EnableButton(kCmdOrthoFast, on);
  m_toolbarB.EnableButton(kCmdOrthoSettings, on);
}

void COrthoDialogBar::SetFastDown(BOOL down) {
  m_toolbarB.PressButton(kCmdOrthoFast, down);
  WriteProfileLong(kSection, "Fast", down ? 1 : 0);
}

void COrthoDialogBar::ShowDeconvolution(BOOL show) {
  // The toolbar is measured before and after so that the bar is laid out again only when hiding or
  // showing the buttons really changed its size.
  const SIZE before = ToolbarSize(m_toolbarB);
  for (int id : {kCmdOrthoDeconvolution, kCmdOrthoFast, kCmdOrthoSettings}) m_toolbarB.ShowButton(id, show, TRUE);
  const SIZE after = ToolbarSize(m_toolbarB);
  if (m_hWnd && (before.cx != after.cx || before.cy != after.cy)) {
    RepeatLayout();
    Invalidate(TRUE);
  }
}

void COrthoDialogBar::OnDistance() {
  m_toolbarA.EnableButton(kCmdOrthoMark, IsDistanceDown());
  // WM_PAINT draws the distance only while its button is down, so the erase is what removes the
  // text after switching it off.
  if (m_hWnd) Invalidate(TRUE);
}

void COrthoDialogBar::OnDeconvolution() {
  const BOOL on = IsDeconvolutionOn();
  WriteProfileLong(kSection, "DCV", on ? 1 : 0);
  m_toolbarB.EnableButton(kCmdOrthoFast, on);
  m_toolbarB.EnableButton(kCmdOrthoSettings, on);
}

void COrthoDialogBar::OnFast() { WriteProfileLong(kSection, "Fast", IsFastDown() ? 1 : 0); }

CSize COrthoDialogBar::CalcLayout(int minWidth, int minHeight) {
  const SIZE a = ToolbarSize(m_toolbarA), b = ToolbarSize(m_toolbarB), title = m_title.GetSize();
  const int column = std::max<int>(m_sliderSize.cx, m_editSize.cx);
  // The content is as wide as its widest part. With 40-pixel columns the three need 3 * 40 + 8 =
  // 128, and if nothing is wider the bar becomes 136 wide with a margin of 4.
  const int w = std::max<int>({title.cx, 3 * column + 8, a.cx, b.cx, m_distanceSize.cx});
  const int width = std::max(minWidth, w + 8);
  const int left = (width - w) / 2;
  m_title.m_rect = RECT{left, 4, left + w, 4 + title.cy};
  const double centres[3] = {0.1666, 0.5, 0.8333};
  int editBottom = 0;
  for (int i = 0; i < 3; ++i) {
    Axis& axis = m_axes[i];
    // Columns are centred at a sixth, a half and five sixths of the content: for w = 128 and left
    // = 4 at 25, 68 and 110.
    const int centre = left + static_cast<int>(w * centres[i]);
    const SIZE label = Measure(this, axis.label);
    axis.labelRect = RECT{centre - label.cx / 2, m_title.m_rect.bottom + 12, centre - label.cx / 2 + label.cx,
                          m_title.m_rect.bottom + 12 + label.cy};
    axis.sliderRect = RECT{centre - column / 2, axis.labelRect.bottom + 4, centre - column / 2 + column,
                           axis.labelRect.bottom + 4 + m_sliderSize.cy};
    axis.editRect = RECT{axis.sliderRect.left, axis.sliderRect.bottom + 4, axis.sliderRect.right,
                         axis.sliderRect.bottom + 4 + m_editSize.cy};
    editBottom = std::max<int>(editBottom, axis.editRect.bottom);
  }
  const int toolbarLeft = (width - w + 1) / 2;
  m_toolbarARect = RECT{toolbarLeft, editBottom + 20, toolbarLeft + w, editBottom + 20 + a.cy};
  m_toolbarBRect = RECT{toolbarLeft, m_toolbarARect.bottom, toolbarLeft + w, m_toolbarARect.bottom + b.cy};
  const int textLeft = (width - m_distanceSize.cx) / 2;
  m_distanceRect = RECT{textLeft, m_toolbarBRect.bottom + 4, textLeft + m_distanceSize.cx,
                        m_toolbarBRect.bottom + 4 + m_distanceSize.cy};
  const int natural = m_distanceRect.bottom + 4;
  if (minHeight > natural) {
    // Spare height goes to the sliders: at a natural height of 300 and a minimum of 360, the
    // fields and what lies below move down 60 and the sliders grow from 100 to 160. The field must
    // move first, as the slider's bottom is taken from it.
    const int down = minHeight - natural;
    for (Axis& axis : m_axes) {
      OffsetRect(&axis.editRect, 0, down);
      axis.sliderRect.bottom = axis.editRect.top - 4;
    }
    for (RECT* r : {&m_toolbarARect, &m_toolbarBRect, &m_distanceRect}) OffsetRect(r, 0, down);
  }
  return CSize(width, std::max(minHeight, natural));
}

LRESULT COrthoDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // Called for the rectangles it stores; the returned size is not needed. They are computed
    // afresh from the new client size, so earlier stretching does not add up.
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    for (Axis& a : m_axes) {
      PlaceBarControl(a.slider, a.sliderRect);
      PlaceBarControl(a.edit, a.editRect);
    }
    m_toolbarA.MoveTo(m_toolbarARect, TRUE);
    m_toolbarB.MoveTo(m_toolbarBRect, TRUE);
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    // The base class paints first, so that the title, labels and distance end up on top of what it
    // draws.
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    m_title.Paint(this, nullptr);
    for (Axis& a : m_axes) {
      RECT r = a.labelRect;
      DrawTextPlain(m_hWnd, nullptr, a.label, &r, DT_CENTER | DT_SINGLELINE, RGB(0, 0, 0), GetSysColor(COLOR_BTNFACE),
                    0);
    }
    if (IsDistanceDown()) PaintDistance(nullptr);
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
