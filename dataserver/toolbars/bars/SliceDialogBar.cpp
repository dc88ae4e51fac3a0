/*
 * Keeps three columns of range, position and flags, and mirrors them in sliders, edit fields and
 * painted texts. A position changes through the setters, a slider scroll or a typed number; these
 * paths clamp it to the column's range and refresh the field. Scrolling and typing also forward a
 * command under the slider's id, while the setters stay silent. CalcLayout works out the
 * rectangles of the visible columns, WM_SIZE applies them to the controls, and WM_PAINT fetches
 * the values from the image store afresh.
 */
#include "dataserver/toolbars/bars/SliceDialogBar.h"

#include <algorithm>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/bars/TitledBarLayout.h"

IMPLEMENT_DYNCREATE(CSliceDialogBar, CDialogBarWithPipes)

namespace {

// Gives a zero size while there is no window or when measuring fails, so the layout can still be
// computed.
SIZE Measure(CWnd* bar, const char* text) {
  RECT r{};
  if (!bar || !bar->m_hWnd || !MeasureTextInWindow(text, bar, &r, nullptr, 0)) return SIZE{0, 0};
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// Takes the maximum of width and height separately: 30 x 12 and 20 x 15 give 30 x 15.
SIZE Wider(SIZE a, SIZE b) { return SIZE{std::max(a.cx, b.cx), std::max(a.cy, b.cy)}; }

}  // namespace

// The arguments are slider id, edit id and label. The order of the columns matters, because
// GetValueText chooses the kind of value by index.
CSliceDialogBar::CSliceDialogBar()
    : m_columns{Column(2731, 2728, "z"), Column(2730, 2727, "Time"), Column(2729, 2726, "Chan")} {}

CSliceDialogBar::~CSliceDialogBar() {
  for (Column& c : m_columns) {
    c.slider.DestroyWindow();
    c.edit.DestroyWindow();
  }
}

BOOL CSliceDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  for (Column& c : m_columns) {
    // Sliders run 1-based while the columns count from 0, hence the + 1 here and the - 1 in
    // OnVScroll.
    if (!m_helper.CreateSlider(&c.slider, c.sliderId, TBS_VERT | TBS_AUTOTICKS, 0, c.minimum + 1, c.maximum + 1))
      return FALSE;
    // The field takes a typed position: Enter or leaving it moves there.
    if (!m_helper.CreateEdit(&c.edit, c.editId, ES_CENTER | ES_MULTILINE | ES_WANTRETURN, WS_EX_CLIENTEDGE))
      return FALSE;
  }
  if (!m_title.Measure(this)) return FALSE;
  m_valueSize = Measure(this, "100000");
  // One size for the unit line of all columns, wide enough for the widest of the sample strings,
  // so the layout does not shift when a unit changes.
  m_unitSize = Wider(Wider(Measure(this, "mmmm"), Measure(this, "msms")), Measure(this, "nmnm"));
  for (int i = 0; i < 3; ++i) {
    Column& c = m_columns[i];
    // Ranges and positions may have been set before the window existed; they are carried over
    // here. A column with an empty range keeps its slider as created, as it is not visible anyway.
    if (c.minimum < c.maximum) {
      c.slider.SetRange(c.minimum + 1, c.maximum + 1, TRUE);
      c.slider.SetPos(c.position + 1);
    }
    UpdateEditText(i);
  }
  return TRUE;
}

