/*
 * Provides a dialog bar for choosing an aspect ratio with a slider, a numeric edit and a "1 : 1"
 * button, plus a group of deconvolution buttons. The slider works in indexes of the m_ratios
 * table, while the value conversion shared with m_helper works in hundredths, so the two
 * conversion methods translate between them. CalcLayout computes all rectangles from measured
 * texts and controls, and WM_SIZE then moves the controls to them. The title and ratio texts are
 * no controls; they are painted after the base class has painted. The deconvolution states are
 * kept in the profile section "DCV".
 */
#include "dataserver/toolbars/bars/AspectRatioDialogBar.h"

#include <algorithm>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/toolbars/bars/TitledBarLayout.h"

IMPLEMENT_DYNCREATE(CAspectRatioDialogBar, CDialogBarWithPipes)
IMPLEMENT_DYNCREATE(CAspectRatioDialogBarXZ, CAspectRatioDialogBar)
IMPLEMENT_DYNCREATE(CAspectRatioDialogBarXT, CAspectRatioDialogBar)

BEGIN_MESSAGE_MAP(CAspectRatioDialogBar, CDialogBarWithPipes)
ON_COMMAND(kCmdAspectReset, OnReset)
ON_COMMAND(kCmdDeconvolution, OnDeconvolution)
ON_COMMAND(kCmdFastDeconvolution, OnFast)
ON_COMMAND(kCmdDeconvolutionSettings, OnEmpty)
END_MESSAGE_MAP()

namespace {

constexpr const char* kSection = "DCV";
// One slider position per entry, 0 to 40, with 1.0 at position 14. The values must ascend, because
// PositionOf stops at the first midpoint that is not below its input.
const std::vector<double> kSectionRatios = {0.01, 0.02, 0.03, 0.05, 0.08, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6,
                                            0.7,  0.8,  0.9,  1.0,  1.1,  1.2, 1.3, 1.4, 1.5, 1.6, 1.7,
                                            1.8,  1.9,  2.0,  2.5,  3.0,  3.5, 4.0, 4.5, 5.0, 5.5, 6.0,
                                            6.5,  7.0,  7.5,  8.0,  8.5,  9.0, 9.5, 10.0};
// The smallest slider size; CalcLayout may widen it and stretches it downwards in a taller bar.
constexpr SIZE kSlider{27, 100};

}  // namespace

// The bar itself serves as the converter, so the destructor has to take it out of the helper
// again.
CAspectRatioDialogBar::CAspectRatioDialogBar() { m_helper.SetValueConversion(this); }

CAspectRatioDialogBarXZ::CAspectRatioDialogBarXZ() {
  m_ratios = kSectionRatios;
  m_titleText = "Z-Scan";
  m_ratioText = "z:xy -\nRatio";
}

CAspectRatioDialogBarXT::CAspectRatioDialogBarXT() {
  m_ratios = kSectionRatios;
  m_ratioText = "t : x\nRatio ";
}

CAspectRatioDialogBar::~CAspectRatioDialogBar() {
  // The converter is withdrawn first, so the helper no longer refers to this object while the
  // controls are destroyed.
  m_helper.SetValueConversion(nullptr);
  m_reset.DestroyWindow();
  m_deconvolution.DestroyWindow();
  m_slider.DestroyWindow();
  m_edit.DestroyWindow();
}

int CAspectRatioDialogBar::PositionOf(double scaled) const {
  const int count = static_cast<int>(m_ratios.size());
  for (int i = 0; i + 1 < count; ++i)
    if (scaled <= (m_ratios[i] + m_ratios[i + 1]) * 50) return i;
  return std::max(count - 1, 0);
}

double CAspectRatioDialogBar::ControlToValue(int controlId, double position) {
  // The empty table must be ruled out before the clamp, whose upper bound would otherwise be -1
  // and lie below its lower bound.
  if (controlId != kAspectRatioSliderId || m_ratios.empty()) return position;
  const int p = std::clamp(static_cast<int>(position), 0, static_cast<int>(m_ratios.size()) - 1);
  // Position 14 in the section table gives 1.0 * 100 = 100; PositionOf(100) leads back to 14.
  return m_ratios[p] * 100;
}

double CAspectRatioDialogBar::ValueToControl(int controlId, double value) {
  if (controlId != kAspectRatioSliderId) return value;
  return PositionOf(value);
}

