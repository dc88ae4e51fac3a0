/*
 * Implements the members, painting and input of the outside controls: label, frame, buttons,
 * slider, table and camera view. A container's call reaches Member through
 * COutsideControl::Invoke, which handles Enabled and Caption itself and supplies an empty argument
 * list when none is given. Window messages come to OnMessage first; what it doesn't mark as
 * handled goes on to the shared handling, which also calls Paint. A change of visible state
 * invalidates the window and Paint draws it later from the fields. Arguments are read by call
 * position through the helpers at the top, since DISPPARAMS stores them in reverse.
 */
#include "platform/controls/OutsideControlKinds.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/com/ErrorInfo.h"
#include "platform/com/SafeArray.h"
#include "platform/instrument/camera/SensorModel.h"
#include "platform/win/VirtualKeys.h"

namespace outside {
namespace {
// Counts live controls: the constructor of COutsideControl adds one and its destructor takes one
// away. Atomic, so that the count holds if controls are created or released on different threads.
std::atomic<long> g_objects{0};

// Short and Long make event arguments. Neither type owns memory, so they need no VariantClear
// after Fire.
VARIANT Short(int value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I2;
  v.iVal = static_cast<SHORT>(value);
  return v;
}
VARIANT Long(long value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = static_cast<LONG>(value);
  return v;
}
// Finds an argument by its place in the call, 0 being the first. Returns null when there are too
// few; the VARIANT still belongs to the caller.
const VARIANT* Argument(DISPPARAMS* params, UINT index) {
  if (!params || index >= params->cArgs) return nullptr;
  // Arguments are stored last first: of three, index 0 is rgvarg[2] and index 2 is rgvarg[0].
  const VARIANT* v = &params->rgvarg[params->cArgs - 1 - index];
  // By reference: the value it points at.
  while (v && v->vt == (VT_BYREF | VT_VARIANT)) v = v->pvarVal;
  return v;
}
// Reads a number and drops its fraction, so 2.9 gives 2 and -2.9 gives -2. On failure *value is
// left as it was.
bool ArgumentLong(DISPPARAMS* params, UINT index, long* value) {
  double number = 0;
  // NaN, infinities and numbers beyond 2147483647 either way are refused first, because casting a
  // double that doesn't fit the integer is undefined.
  if (!ArgumentNumber(params, index, &number) || !std::isfinite(number) || std::fabs(number) > 2147483647.0) return false;
  *value = static_cast<long>(number);
  return true;
}
// Buttons and shift keys of a mouse message as the events give them.
int ButtonsOf(WPARAM keys) {
  // The bits add up: left and right held together give 3.
  return ((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) | ((keys & MK_MBUTTON) ? 4 : 0);
}
int ShiftOf(WPARAM keys) { return ((keys & MK_SHIFT) ? 1 : 0) | ((keys & MK_CONTROL) ? 2 : 0); }
}  // namespace

long ObjectCount() { return g_objects.load(); }
void LockModule() { ++g_objects; }
void UnlockModule() { --g_objects; }

bool ArgumentNumber(DISPPARAMS* params, UINT index, double* value) {
  const VARIANT* given = Argument(params, index);
  if (!given) return false;
  VARIANT converted;
  VariantInit(&converted);
  // The conversion works on a copy, so the caller's argument keeps its type. Text such as "12" is
  // accepted too, as is a reference to a number. An R8 owns nothing, so converted needs no
  // clearing.
  if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(given), 0, VT_R8))) return false;
  *value = converted.dblVal;
  return true;
}

bool ArgumentText(DISPPARAMS* params, UINT index, std::string* text) {
  const VARIANT* given = Argument(params, index);
  if (!given) return false;
  VARIANT converted;
  VariantInit(&converted);
  // Numbers are accepted as well and arrive as their text.
  if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(given), 0, VT_BSTR))) return false;
  *text = yrel::com::BstrToUtf8(converted.bstrVal);
  // The converted string was allocated for this call and is freed once its UTF-8 copy is made.
  VariantClear(&converted);
  return true;
}

