/*
 * Runs the bar that places a cutting plane by x, y, z, pitch and yaw, each with a slider, a
 * numeric edit and a button that centres or zeroes it. The helper binds edit and slider to one
 * member value, and after each change UpdateDisplay copies the values into the small picture.
 * Positions are kept 1-based and angles with their sign turned, while the setters take 0-based
 * indexes and plain degrees. CalcLayout computes the rectangles, and WindowProc moves the controls
 * there and paints title and labels.
 */
#include "dataserver/toolbars/volume/CutDialogBar.h"

#include <algorithm>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/toolbars/bars/TitledBarLayout.h"

// The handlers below rely on the order of the command ids. OnMid subtracts kCmdCutMidX to get the
// axis, so the three Mid ids must be consecutive in the order x, y, z, and OnZero takes whatever
// is not pitch for yaw.
IMPLEMENT_DYNCREATE(CCutDialogBar, CDialogBarWithPipes)

BEGIN_MESSAGE_MAP(CCutDialogBar, CDialogBarWithPipes)
ON_COMMAND_RANGE(kCmdCutMidX, kCmdCutMidZ, OnMid)
ON_COMMAND_RANGE(kCmdCutPitchZero, kCmdCutYawZero, OnZero)
ON_COMMAND(kCmdCutResetAll, OnResetAll)
ON_COMMAND(kCmdCutTrilinear, OnEmpty)
END_MESSAGE_MAP()