BOOL CAspectRatioDialogBar::CreateToolButtons() {
  // Emptying both controls first keeps a repeated call from adding the buttons twice.
  m_reset.RemoveAllButtons();
  m_deconvolution.RemoveAllButtons();
  if (!m_reset.AddButtonFromHandle(kCmdAspectReset, nullptr, "1 : 1", 0, kButtonEnabled) ||
      !m_deconvolution.AddButtonFromHandle(kCmdDeconvolution, nullptr, "2D DCV", kButtonToggle, kButtonEnabled) ||
      !m_deconvolution.AddButtonFromHandle(kCmdFastDeconvolution, nullptr, "Fast", kButtonToggle, 0) ||
      !m_deconvolution.AddButtonFromHandle(kCmdDeconvolutionSettings, nullptr, "Settings", 0, 0))
    return FALSE;
  // The stored "Fast" state is restored although the button starts disabled; it becomes usable
  // once "2D DCV" is down. The whole group stays hidden until ShowDeconvolutionButtons(TRUE).
  m_deconvolution.PressButton(kCmdFastDeconvolution, GetProfileLong(kSection, "Fast", 1, 0, 1) != 0);
  ShowDeconvolutionButtons(FALSE);
  return TRUE;
}

BOOL CAspectRatioDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  const int last = std::max(static_cast<int>(m_ratios.size()) - 1, 0);
  if (!m_helper.CreateSlider(&m_slider, kAspectRatioSliderId, TBS_VERT | TBS_AUTOTICKS, 0, 0, 0) ||
      !m_helper.CreateNumericEdit(&m_edit, kAspectRatioEditId, ES_CENTER, WS_EX_CLIENTEDGE) ||
      !m_reset.CreateInWindow(this, nullptr, 0, nullptr) || !m_deconvolution.CreateInWindow(this, nullptr, 0, nullptr))
    return FALSE;
  if (!m_helper.AddDoubleControl(&m_ratio, kAspectRatioEditId, kAspectRatioSliderId, 0, 0.01, 1, 0.01, 10.0, 1, 10))
    return FALSE;
  // The slider covers table indexes, not ratios, so each step is one entry.
  m_slider.SetRange(0, last, TRUE);
  RECT need{};
  m_deconvolution.CalcSize(&need);
  // CalcLayout reads this stored size, and ShowDeconvolutionButtons compares against it to detect
  // a change.
  m_deconvolutionSize = SIZE{need.right, need.bottom};
  return m_helper.RefreshBinding(this, kAspectRatioEditId);
}

// Limits the ratio to 0.01 to 10, so 12 becomes 10. Before the window exists the value is only
// stored, and the refresh at the end of Create picks it up.
void CAspectRatioDialogBar::SetRatio(double ratio) {
  m_ratio = std::clamp(ratio, 0.01, 10.0);
  if (m_hWnd) m_helper.RefreshBinding(this, kAspectRatioEditId);
}

void CAspectRatioDialogBar::OnReset() {
  SetRatio(1.0);
  // The command is forwarded under the edit's id, so a reset is reported as a change of the ratio
  // value and not as a button of its own.
  m_helper.ForwardCommand(this, kAspectRatioEditId, 0, FALSE);
}

// Sets the buttons from code without writing the profile; OnDeconvolution, the handler for the
// user's click, does the writing.
void CAspectRatioDialogBar::SetDeconvolutionEnabled(BOOL on) {
  m_deconvolution.PressButton(kCmdDeconvolution, on);
  m_deconvolution.EnableButton(kCmdFastDeconvolution, on);
  m_deconvolution.EnableButton(kCmdDeconvolutionSettings, on);
}

void CAspectRatioDialogBar::OnDeconvolution() {
  const BOOL down = m_deconvolution.GetDownFlag(kCmdDeconvolution);
  WriteProfileLong(kSection, "DCV", down ? 1 : 0);
  m_deconvolution.EnableButton(kCmdFastDeconvolution, down);
  m_deconvolution.EnableButton(kCmdDeconvolutionSettings, down);
}

void CAspectRatioDialogBar::SetFastDeconvolution(BOOL on) {
  m_deconvolution.PressButton(kCmdFastDeconvolution, on);
  WriteProfileLong(kSection, "Fast", on ? 1 : 0);
}

// Only stores the state, since the button has already been switched by the click;
// SetFastDeconvolution has to press it as well.
void CAspectRatioDialogBar::OnFast() {
  WriteProfileLong(kSection, "Fast", m_deconvolution.GetDownFlag(kCmdFastDeconvolution) ? 1 : 0);
}

void CAspectRatioDialogBar::ShowDeconvolutionButtons(BOOL show) {
  for (int id : {kCmdDeconvolution, kCmdFastDeconvolution, kCmdDeconvolutionSettings})
    m_deconvolution.ShowButton(id, show, TRUE);
  if (!m_hWnd) return;
  RECT need{};
  m_deconvolution.CalcSize(&need);
  // A new layout is made only when hiding or showing has changed the size of the group, which
  // spares a repaint when nothing moved.
  if (need.right != m_deconvolutionSize.cx || need.bottom != m_deconvolutionSize.cy) {
    m_deconvolutionSize = SIZE{need.right, need.bottom};
    RepeatLayout();
    Invalidate(TRUE);
  }
}