void CSliceDialogBar::SetRange(int column, int minimum, int maximum) {
  Column& c = m_columns[column];
  const bool changed = c.minimum != minimum || c.maximum != maximum;
  c.minimum = minimum, c.maximum = maximum;
  // std::clamp needs its lower bound not above its upper one, so the bounds are ordered first.
  // Position 7 in 0..9 becomes 4 when the range shrinks to 0..4.
  const int kept = std::clamp(c.position, std::min(minimum, maximum), std::max(minimum, maximum));
  const bool inside = kept == c.position;
  c.position = kept;
  if (!c.slider.m_hWnd) return;
  // The same range set again costs no repaint and no new layout.
  if (!changed && inside) return;
  if (minimum < maximum) {
    c.slider.SetRange(minimum + 1, maximum + 1, TRUE);
    c.slider.SetPos(c.position + 1);
  }
  UpdateEditText(column);
  // The range decides whether the column is visible, and the maximum decides the size of its
  // field, so both may alter the layout.
  RepeatLayout();
}

// Clamps instead of refusing: index 50 in a range of 0..39 becomes 39. No command is forwarded, so
// a caller that sets the position does not get it reported back.
void CSliceDialogBar::SetPos(int column, int index) {
  Column& c = m_columns[column];
  c.position = std::clamp(index, std::min(c.minimum, c.maximum), std::max(c.minimum, c.maximum));
  if (c.slider.m_hWnd && c.minimum < c.maximum) c.slider.SetPos(c.position + 1);
  UpdateEditText(column);
}

int CSliceDialogBar::GetPos(int column) const {
  const Column& c = m_columns[column];
  return std::clamp(c.position, std::min(c.minimum, c.maximum), std::max(c.minimum, c.maximum));
}

void CSliceDialogBar::SetFlag(int column, BOOL Column::*flag, BOOL value) {
  Column& c = m_columns[column];
  // Compared as truth values, so that 1 and 2 count as the same setting.
  const bool changed = (c.*flag != FALSE) != (value != FALSE);
  c.*flag = value;
  // Showing or hiding changes the columns' rectangles, and the enabled flag reaches the controls
  // in the WM_SIZE branch of WindowProc, so both need the layout run again.
  if (changed) RepeatLayout();
}

// Before the field exists this returns the text it would show.
std::string CSliceDialogBar::GetEditText(int column) const {
  const Column& c = m_columns[column];
  if (!c.edit.m_hWnd) return FormatSlicePosition(c.position, c.maximum);
  CString text;
  c.edit.GetWindowText(text);
  return std::string(static_cast<const char*>(text));
}

void CSliceDialogBar::UpdateEditText(int column) {
  Column& c = m_columns[column];
  // While the flag is set, WindowProc does not take a change notice from the field as typing.
  m_settingText = true;
  if (c.edit.m_hWnd) c.edit.SetWindowText(FormatSlicePosition(c.position, c.maximum).c_str());
  m_settingText = false;
  // The value painted under the label depends on the position too, so the bar is redrawn along
  // with the field.
  if (m_hWnd) Invalidate(TRUE);
}

CImageDataStore* CSliceDialogBar::Store() {
  CImageDataStore* store = nullptr;
  // The pipe writes the store's address into the local variable, which is passed as a LinkWord; a
  // failed call yields null, and GetValueText then returns empty texts.
  if (!ImageDataPipe().GetMainImageStore(reinterpret_cast<LinkWord>(&store))) return nullptr;
  return store;
}

SliceValueText CSliceDialogBar::GetValueText(int column) {
  CImageDataStore* store = Store();
  if (!store) return {};
  const int position = GetPos(column);
  switch (column) {
    case 0:
      return FormatPlaneDistance(store->GetVoxelSizeZ(), position);
    case 1:
      if (!store->HasValidTimeStamps()) return {};
      // The time of the last point is passed as the span, so the unit stays the same while the
      // slider moves through the series.
      return FormatTimeStamp(store->GetTimeOfPoint(position), store->GetTimeOfPoint(m_columns[column].maximum));
    default: {
      double start = 0, end = 0;
      store->GetDetectionRange(position, start, end);
      return FormatWavelength(start, end);
    }
  }
}