namespace {

// Gives 0 x 0 when there is no window yet or the text cannot be measured, so a layout computed
// that early has no room for labels.
SIZE Measure(CWnd* bar, const char* text) {
  RECT r{};
  if (!bar || !bar->m_hWnd || !MeasureTextInWindow(text, bar, &r, nullptr, 0)) return SIZE{0, 0};
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// CalcSize fills a rectangle that starts at the origin, so its right and bottom are the width and
// height.
SIZE ToolbarSize(CKqvToolbarControl& toolbar) {
  RECT need{};
  toolbar.CalcSize(&need);
  return SIZE{need.right, need.bottom};
}

bool IsPositionSlider(int id) { return id == kCutXSliderId || id == kCutYSliderId || id == kCutZSliderId; }
bool IsAngleSlider(int id) { return id == kCutPitchSliderId || id == kCutYawSliderId; }

}  // namespace

// The columns must stand in the order of kX, kY, kZ, kPitch and kYaw, because the setters and
// button handlers use those constants as indexes into m_columns.
CCutDialogBar::CCutDialogBar()
    : m_columns{Column(kCutXSliderId, kCutXEditId, kCmdCutMidX, "X", "Mid"),
                Column(kCutYSliderId, kCutYEditId, kCmdCutMidY, "Y", "Mid"),
                Column(kCutZSliderId, kCutZEditId, kCmdCutMidZ, "Z", "Mid"),
                Column(kCutPitchSliderId, kCutPitchEditId, kCmdCutPitchZero, "Pitch", "0"),
                Column(kCutYawSliderId, kCutYawEditId, kCmdCutYawZero, "Yaw", "0")} {
  m_helper.SetValueConversion(this);
}

// The helper lets go of this object first, so it cannot ask for a conversion while the controls
// are being destroyed. The child windows then go before the members that wrap them.
CCutDialogBar::~CCutDialogBar() {
  m_helper.SetValueConversion(nullptr);
  for (Column& c : m_columns) {
    c.slider.DestroyWindow();
    c.edit.DestroyWindow();
    c.button.DestroyWindow();
  }
  m_resetAll.DestroyWindow();
  m_trilinear.DestroyWindow();
  m_display.DestroyWindow();
}

// Position sliders stand at the 0-based index, angle sliders at the angle.
double CCutDialogBar::ControlToValue(int controlId, double position) {
  if (IsPositionSlider(controlId)) return position + 1;
  if (IsAngleSlider(controlId)) return -position;
  return position;
}

// Exact inverse of ControlToValue. Change both together, or slider and edit drift apart with each
// transfer.
double CCutDialogBar::ValueToControl(int controlId, double value) {
  if (IsPositionSlider(controlId)) return value - 1;
  if (IsAngleSlider(controlId)) return -value;
  return value;
}

BOOL CCutDialogBar::CreateToolButtons() {
  // The buttons' bitmap resources; a picture the module lacks leaves the
  // button its caption alone.
  const int pictures[][2] = {{kCmdCutMidX, 5166},      {kCmdCutMidY, 5167},    {kCmdCutMidZ, 5168},
                             {kCmdCutPitchZero, 5169}, {kCmdCutYawZero, 5170}};
  for (Column& c : m_columns) {
    // Empties the toolbar first, so that a second call replaces the button instead of adding
    // another one.
    c.button.RemoveAllButtons();
    if (!c.button.AddButtonFromHandle(c.buttonId, nullptr, c.caption, 0, kButtonEnabled)) return FALSE;
    for (const auto& p : pictures)
      if (p[0] == c.buttonId) c.button.SetButtonBitmapFromResource(c.buttonId, p[1]);
  }
  m_resetAll.RemoveAllButtons();
  m_trilinear.RemoveAllButtons();
  if (!m_resetAll.AddButtonFromHandle(kCmdCutResetAll, nullptr, "Reset All", 0, kButtonEnabled) ||
      !m_trilinear.AddButtonFromHandle(kCmdCutTrilinear, nullptr, "Trilinear Interpolation", kButtonToggle,
                                       kButtonEnabled))
    return FALSE;
  m_resetAll.SetButtonBitmapFromResource(kCmdCutResetAll, 5171);
  m_trilinear.SetButtonBitmapFromResource(kCmdCutTrilinear, 5172);
  return TRUE;
}

// Builds the children first and binds them afterwards, since a binding names its edit and slider
// by id. Any failure ends creation with FALSE, and the destructor removes the controls already
// made.
BOOL CCutDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  for (int i = 0; i < kValueCount; ++i) {
    Column& c = m_columns[i];
    if (!m_helper.CreateSlider(&c.slider, c.sliderId, TBS_VERT | TBS_NOTICKS, 0, 0, 0) ||
        !c.button.CreateInWindow(this, nullptr, 0, nullptr))
      return FALSE;
  }
  if (!m_resetAll.CreateInWindow(this, nullptr, 0, nullptr) || !m_trilinear.CreateInWindow(this, nullptr, 0, nullptr))
    return FALSE;
  for (int i = 0; i < kValueCount; ++i) {
    Column& c = m_columns[i];
    if (!m_helper.CreateNumericEdit(&c.edit, c.editId, ES_CENTER, WS_EX_CLIENTEDGE)) return FALSE;
  }
  if (!m_display.CreateIn(this, kCutDisplayId)) return FALSE;
  for (int i = kX; i <= kZ; ++i) {
    const Column& c = m_columns[i];
    // The binding gets the address of m_position[i], so what the user enters lands in the member
    // that UpdateDisplay reads.
    if (!m_helper.AddIntControl(&m_position[i], c.editId, c.sliderId, 0, 1, 1, m_minimum[i], m_maximum[i], 1, 10))
      return FALSE;
  }
  if (!m_helper.AddDoubleControl(&m_pitchValue, kCutPitchEditId, kCutPitchSliderId, 0, 1, 1, -90, 90, 1, 10) ||
      !m_helper.AddDoubleControl(&m_yawValue, kCutYawEditId, kCutYawSliderId, 0, 1, 1, -180, 180, 1, 10))
    return FALSE;
  if (!m_title.Measure(this)) return FALSE;
  // Five digits set the width of every edit, the angles' included, and 4 pixels are added for the
  // border.
  const SIZE edit = Measure(this, "10000");
  m_editSize = SIZE{edit.cx + 4, edit.cy + 4};
  // Ranges, positions and angles may have been set before the window existed, when the setters
  // leave the controls alone. This brings them onto the screen.
  for (const Column& c : m_columns) m_helper.RefreshBinding(this, c.editId);
  UpdateExtents();
  UpdateDisplay();
  return TRUE;
}

// The picture works in scaled units, so both limits are multiplied by the axis scale, just as
// UpdateDisplay does with the positions.
void CCutDialogBar::UpdateExtents() {
  m_display.m_xMin = static_cast<float>(m_minimum[kX] * m_scale[kX]);
  m_display.m_xMax = static_cast<float>(m_maximum[kX] * m_scale[kX]);
  m_display.m_yMin = static_cast<float>(m_minimum[kY] * m_scale[kY]);
  m_display.m_yMax = static_cast<float>(m_maximum[kY] * m_scale[kY]);
  m_display.m_zMin = static_cast<float>(m_minimum[kZ] * m_scale[kZ]);
  m_display.m_zMax = static_cast<float>(m_maximum[kZ] * m_scale[kZ]);
}