// Returns 0 x 0 for missing text or without a window. DT_CALCRECT makes DrawTextA compute the
// rectangle without drawing.
SIZE CAspectRatioDialogBar::Measure(const char* text, UINT format) const {
  if (!text || !*text || !m_hWnd) return SIZE{0, 0};
  RECT r{};
  HDC dc = ::GetDC(m_hWnd);
  HFONT font = CreateFontByName("MS Sans Serif", 8);
  HGDIOBJ old = SelectObject(dc, font);
  DrawTextA(dc, text, -1, &r, format | DT_CALCRECT);
  // The font must be out of the DC before it is deleted.
  SelectObject(dc, old);
  DeleteObject(font);
  ::ReleaseDC(m_hWnd, dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// Stores the rectangles for the given minimum size and returns the size really needed, which may
// be larger than the minimum.
CSize CAspectRatioDialogBar::CalcLayout(int minWidth, int minHeight) {
  const SIZE title = Measure(m_titleText.c_str(), DT_CENTER | DT_SINGLELINE);
  const SIZE text = Measure(m_ratioText.c_str(), DT_CENTER);
  // The edit is as large as its sample text in the bar's font.
  RECT sample{};
  SIZE edit{0, 0};
  if (m_hWnd && MeasureTextInWindow("10000", this, &sample, nullptr, 0))
    edit = SIZE{sample.right - sample.left, sample.bottom - sample.top};
  RECT need{};
  m_reset.CalcSize(&need);
  const SIZE reset{need.right, need.bottom};
  const SIZE dcv = m_deconvolutionSize;
  // The bar is as wide as its widest part plus 8, that is 4 on each side: with a widest part of 40
  // and a minimum of 30 it becomes 48.
  const int a = std::max<int>(minWidth, 8 + std::max<int>({title.cx, kSlider.cx, reset.cx, edit.cx, text.cx, dcv.cx}));
  // Slider, reset button and edit share one width, so they line up as a column.
  const int w = std::max<int>({kSlider.cx, edit.cx, reset.cx});
  auto centred = [&](int width, int top, int height) {
    const int left = (a - width) / 2;
    return RECT{left, top, left + width, top + height};
  };
  int top = 4;
  m_titleRect = RECT{};
  if (!m_titleText.empty()) {
    m_titleRect = centred(title.cx, 4, title.cy);
    top = m_titleRect.bottom + 12;
  }
  m_textRect = centred(text.cx, top, text.cy);
  const int left = (a - w) / 2;
  m_sliderRect = RECT{left, m_textRect.bottom + 4, left + w, m_textRect.bottom + 4 + kSlider.cy};
  m_resetRect = RECT{left, m_sliderRect.bottom + 4, left + w, m_sliderRect.bottom + 4 + reset.cy};
  m_editRect = RECT{left, m_resetRect.bottom + 4, left + w, m_resetRect.bottom + 4 + edit.cy};
  m_deconvolutionRect = centred(dcv.cx, m_editRect.bottom + 4, dcv.cy);
  // In a taller bar the lower controls move to the bottom edge and the slider fills the gap. If
  // the last rectangle ends at 200 and minHeight is 250, drop is 46: the group then ends at 246,
  // and with the margin of 4 the returned height is exactly 250.
  if (m_deconvolutionRect.bottom + 4 < minHeight) {
    const int drop = minHeight - 4 - m_deconvolutionRect.bottom;
    for (RECT* r : {&m_resetRect, &m_editRect, &m_deconvolutionRect}) OffsetRect(r, 0, drop);
    m_sliderRect.bottom = m_resetRect.top - 4;
  }
  return CSize(a, m_deconvolutionRect.bottom + 4);
}

void CAspectRatioDialogBar::PaintTexts() {
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return;
  RECT r = m_titleRect;
  if (!m_titleText.empty())
    DrawTextWithFontName(m_hWnd, dc, m_titleText.c_str(), &r, "MS Sans Serif", 8, DT_CENTER | DT_SINGLELINE,
                         RGB(0, 0, 0), kNoColor, TRANSPARENT);
  r = m_textRect;
  DrawTextWithFontName(m_hWnd, dc, m_ratioText.c_str(), &r, "MS Sans Serif", 8, DT_CENTER, RGB(0, 0, 0), kNoColor,
                       TRANSPARENT);
  ::ReleaseDC(m_hWnd, dc);
}

LRESULT CAspectRatioDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // The client size is passed as the minimum, so a bar smaller than its content keeps the
    // content's size and is cut off at the edge.
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    PlaceBarControl(m_slider, m_sliderRect);
    PlaceBarControl(m_edit, m_editRect);
    m_reset.MoveTo(m_resetRect, TRUE);
    m_deconvolution.MoveTo(m_deconvolutionRect, TRUE);
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // The texts go on after the base class has painted; drawn earlier, its painting could cover
    // them.
    PaintTexts();
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