void DrawCaption(HWND window, HDC dc, RECT box, const std::string& text, UINT format) {
  // Asks the parent for its font, so captions match the dialog around them. The answer is 0 when
  // the parent uses the system font; the DC then keeps the font it has.
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(GetParent(window), WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  DrawTextA(dc, text.c_str(), -1, &box, format | DT_SINGLELINE | DT_VCENTER);
  // The font belongs to the parent, so it is taken out of the DC again before the painting ends.
  if (old) SelectObject(dc, old);
}

}  // namespace outside

// ---- label ----
void COutsideLabel::Paint(HWND hwnd, HDC dc, RECT client) {
  outside::DrawCaption(hwnd, dc, client, Caption(), DT_LEFT);
}

// ---- frame ----
void COutsideFrame::Paint(HWND hwnd, HDC dc, RECT client) {
  DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT);
  const std::string caption = Caption();
  if (!caption.empty()) {
    // The caption gets a strip 14 pixels high at the top, set in by 6 pixels on both sides to
    // clear the etched edge.
    RECT top{client.left + 6, client.top, client.right - 6, client.top + 14};
    outside::DrawCaption(hwnd, dc, top, caption, DT_LEFT);
  }
}

// Turns mouse messages into events with button, shift state and position. WM_CREATE is left
// unhandled, so the shared code still sets caption and enabled state.
LRESULT COutsideFrame::OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  // A frame shows what lies inside it: only its caption and edges are drawn on top.
  if (message == WM_CREATE) SetWindowLongPtrA(hwnd, GWL_EXSTYLE, GetWindowLongPtrA(hwnd, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
  // 0 stands for a message that fires no event.
  DISPID event = 0;
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) event = outside::kMouseDown;
  else if (message == WM_MOUSEMOVE) event = outside::kMouseMove;
  else if (message == WM_LBUTTONUP || message == WM_RBUTTONUP) event = outside::kMouseUp;
  if (!event) return 0;
  *handled = true;
  // The message is already marked as handled, so a disabled frame swallows mouse input without an
  // event.
  if (!Enabled()) return 0;
  // With the mouse captured, the release reaches this window even when it happens outside.
  if (event == outside::kMouseDown) SetCapture(hwnd);
  // The released button is the one the event names.
  int button = outside::ButtonsOf(wParam);
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) button = 1;
  if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) button = 2;
  // The capture is given back before the event, so a handler doesn't run with the mouse still tied
  // to this window.
  if (event == outside::kMouseUp && GetCapture() == hwnd) ReleaseCapture();
  // The casts to short keep the sign: while captured, a point left of or above the window is
  // negative, and 0xFFFB must read as -5, not 65531.
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  Fire(event, {outside::Short(button), outside::Short(outside::ShiftOf(wParam)), outside::Long(x), outside::Long(y)});
  return 0;
}