void CCutDialogBar::UpdateDisplay() {
  m_display.SetXPos(m_position[kX] * m_scale[kX]);
  m_display.SetYPos(m_position[kY] * m_scale[kY]);
  // z is drawn from the top: the first plane where the last one lies.
  m_display.SetZPos((m_maximum[kZ] + m_minimum[kZ] - m_position[kZ]) * m_scale[kZ]);
  m_display.SetPitch(GetPitch());
  m_display.SetYaw(GetYaw());
}

// Takes 0-based limits, so 0 to 19 is kept as 1 to 20, and pulls the position into the new range.
// Without a window just the members change, and Create shows them later.
void CCutDialogBar::SetRange(int axis, int minimum, int maximum) {
  m_minimum[axis] = minimum + 1, m_maximum[axis] = maximum + 1;
  // std::clamp requires its lower limit not to exceed the upper one. An empty axis given as 0 to
  // -1 is kept as 1 to 0, so the limits are put in order first.
  m_position[axis] = std::clamp(m_position[axis], std::min(m_minimum[axis], m_maximum[axis]),
                                std::max(m_minimum[axis], m_maximum[axis]));
  if (m_hWnd) {
    // The binding needs the new range before the refresh, which puts the position into edit and
    // slider.
    m_helper.SetBindingRange(this, m_columns[axis].editId, m_minimum[axis], m_maximum[axis]);
    m_helper.RefreshBinding(this, m_columns[axis].editId);
  }
  UpdateExtents();
  UpdateDisplay();
}

// Expects an index within the range given to SetRange, since the value is stored as it comes.
void CCutDialogBar::SetPos(int axis, int index) {
  m_position[axis] = index + 1;
  if (m_hWnd) m_helper.RefreshBinding(this, m_columns[axis].editId);
  UpdateDisplay();
}

// Keeps the angle with its sign turned, so 30 degrees is stored as -30 and the slider stands at
// 30. Subtracting from 0.0 gives a plain 0 for 0 degrees, where a minus sign would give -0.0.
void CCutDialogBar::SetAngle(int which, double degrees) {
  (which == kPitch ? m_pitchValue : m_yawValue) = 0.0 - degrees;
  if (m_hWnd) m_helper.RefreshBinding(this, m_columns[which].editId);
  UpdateDisplay();
}

void CCutDialogBar::OnMid(UINT id) {
  const int axis = static_cast<int>(id) - kCmdCutMidX;
  // Goes back to 0-based limits for SetPos. A range kept as 1 to 20 gives (0 + 19) / 2 = 9, which
  // is stored as 10.
  SetPos(axis, ((m_minimum[axis] - 1) + (m_maximum[axis] - 1)) / 2);
  // SetPos changes the bar alone. Forwarding the edit's command passes the new value on as if it
  // had been entered there.
  m_helper.ForwardCommand(this, m_columns[axis].editId, 0, FALSE);
}

void CCutDialogBar::OnZero(UINT id) {
  const int which = id == kCmdCutPitchZero ? kPitch : kYaw;
  SetAngle(which, 0);
  m_helper.ForwardCommand(this, m_columns[which].editId, 0, FALSE);
}

void CCutDialogBar::OnResetAll() {
  // Goes through the button handlers so that each of the five values is also forwarded, not just
  // reset.
  for (UINT id : {kCmdCutMidX, kCmdCutMidY, kCmdCutMidZ}) OnMid(id);
  OnZero(kCmdCutPitchZero);
  OnZero(kCmdCutYawZero);
}

BOOL CCutDialogBar::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // The base class goes first, because its handling brings the edit's text into the bound member.
  // Updating the picture before that would draw the old value.
  const BOOL handled = CDialogBarWithPipes::OnCmdMsg(id, code, extra, handlerInfo);
  for (const Column& c : m_columns)
    if (static_cast<int>(id) == c.editId) UpdateDisplay();
  return handled;
}

void CCutDialogBar::OnVScroll(UINT code, UINT position, CWnd* control) {
  // The same order for the sliders, which report their movement as vertical scrolling.
  CDialogBarWithPipes::OnVScroll(code, position, control);
  UpdateDisplay();
}