void CSliceDialogBar::OnVScroll(UINT code, UINT position, CWnd* control) {
  int scrolled = -1;
  for (int i = 0; i < 3; ++i) {
    Column& c = m_columns[i];
    if (!c.slider.m_hWnd) continue;
    if (control && control->m_hWnd == c.slider.m_hWnd) scrolled = i;
    // The sliders are read directly instead of using the message's position. A slider at 5 means
    // index 4.
    const int now = std::clamp(c.slider.GetPos() - 1, std::min(c.minimum, c.maximum), std::max(c.minimum, c.maximum));
    if (now != c.position) {
      c.position = now;
      UpdateEditText(i);
    }
  }
  // Not one of the three sliders: the base class gets the message.
  if (scrolled < 0) {
    CDialogBarWithPipes::OnVScroll(code, position, control);
    return;
  }
  // SB_ENDSCROLL lies above SB_BOTTOM, so letting go of the slider does not send a further
  // command.
  if (code <= SB_BOTTOM) m_helper.ForwardCommand(this, m_columns[scrolled].sliderId, 0, FALSE);
}

CSize CSliceDialogBar::CalcLayout(int minWidth, int minHeight) {
  int visible = 0, width = 0;
  for (Column& c : m_columns) {
    // Cleared for hidden columns as well, because PlaceBarControl hides a control whose rectangle
    // is empty.
    c.labelRect = c.valueRect = c.unitRect = c.sliderRect = c.editRect = RECT{};
    if (!c.Visible()) continue;
    ++visible;
    // Below 1000 a fixed sample keeps the field's width independent of the range; from 1000 on the
    // real two-line text is measured.
    const SIZE edit = Measure(this, c.maximum + 1 >= 1000 ? FormatSlicePosition(c.maximum, c.maximum).c_str()
                                                          : "999/999");
    width = std::max<int>({width, m_valueSize.cx, m_unitSize.cx, Measure(this, c.label).cx, edit.cx + 8,
                           static_cast<int>(m_sliderSize.cx)});
  }
  m_title.m_rect = RECT{};
  if (visible == 0) return CSize(0, minHeight);
  const SIZE title = m_title.GetSize();
  if (visible * width < title.cx) width = (title.cx - 3 * visible + 3) / visible;
  int barWidth = visible * (width + 4) + 4;
  if (minWidth > barWidth) {
    // Spare width is shared among the visible columns. Two columns in 120 pixels get (120 - 8 - 4)
    // / 2 = 54 each, at 4..58 and 62..116.
    width = (minWidth - 4 * visible - 4) / visible;
    barWidth = minWidth;
  }
  m_title.m_rect = RECT{4, 4, barWidth - 4, 4 + title.cy};
  int bottom = 0, index = 0;
  for (Column& c : m_columns) {
    if (!c.Visible()) continue;
    // The index counts visible columns only, so a hidden one leaves no hole. With a width of 40
    // the second visible column starts at 48.
    const int left = 4 + index++ * (width + 4), right = left + width;
    const SIZE label = Measure(this, c.label);
    const SIZE edit = Measure(this, c.maximum + 1 >= 1000 ? FormatSlicePosition(c.maximum, c.maximum).c_str()
                                                          : "999/999");
    c.labelRect = RECT{left, m_title.m_rect.bottom + 4, right, m_title.m_rect.bottom + 4 + label.cy};
    c.valueRect = RECT{left, c.labelRect.bottom + 4, right, c.labelRect.bottom + 4 + m_valueSize.cy};
    c.unitRect = RECT{left, c.valueRect.bottom, right, c.valueRect.bottom + m_unitSize.cy};
    const int sliderLeft = left + (width - m_sliderSize.cx) / 2;
    c.sliderRect = RECT{sliderLeft, c.unitRect.bottom + 4, sliderLeft + m_sliderSize.cx,
                        c.unitRect.bottom + 4 + m_sliderSize.cy};
    c.editRect = RECT{left, c.sliderRect.bottom + 4, right, c.sliderRect.bottom + 4 + edit.cy + 6};
    bottom = std::max<int>(bottom, c.editRect.bottom);
  }
  const int height = std::max(minHeight, bottom + 4);
  // In a bar taller than needed the fields line up 4 pixels above the bottom edge and the sliders
  // stretch down to them.
  if (height > bottom + 4)
    for (Column& c : m_columns) {
      if (!c.Visible()) continue;
      const int tall = c.editRect.bottom - c.editRect.top;
      c.editRect.bottom = height - 4;
      c.editRect.top = c.editRect.bottom - tall;
      c.sliderRect.bottom = c.editRect.top - 4;
    }
  return CSize(barWidth, height);
}