// ---- buttons ----
template <const CLSID* Id, bool Toggles>
HRESULT COutsideButton<Id, Toggles>::Member(DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result) {
  // A button that doesn't toggle has no members of its own; Enabled and Caption never get this
  // far.
  if (!Toggles || dispid != outside::kButtonValue) return DISP_E_MEMBERNOTFOUND;
  if (flags & DISPATCH_PROPERTYPUT) {
    double on = 0;
    if (!outside::ArgumentNumber(params, 0, &on)) return DISP_E_TYPEMISMATCH;
    // Any number but 0 means pressed, so both 1 and the -1 of VARIANT_TRUE work.
    m_pressed = on != 0;
    if (HWND w = this->ControlWindow()) InvalidateRect(w, nullptr, TRUE);
    return S_OK;
  }
  if (result) result->vt = VT_BOOL, result->boolVal = m_pressed ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

template <const CLSID* Id, bool Toggles>
void COutsideButton<Id, Toggles>::Paint(HWND hwnd, HDC dc, RECT client) {
  // Sunken while the mouse button is held, or as long as a toggling button is set.
  const bool down = m_tracking || (Toggles && m_pressed);
  DrawEdge(dc, &client, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  RECT text = client;
  InflateRect(&text, -3, -2);
  // The caption moves one pixel with the face, which gives the look of being pushed in.
  if (down) OffsetRect(&text, 1, 1);
  outside::DrawCaption(hwnd, dc, text, this->Caption(), DT_CENTER);
}

// Tracks a press from button down to button up and fires kClick at the end. Messages not marked as
// handled go on to the shared handling.
template <const CLSID* Id, bool Toggles>
LRESULT COutsideButton<Id, Toggles>::OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                               bool* handled) {
  switch (message) {
    case WM_LBUTTONDOWN:
      *handled = true;
      if (!this->Enabled()) return 0;
      m_tracking = true;
      SetCapture(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONUP: {
      *handled = true;
      // A release without a press that began here is no click.
      if (!m_tracking) return 0;
      m_tracking = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      InvalidateRect(hwnd, nullptr, TRUE);
      RECT client;
      GetClientRect(hwnd, &client);
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      // Letting go outside the button cancels the click. The click itself doesn't change
      // m_pressed; a put of kButtonValue does.
      if (PtInRect(&client, at)) this->Fire(outside::kClick);
      return 0;
    }
    case WM_KEYUP:
      // The space bar clicks on release, so holding it down with key repeat still gives one click.
      if (wParam == VK_SPACE && this->Enabled()) {
        *handled = true;
        this->Fire(outside::kClick);
      }
      return 0;
    case WM_GETDLGCODE:
      *handled = true;
      // Tells the dialog manager to treat this window as a button.
      return DLGC_BUTTON;
  }
  return 0;
}

// The template's members are defined in this source file, so each kind of button has to be
// instantiated here, or its users won't link.
template class COutsideButton<&CLSID_OutsidePushButton, false>;
template class COutsideButton<&CLSID_OutsideOptionButton, true>;
template class COutsideButton<&CLSID_OutsideRadioButton, true>;

// ---- slider ----
RECT COutsideSlider::Track(RECT client) {
  RECT track = client;
  InflateRect(&track, -6, 0);
  return track;
}

void COutsideSlider::SetValue(double value) {
  // NaN and infinities are ignored and the old value stays; NaN would otherwise pass through
  // clamp.
  if (!std::isfinite(value)) return;
  // The limits may be given the wrong way round, and std::clamp needs low <= high: minimum 10 with
  // maximum 0 clamps to 0..10.
  const double low = std::min(m_minimum, m_maximum), high = std::max(m_minimum, m_maximum);
  m_value = std::clamp(value, low, high);
  if (HWND w = ControlWindow()) InvalidateRect(w, nullptr, TRUE);
}

// Picks the field for the DISPID first, then reads or writes it in one place. kSliderDefault and
// kSliderValue share m_value, so setting the default moves the thumb.
HRESULT COutsideSlider::Member(DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result) {
  double* field = nullptr;
  switch (dispid) {
    case outside::kSliderValue:
    case outside::kSliderDefault: field = &m_value; break;
    case outside::kSliderMinimum: field = &m_minimum; break;
    case outside::kSliderMaximum: field = &m_maximum; break;
    case outside::kSliderIncrement: field = &m_increment; break;
    default:
      // Appearance settings the library keeps to itself.
      return (flags & DISPATCH_PROPERTYPUT) ? S_OK : DISP_E_MEMBERNOTFOUND;
  }
  if (flags & DISPATCH_PROPERTYPUT) {
    double value = 0;
    if (!outside::ArgumentNumber(params, 0, &value) || !std::isfinite(value)) return DISP_E_TYPEMISMATCH;
    // The value goes through SetValue to be clamped. A limit is stored as given and then the value
    // is clamped again: with value 80, a new maximum of 50 pulls it down to 50.
    if (field == &m_value) SetValue(value);
    else {
      *field = value;
      SetValue(m_value);  // the value stays in the new range
    }
    return S_OK;
  }
  if (result) result->vt = VT_R8, result->dblVal = *field;
  return S_OK;
}

void COutsideSlider::Paint(HWND, HDC dc, RECT client) {
  RECT track = Track(client);
  RECT groove{track.left, (client.top + client.bottom) / 2 - 2, track.right, (client.top + client.bottom) / 2 + 2};
  DrawEdge(dc, &groove, EDGE_SUNKEN, BF_RECT);
  const double span = m_maximum - m_minimum;
  // Equal limits would divide by zero; the thumb then stays at the left end.
  const double part = span != 0 ? (m_value - m_minimum) / span : 0;
  // With a client 100 pixels wide the track runs from 6 to 94. In the range 0..10 a value of 2.5
  // is a quarter of the way: 6 + 0.25 * 88 = 28.
  const int x = track.left + static_cast<int>(std::lround(part * (track.right - track.left)));
  // The right edge is exclusive, so x - 4 to x + 5 is nine pixels with x in the middle.
  RECT thumb{x - 4, client.top + 2, x + 5, client.bottom - 2};
  DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
}

// The reverse of Paint: turns a mouse position into a value, stores it and fires the event.
void COutsideSlider::MoveTo(HWND hwnd, int x, DISPID event) {
  RECT client;
  GetClientRect(hwnd, &client);
  RECT track = Track(client);
  // At least 1, since a very narrow window would leave a track of zero or negative width to divide
  // by.
  const int width = std::max(1L, static_cast<long>(track.right - track.left));
  double value = m_minimum + (m_maximum - m_minimum) * (x - track.left) / width;
  // Steps count from the minimum, not from 0. With range 0..10, increment 0.5 and x = 30 on a
  // track from 6 to 94, 2.73 is 5.45 steps, rounded to 5, so the value is 2.5.
  if (m_increment > 0) value = m_minimum + std::round((value - m_minimum) / m_increment) * m_increment;
  const double before = m_value;
  // Clamps positions beyond the track as well as a last step past the end: range 0..11 by 3 rounds
  // 11 to 12, which is cut back to 11.
  SetValue(value);
  // Moves within the same step fire nothing, but the closing kSliderChanged is sent even if the
  // value stayed the same, so a drag ends with an event.
  if (m_value != before || event == outside::kSliderChanged) Fire(event);
}

LRESULT COutsideSlider::OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  // A position for mouse messages; the key cases don't use it.
  const int x = static_cast<short>(LOWORD(lParam));
  switch (message) {
    case WM_LBUTTONDOWN:
      *handled = true;
      if (!Enabled()) return 0;
      m_dragging = true;
      SetCapture(hwnd);
      // The thumb jumps to the pressed point at once, before any movement.
      MoveTo(hwnd, x, outside::kSliderChanging);
      return 0;
    case WM_MOUSEMOVE:
      *handled = true;
      if (m_dragging) MoveTo(hwnd, x, outside::kSliderChanging);
      return 0;
    case WM_LBUTTONUP:
      *handled = true;
      if (!m_dragging) return 0;
      // Cleared before the capture is released, so messages that follow no longer count as part of
      // the drag.
      m_dragging = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      MoveTo(hwnd, x, outside::kSliderChanged);
      return 0;
    case WM_KEYDOWN: {
      if (wParam != VK_LEFT && wParam != VK_RIGHT) return 0;
      *handled = true;
      if (!Enabled()) return 0;
      // Without an increment a key press moves by a hundredth of the range: 0.1 for 0..10.
      const double step = m_increment > 0 ? m_increment : (m_maximum - m_minimum) / 100;
      SetValue(m_value + (wParam == VK_RIGHT ? step : -step));
      // A key press is a complete change, so both events are sent, also when the value was already
      // at its limit.
      Fire(outside::kSliderChanging);
      Fire(outside::kSliderChanged);
      return 0;
    }
    case WM_GETDLGCODE:
      *handled = true;
      // Without this the dialog manager would use the arrow keys to move the focus, and WM_KEYDOWN
      // would not arrive.
      return DLGC_WANTARROWS;
  }
  (void)wParam;
  return 0;
}

// ---- table ----
namespace {
// Bounds the column numbers a container can pass, as a heading or a row can widen the table and so
// decides how much is allocated.
constexpr long kMaxColumns = 1000;
}  // namespace

// A true answer means m_rows[row][column] may be indexed; it relies on each row having m_columns
// cells.
bool COutsideTable::ValidCell(long row, long column) const {
  return row >= 0 && row < static_cast<long>(m_rows.size()) && column >= 0 && column < m_columns;
}

void COutsideTable::Redraw() {
  if (HWND w = ControlWindow()) InvalidateRect(w, nullptr, TRUE);
}

// Keeps headings, column flags and the cells of each row at the same length. Fewer columns drop
// the cells beyond the new count; more add empty ones. Callers check the range first, since a
// negative count would become a huge size.
void COutsideTable::SetColumnCount(long columns) {
  m_columns = columns;
  m_headings.resize(static_cast<size_t>(columns));
  m_columnFlags.resize(static_cast<size_t>(columns));
  for (auto& cells : m_rows) cells.resize(static_cast<size_t>(columns));
}

// In most cases the arguments are read first, then the indexes checked, then the table changed, so
// a refused call leaves it untouched. A wrong type gives DISP_E_TYPEMISMATCH and an index outside
// the table DISP_E_BADINDEX.
HRESULT COutsideTable::Member(DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result) {
  long row = 0, column = 0, value = 0;
  std::string text;
  const bool put = flags & DISPATCH_PROPERTYPUT;
  switch (dispid) {
    case outside::kTableColumns:
      if (!put) {
        if (result) result->vt = VT_I4, result->lVal = m_columns;
        return S_OK;
      }
      if (!outside::ArgumentLong(params, 0, &value) || value < 0 || value > kMaxColumns) return DISP_E_TYPEMISMATCH;
      SetColumnCount(value);
      Redraw();
      return S_OK;
    case outside::kTableCurrentCell:
      if (!outside::ArgumentLong(params, 0, &row) || !outside::ArgumentLong(params, 1, &column)) return DISP_E_TYPEMISMATCH;
      if (!ValidCell(row, column)) return DISP_E_BADINDEX;
      m_currentRow = row, m_currentColumn = column;
      Redraw();
      return S_OK;
    case outside::kTableSelectRow:
      if (!outside::ArgumentLong(params, 0, &row)) return DISP_E_TYPEMISMATCH;
      // A row outside the table is no error here: it clears the selection, stored as -1.
      m_selected = (row >= 0 && row < static_cast<long>(m_rows.size())) ? row : -1;
      Redraw();
      return S_OK;
    case outside::kTableCellFlags:
      if (!outside::ArgumentLong(params, 0, &row) || !outside::ArgumentLong(params, 1, &column) ||
          !outside::ArgumentLong(params, 2, &value))
        return DISP_E_TYPEMISMATCH;
      if (!ValidCell(row, column)) return DISP_E_BADINDEX;
      // Flags are stored without a redraw because Paint doesn't use them; the same holds for a
      // cell's kind and choices.
      m_rows[row][column].flags = value;
      return S_OK;
    case outside::kTableColumnFlags:
      if (!outside::ArgumentLong(params, 0, &column) || !outside::ArgumentLong(params, 1, &value)) return DISP_E_TYPEMISMATCH;
      if (column < 0 || column >= m_columns) return DISP_E_BADINDEX;
      m_columnFlags[column] = value;
      return S_OK;
    case outside::kTableRowFlags:
      if (!outside::ArgumentLong(params, 0, &row) || !outside::ArgumentLong(params, 1, &value)) return DISP_E_TYPEMISMATCH;
      if (row < 0 || row >= static_cast<long>(m_rows.size())) return DISP_E_BADINDEX;
      m_rowFlags[row] = value;
      return S_OK;
    case outside::kTableHeading:
      if (!outside::ArgumentLong(params, 0, &column) || !outside::ArgumentText(params, 1, &text)) return DISP_E_TYPEMISMATCH;
      // A heading names its column into being, as a table set up by its titles expects.
      if (column < 0 || column >= kMaxColumns) return DISP_E_BADINDEX;
      // In a table of two columns a heading for column 4 makes five; columns 2 and 3 get empty
      // headings.
      if (column >= m_columns) SetColumnCount(column + 1);
      m_headings[column] = text;
      Redraw();
      return S_OK;
    case outside::kTableWriteRow: {
      // (row, text array, count): row = the number of rows appends.
      if (!outside::ArgumentLong(params, 0, &row) || !outside::ArgumentLong(params, 2, &value)) return DISP_E_TYPEMISMATCH;
      // With three rows, 0 to 2 replace a row and 3 appends one; 4 would leave a gap and is
      // refused.
      if (row < 0 || row > static_cast<long>(m_rows.size()) || value < 0) return DISP_E_BADINDEX;
      const VARIANT* array = params->cArgs >= 2 ? &params->rgvarg[params->cArgs - 2] : nullptr;
      while (array && array->vt == (VT_BYREF | VT_VARIANT)) array = array->pvarVal;
      SAFEARRAY* texts = nullptr;
      // The array arrives directly or by reference. In both cases it stays the caller's and is
      // only read.
      if (array && array->vt == (VT_ARRAY | VT_BSTR)) texts = array->parray;
      else if (array && array->vt == (VT_BYREF | VT_ARRAY | VT_BSTR)) texts = *array->pparray;
      if (!texts) return DISP_E_TYPEMISMATCH;
      // Starting with 0 and -1 means an empty array, so if the bounds can't be read, any count
      // above 0 is refused below.
      LONG low = 0, high = -1;
      SafeArrayGetLBound(texts, 1, &low);
      SafeArrayGetUBound(texts, 1, &high);
      // The array need not start at 0: bounds 1 to 3 hold 3 - 1 + 1 = 3 texts, read at low + i.
      if (value > high - low + 1 || value > kMaxColumns) return DISP_E_BADINDEX;
      // A row of more texts than columns widens the table rather than losing them.
      if (value > m_columns) SetColumnCount(value);
      // The row is built complete before it goes into the table. Columns beyond the given texts
      // are empty, and a replaced row loses its old cell flags, kinds and choices.
      std::vector<Cell> cells(static_cast<size_t>(m_columns));
      for (long i = 0; i < value && i < m_columns; ++i) {
        BSTR item = nullptr;
        LONG at = low + i;
        // SafeArrayGetElement hands out a copy of the string, which has to be freed here. If it
        // fails, the cell stays empty and item is null, which SysFreeString accepts.
        if (SUCCEEDED(SafeArrayGetElement(texts, &at, &item))) cells[i].text = yrel::com::BstrToUtf8(item);
        SysFreeString(item);
      }
      if (row == static_cast<long>(m_rows.size())) {
        m_rows.push_back(std::move(cells));
        // m_rowFlags must stay as long as m_rows, so a new row adds an entry here. A replaced row
        // keeps its flags.
        m_rowFlags.push_back(0);
      } else {
        m_rows[row] = std::move(cells);
      }
      Redraw();
      return S_OK;
    }
    case outside::kTableDeleteRow:
      if (!outside::ArgumentLong(params, 0, &row)) return DISP_E_TYPEMISMATCH;
      if (row < 0 || row >= static_cast<long>(m_rows.size())) return DISP_E_BADINDEX;
      m_rows.erase(m_rows.begin() + row);
      m_rowFlags.erase(m_rowFlags.begin() + row);
      // The selection follows its row: with row 4 selected, deleting row 2 makes it 3. Deleting
      // the selected row itself leaves none.
      if (m_selected == row) m_selected = -1;
      else if (m_selected > row) --m_selected;
      Redraw();
      return S_OK;
    case outside::kTableDeleteAll:
      m_rows.clear();
      m_rowFlags.clear();
      m_selected = m_currentRow = m_currentColumn = -1;
      Redraw();
      return S_OK;
    case outside::kTableWriteCell:
      if (!outside::ArgumentLong(params, 0, &row) || !outside::ArgumentLong(params, 1, &column) ||
          !outside::ArgumentText(params, 2, &text))
        return DISP_E_TYPEMISMATCH;
      if (!ValidCell(row, column)) return DISP_E_BADINDEX;
      m_rows[row][column].text = text;
      Redraw();
      return S_OK;
    case outside::kTableReadCell: {
      if (!outside::ArgumentLong(params, 0, &row) || !outside::ArgumentLong(params, 1, &column)) return DISP_E_TYPEMISMATCH;
      if (!ValidCell(row, column)) return DISP_E_BADINDEX;
      VARIANT* out = params->cArgs >= 3 ? &params->rgvarg[params->cArgs - 3] : nullptr;
      if (!out || out->vt != (VT_BYREF | VT_BSTR) || !out->pbstrVal) return DISP_E_TYPEMISMATCH;
      // The caller's variable may already hold a string, which would leak if overwritten. The new
      // one passes to the caller, who frees it.
      SysFreeString(*out->pbstrVal);
      *out->pbstrVal = yrel::com::BstrFromUtf8(m_rows[row][column].text.c_str());
      return S_OK;
    }
    case outside::kTableSelectedRow:
    case outside::kTableRowCount: {
      const long answer = dispid == outside::kTableSelectedRow ? m_selected : static_cast<long>(m_rows.size());
      // The answer goes into the first argument if that is a reference to an I4, otherwise into
      // the return value. For the selected row, -1 means none.
      VARIANT* out = params->cArgs >= 1 ? &params->rgvarg[params->cArgs - 1] : nullptr;
      if (out && out->vt == (VT_BYREF | VT_I4) && out->plVal) *out->plVal = static_cast<LONG>(answer);
      else if (result) result->vt = VT_I4, result->lVal = static_cast<LONG>(answer);
      return S_OK;
    }
    case outside::kTableCellKind:
      if (!outside::ArgumentLong(params, 0, &row) || !outside::ArgumentLong(params, 1, &column) ||
          !outside::ArgumentLong(params, 2, &value))
        return DISP_E_TYPEMISMATCH;
      if (!ValidCell(row, column)) return DISP_E_BADINDEX;
      m_rows[row][column].kind = value;
      return S_OK;
    case outside::kTableAddChoice:
      if (!outside::ArgumentLong(params, 0, &row) || !outside::ArgumentLong(params, 1, &column) ||
          !outside::ArgumentText(params, 2, &text))
        return DISP_E_TYPEMISMATCH;
      if (!ValidCell(row, column)) return DISP_E_BADINDEX;
      m_rows[row][column].choices.push_back(text);
      return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

namespace {
// Used by both Paint and OnMessage; if they differed, clicks would select the wrong row.
constexpr int kRowHeight = 16;
}

void COutsideTable::Paint(HWND hwnd, HDC dc, RECT client) {
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  if (m_columns <= 0) return;
  // Equal columns by whole division: 100 pixels for three columns give 33 each and leave one bare
  // at the right. At least 1, for windows narrower than the number of columns.
  const int width = std::max(1, static_cast<int>((client.right - client.left) / m_columns));
  auto cellBox = [&](int line, int column) {
    return RECT{client.left + column * width, client.top + line * kRowHeight, client.left + (column + 1) * width,
                client.top + (line + 1) * kRowHeight};
  };
  for (int c = 0; c < m_columns; ++c) {
    RECT box = cellBox(0, c);
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &box, EDGE_RAISED, BF_RECT);
    InflateRect(&box, -2, 0);
    outside::DrawCaption(hwnd, dc, box, m_headings[c], DT_LEFT);
  }
  for (size_t r = 0; r < m_rows.size(); ++r) {
    for (int c = 0; c < m_columns; ++c) {
      RECT box = cellBox(static_cast<int>(r) + 1, c);
      // The highlight goes first, as it would cover the frame and the text.
      if (static_cast<long>(r) == m_selected) FillRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
      FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
      if (static_cast<long>(r) == m_currentRow && c == m_currentColumn) DrawFocusRect(dc, &box);
      InflateRect(&box, -2, 0);
      outside::DrawCaption(hwnd, dc, box, m_rows[r][c].text, DT_LEFT);
    }
  }
}

LRESULT COutsideTable::OnMessage(HWND, UINT message, WPARAM, LPARAM lParam, bool* handled) {
  if (message != WM_LBUTTONDOWN) return 0;
  *handled = true;
  const int y = static_cast<short>(HIWORD(lParam));
  // The reverse of the painted layout: y = 40 gives 40 / 16 - 1 = 1, the second row. A click on
  // the headings gives -1 and selects nothing.
  const long line = y / kRowHeight - 1;
  if (Enabled() && line >= 0 && line < static_cast<long>(m_rows.size())) {
    // No event is fired; a container asks for kTableSelectedRow to learn of the selection.
    m_selected = line;
    Redraw();
  }
  return 0;
}

// ---- camera view ----
HRESULT COutsideCamera::Member(DISPID dispid, WORD, DISPPARAMS* params, VARIANT*) {
  switch (dispid) {
    case outside::kCameraSize: {
      if (!params || params->cArgs != 2) return DISP_E_BADPARAMCOUNT;
      VARIANT* width = &params->rgvarg[1];  // arguments arrive last first
      VARIANT* height = &params->rgvarg[0];
      // Both must be references to an I4, since the size is written straight into the caller's
      // variables.
      if (width->vt != (VT_BYREF | VT_I4) || height->vt != (VT_BYREF | VT_I4)) return DISP_E_TYPEMISMATCH;
      *width->plVal = kWidth;
      *height->plVal = kHeight;
      return S_OK;
    }
    case outside::kCameraStart: {
      long mode = 0;  // every mode shows the camera's pictures
      if (!outside::ArgumentLong(params, 0, &mode)) return DISP_E_TYPEMISMATCH;
      // A view that doesn't hold the camera still answers S_OK; the container learns of the
      // failure from the kCameraFailure event.
      if (!m_holding) {
        Fail("The camera is in use by another view.");
        return S_OK;
      }
      // The frame number goes into each sample in Paint, so every start shows a new picture.
      ++m_frame;
      if (HWND w = ControlWindow()) InvalidateRect(w, nullptr, FALSE);
      return S_OK;
    }
    case outside::kCameraRelease:
    case outside::kCameraTake:
      m_holding = dispid == outside::kCameraTake;
      if (HWND w = ControlWindow()) InvalidateRect(w, nullptr, FALSE);
      return S_OK;
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

// Stores the reason as the thread's error object and then fires kCameraFailure. The order matters:
// a handler can fetch the reason while it handles the event.
void COutsideCamera::Fail(const char* reason) {
  ICreateErrorInfo* create = nullptr;
  if (SUCCEEDED(CreateErrorInfo(&create)) && create) {
    BSTR text = yrel::com::BstrFromUtf8(reason);
    create->SetDescription(text);
    // The error object keeps its own copy of the description, so this string is freed here.
    SysFreeString(text);
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info))) && info) {
      SetErrorInfo(0, info);
      // SetErrorInfo holds its own reference, so the ones taken here are given back.
      info->Release();
    }
    create->Release();
  }
  // Sent even if no error object could be made, so the failure itself is still reported.
  Fire(outside::kCameraFailure);
}

void COutsideCamera::Paint(HWND, HDC dc, RECT client) {
  // A view without the camera is plain black.
  if (!m_holding) {
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return;
  }
  std::vector<DWORD> pixels(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // The sample is cut to its low 8 bits and repeated for red, green and blue: 0x80 becomes
      // 0x808080, a middle grey.
      const DWORD grey = static_cast<DWORD>(yrel::instrument::SensorSample(x, y, m_frame, 0, 8)) & 0xFF;
      pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] = grey << 16 | grey << 8 | grey;
    }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;  // top line first
  info.bmiHeader.biPlanes = 1;
  // One DWORD per pixel keeps each line a multiple of four bytes, as a DIB requires, so the buffer
  // needs no padding.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Drawn at its own size from the top left corner, without scaling to the client area.
  SetDIBitsToDevice(dc, client.left, client.top, kWidth, kHeight, 0, 0, 0, kHeight, pixels.data(), &info,
                    DIB_RGB_COLORS);
}