// Computes and stores all rectangles for a window of at least the given size and returns the size
// needed. The caller in WindowProc ignores the result and relies on the stored rectangles.
CSize CCutDialogBar::CalcLayout(int minWidth, int minHeight) {
  SIZE cell = m_editSize, label{};
  for (Column& c : m_columns) {
    const SIZE b = ToolbarSize(c.button), l = Measure(this, c.label);
    cell = SIZE{std::max(cell.cx, b.cx), std::max(cell.cy, b.cy)};
    label = SIZE{std::max(label.cx, l.cx), std::max(label.cy, l.cy)};
  }
  RECT displaySize{};
  m_display.CalcSize(&displaySize);
  const SIZE title = m_title.GetSize();
  // The width suits the widest of picture, title and five equal columns with 16 pixels to spare.
  const int w = std::max<int>({static_cast<int>(displaySize.right), static_cast<int>(title.cx),
                               static_cast<int>(5 * m_sliderSize.cx + 16), static_cast<int>(5 * m_editSize.cx + 16),
                               static_cast<int>(5 * std::max(label.cx, cell.cx) + 16)});
  const int width = std::max(minWidth, w + 8);
  const int left = (width - w) / 2;
  m_title.m_rect = RECT{left, 4, left + w, 4 + title.cy};
  // Middle of each fifth of the width: with w = 200 the columns are centred 20, 60, 100, 140 and
  // 180 pixels from the left edge.
  const double centres[kValueCount] = {0.1, 0.3, 0.5, 0.7, 0.9};
  const int labelTop = m_title.m_rect.bottom + 12;
  const int sliderTop = labelTop + label.cy + 4, editTop = sliderTop + m_sliderSize.cy + 4;
  const int buttonTop = editTop + m_editSize.cy + 4;
  for (int i = 0; i < kValueCount; ++i) {
    Column& c = m_columns[i];
    const int centre = left + static_cast<int>(w * centres[i]);
    const SIZE l = Measure(this, c.label);
    c.labelRect = RECT{centre - l.cx / 2, labelTop, centre - l.cx / 2 + l.cx, labelTop + l.cy};
    c.sliderRect = RECT{centre - m_sliderSize.cx / 2, sliderTop, centre - m_sliderSize.cx / 2 + m_sliderSize.cx,
                        sliderTop + m_sliderSize.cy};
    c.editRect = RECT{centre - m_editSize.cx / 2, editTop, centre - m_editSize.cx / 2 + m_editSize.cx,
                      editTop + m_editSize.cy};
    c.buttonRect = RECT{centre - cell.cx / 2 + 1, buttonTop, centre - cell.cx / 2 + 1 + cell.cx, buttonTop + cell.cy};
  }
  const SIZE reset = ToolbarSize(m_resetAll);
  m_resetAllRect = RECT{m_columns[0].buttonRect.left, m_columns[0].buttonRect.bottom + 4,
                        m_columns[kValueCount - 1].buttonRect.right, m_columns[0].buttonRect.bottom + 4 + reset.cy};
  m_trilinearRect = m_resetAllRect;
  OffsetRect(&m_trilinearRect, 0, (m_resetAllRect.bottom - m_resetAllRect.top) + 4);
  m_displayRect = RECT{(width - w) / 2, m_trilinearRect.bottom + 4, (width - w) / 2 + w,
                       m_trilinearRect.bottom + 4 + displaySize.bottom};
  const int natural = m_displayRect.bottom + 4;
  // Extra height goes to the sliders. With 50 pixels to spare, everything from the edits down
  // moves by 50 and the sliders' lower ends follow, while title and labels stay. With too little
  // height nothing shrinks, and the natural height is returned.
  if (minHeight > natural) {
    const int down = minHeight - natural;
    for (Column& c : m_columns) {
      OffsetRect(&c.editRect, 0, down);
      OffsetRect(&c.buttonRect, 0, down);
      c.sliderRect.bottom = c.editRect.top - 4;
    }
    for (RECT* r : {&m_resetAllRect, &m_trilinearRect, &m_displayRect}) OffsetRect(r, 0, down);
  }
  return CSize(width, std::max(minHeight, natural));
}

LRESULT CCutDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    for (Column& c : m_columns) {
      PlaceBarControl(c.slider, c.sliderRect);
      PlaceBarControl(c.edit, c.editRect);
      c.button.MoveTo(c.buttonRect, TRUE);
    }
    m_resetAll.MoveTo(m_resetAllRect, TRUE);
    m_trilinear.MoveTo(m_trilinearRect, TRUE);
    PlaceBarControl(m_display, m_displayRect);
    // Title and labels are no child windows but painted by the bar, so moving the controls does
    // not redraw them.
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    // The base class paints first, so that title and labels end up on top of its background.
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    m_title.Paint(this, nullptr);
    for (Column& c : m_columns) {
      // A copy, so the stored layout stays as it is whatever the drawing call does with the
      // rectangle.
      RECT r = c.labelRect;
      DrawTextPlain(m_hWnd, nullptr, c.label, &r, DT_CENTER | DT_SINGLELINE, RGB(0, 0, 0), GetSysColor(COLOR_BTNFACE),
                    0);
    }
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