void CSliceDialogBar::PaintValues(HDC dc) {
  m_title.Paint(this, dc);
  for (int i = 0; i < 3; ++i) {
    Column& c = m_columns[i];
    if (!c.Visible()) continue;
    const SliceValueText value = GetValueText(i);
    // Drawing gets a copy, since it takes a pointer to a rectangle it could alter; the stored
    // layout stays as computed.
    RECT r = c.labelRect;
    DrawTextPlain(m_hWnd, dc, c.label, &r, DT_CENTER | DT_SINGLELINE, RGB(0, 0, 0), GetSysColor(COLOR_BTNFACE), 0);
    r = c.valueRect;
    DrawTextPlain(m_hWnd, dc, value.value.c_str(), &r, DT_CENTER | DT_SINGLELINE, RGB(0, 0, 0),
                  GetSysColor(COLOR_BTNFACE), 0);
    r = c.unitRect;
    DrawTextPlain(m_hWnd, dc, value.unit.c_str(), &r, DT_CENTER | DT_SINGLELINE, RGB(0, 0, 0),
                  GetSysColor(COLOR_BTNFACE), 0);
  }
}

BOOL CSliceDialogBar::TakeTypedPosition(int column, bool ended) {
  Column& c = m_columns[column];
  const std::string text = GetEditText(column);
  // The field still shows the current position, as when it loses the focus without an edit.
  if (text == FormatSlicePosition(c.position, c.maximum)) return FALSE;
  // Typing goes on until Enter (a line end after the number) or the field is left.
  if (!ended && text.find('\n') == std::string::npos) return FALSE;
  size_t at = text.find_first_not_of(" \t\r\n");
  int typed = 0;
  bool digits = false;
  // Reading stops at the first character that is no digit, so "12/40" gives 12. The bound ends the
  // loop before the int can overflow.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && typed < 1000000; ++at, digits = true)
    typed = typed * 10 + (text[at] - '0');
  const int before = c.position;
  // Typed numbers are 1-based and SetPos clamps them: 12 becomes index 11, and 0 ends at the
  // minimum.
  if (digits && c.enabled && c.minimum < c.maximum) SetPos(column, typed - 1);
  // A field that held no number shows the position again.
  UpdateEditText(column);
  // No command goes out when clamping or unusable text left the position where it was.
  if (c.position == before) return FALSE;
  Invalidate(TRUE);
  m_helper.ForwardCommand(this, c.sliderId, 0, FALSE);
  return TRUE;
}

LRESULT CSliceDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && !m_settingText && (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == EN_KILLFOCUS))
    for (int i = 0; i < 3; ++i)
      if (m_columns[i].edit.m_hWnd && reinterpret_cast<HWND>(lParam) == m_columns[i].edit.m_hWnd) {
        TakeTypedPosition(i, HIWORD(wParam) == EN_KILLFOCUS);
        // The notice is consumed here and does not reach the base class.
        return 0;
      }
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    for (Column& c : m_columns) {
      if (c.slider.m_hWnd) c.slider.EnableWindow(c.enabled);
      if (c.edit.m_hWnd) c.edit.EnableWindow(c.enabled);
      PlaceBarControl(c.slider, c.sliderRect);
      PlaceBarControl(c.edit, c.editRect);
    }
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    PaintValues(nullptr);
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
