/*
 * Lays out, paints and drives the record bar. CalcLayout works out one rectangle per item in
 * m_items, PlaceItems moves the child windows to them, and Paint draws the label and the count,
 * which are plain text without windows. m_number and m_count hold the state: setters and buttons
 * change them, then refresh the bound number box. A button press is passed on as a change of the
 * number box, so the receiver needs only one path for both.
 */
#include "dataserver/databases/imagedb/DatabaseRecordsetDialogBar.h"

#include <algorithm>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/toolbars/controls/ToolbarButton.h"
#include "platform/base/WinPrintf.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CDatabaseRecordsetDialogBar, CExtendedDialogBar)

namespace {

constexpr UINT kStrRecordset = 5300;  // "Recordset"
constexpr UINT kStrCountOf = 5301;    // "of %d"
constexpr int kGap = 4, kSpare = 60, kSliderWidth = 100, kSliderHeight = 22;

SIZE Measure(CWnd* window, const char* text) {
  RECT r{};
  MeasureTextInWindow(text, window, &r, nullptr, 0);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// An item taller than the bar starts at 0 instead of above it. A 22 pixel item in a 30 pixel bar
// gets top 4.
RECT CentredAt(int x, SIZE size, int height) {
  const int top = std::max(0, (height - static_cast<int>(size.cy)) / 2);
  return RECT{x, top, x + size.cx, top + size.cy};
}

}  // namespace

CDatabaseRecordsetDialogBar::~CDatabaseRecordsetDialogBar() {
  m_first.DestroyWindow();
  m_second.DestroyWindow();
  m_slider.DestroyWindow();
  m_edit.DestroyWindow();
}

BOOL CDatabaseRecordsetDialogBar::CreateBar(CWnd* frame) {
  m_frame = frame;
  // Emptied first, so that calling CreateBar again doesn't add the buttons twice.
  m_first.RemoveAllButtons();
  m_second.RemoveAllButtons();
  if (!m_first.AddButtonFromHandle(kCmdRecordFirst, nullptr, "|<", 0, kButtonEnabled) ||
      !m_first.AddButtonFromHandle(kCmdRecordPrevious, nullptr, "<", 0, kButtonEnabled) ||
      !m_second.AddButtonFromHandle(kCmdRecordNext, nullptr, ">", 0, kButtonEnabled) ||
      !m_second.AddButtonFromHandle(kCmdRecordLast, nullptr, ">|", 0, kButtonEnabled))
    return FALSE;
  m_first.SetLayout(1, 0, FALSE);
  m_second.SetLayout(1, 0, FALSE);
  const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY |
                      CBRS_SIZE_DYNAMIC;
  if (!CExtendedDialogBar::Create(frame, style, kBarId)) return FALSE;
  HWND slider = ::CreateWindowExA(0, TRACKBAR_CLASS, "", WS_CHILD | WS_VISIBLE | TBS_HORZ, 0, 0, kSliderWidth,
                                  kSliderHeight, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kCmdRecordSlider)),
                                  nullptr, nullptr);
  if (!m_first.CreateInWindow(this, nullptr, 0, nullptr) || !m_second.CreateInWindow(this, nullptr, 0, nullptr) ||
      !m_helper.CreateEdit(&m_edit, kCmdRecordNumber, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE) || slider == nullptr ||
      !m_slider.SubclassWindow(slider) || !m_helper.AddForwardId(kCmdRecordSlider) ||
      !m_helper.AddDoubleControl(&m_number, kCmdRecordNumber, kCmdRecordSlider, 0, 1, 1, 0, 0, 1, 1)) {
    // Destroying the bar's window also destroys the children made so far.
    DestroyWindow();
    return FALSE;
  }
  EnableDocking(CBRS_ALIGN_BOTTOM);
  // Starts in the empty state: range 0 to 0 and number 0.
  SetRecordCount(0);
  return TRUE;
}

void CDatabaseRecordsetDialogBar::ShowNumber() {
  if (m_hWnd) m_helper.RefreshBinding(this, kCmdRecordNumber);
}

// Takes a 0-based index: 4 shows as 5. Without records the number stays 0 whatever the index, so
// set the count before the number.
void CDatabaseRecordsetDialogBar::SetRecordNumber(int index) {
  m_number = m_count > 0 ? index + 1 : 0;
  ShowNumber();
}

void CDatabaseRecordsetDialogBar::SetRecordCount(int count) {
  const bool changed = count != m_count;
  m_count = std::max(0, count);
  // The range is updated before the number is shown again. With records it starts at 1, without
  // them it is 0 to 0.
  if (m_hWnd) m_helper.SetBindingRange(this, kCmdRecordNumber, m_count > 0 ? 1 : 0, m_count);
  // Going from 7 records to 3 while on 7 moves to 3. Growing from 0 leaves the number at 0 until
  // SetRecordNumber is called.
  if (m_number > m_count) m_number = m_count;
  ShowNumber();
  if (changed && m_hWnd) Invalidate(TRUE);
  // The width of the count text, and whether buttons and slider appear at all, depend on the
  // count.
  RepeatLayout();
}

void CDatabaseRecordsetDialogBar::SetFormLayout(BOOL form) {
  m_formLayout = form;
  RepeatLayout();
}

std::string CDatabaseRecordsetDialogBar::CountText() const {
  CSafeString format, text;
  if (!LoadModuleString(kStrCountOf, format)) return "";
  char buffer[20] = {};
  // _snprintf writes no terminator when the text fills the space given, so the last byte of the
  // zeroed buffer is held back. Text beyond 19 characters is cut.
  _snprintf(buffer, sizeof buffer - 1, format, m_count);
  return buffer;
}

// Only computes and stores rectangles; nothing moves until PlaceItems. The returned size can be
// larger than the one asked for, as the items set a minimum.
CSize CDatabaseRecordsetDialogBar::CalcLayout(int width, int height) {
  CWnd* window = m_hWnd ? this : nullptr;
  CSafeString label;
  LoadModuleString(kStrRecordset, label);
  SIZE sizes[kItemCount] = {};
  sizes[kLabel] = Measure(window, label);
  // A fixed sample sets the box width, so the items after it don't shift as the number changes.
  SIZE digits = Measure(window, "100000");
  sizes[kNumber] = SIZE{digits.cx + 8, digits.cy + 6};
  sizes[kCount] = Measure(window, CountText().c_str());
  RECT need{};
  m_first.CalcSize(&need);
  sizes[kFirstToolbar] = SIZE{need.right, need.bottom};
  m_second.CalcSize(&need);
  sizes[kSecondToolbar] = SIZE{need.right, need.bottom};
  sizes[kSlider] = SIZE{kSliderWidth, kSliderHeight};
  int tallest = 0;
  for (const SIZE& s : sizes) tallest = std::max(tallest, static_cast<int>(s.cy));
  const int barHeight = std::max(height, tallest + 2);
  int x = kGap;
  for (int i = 0; i < kItemCount; ++i) {
    m_items[i] = CentredAt(x, sizes[i], barHeight);
    x = m_items[i].right + kGap;
  }
  HWND owner = m_frame ? m_frame->m_hWnd : nullptr;
  if (owner && ::IsWindow(owner) && !::IsIconic(owner)) {
    RECT client{};
    ::GetClientRect(owner, &client);
    // Spare frame width goes to the slider, and the second toolbar moves along with it. With a
    // client width of 800 and that toolbar ending at 500, 802 - 560 leaves 242: the toolbar then
    // ends at 742 and the bar is 802 wide.
    const int available = client.right - client.left + 2, used = m_items[kSecondToolbar].right + kSpare;
    if (available > used) {
      const int extra = available - used;
      m_items[kSlider].right += extra;
      ::OffsetRect(&m_items[kSecondToolbar], extra, 0);
    }
  }
  // Taken before the rectangles below are emptied; afterwards the second toolbar's right edge
  // would be 0 and the bar would shrink whenever the navigation items are hidden.
  const int barWidth = std::max(width, static_cast<int>(m_items[kSecondToolbar].right) + kSpare);
  if (!m_formLayout || m_count <= 1)
    for (Item hidden : {kFirstToolbar, kSlider, kSecondToolbar}) m_items[hidden] = RECT{};
  return CSize(barWidth, barHeight);
}

void CDatabaseRecordsetDialogBar::PlaceItems() {
  m_first.MoveTo(m_items[kFirstToolbar], TRUE);
  m_second.MoveTo(m_items[kSecondToolbar], TRUE);
  const RECT& s = m_items[kSlider];
  if (m_slider.m_hWnd) {
    ::MoveWindow(m_slider.m_hWnd, s.left, s.top, s.right - s.left, s.bottom - s.top, TRUE);
    ::ShowWindow(m_slider.m_hWnd, ::IsRectEmpty(&s) ? SW_HIDE : SW_SHOW);
  }
  const RECT& n = m_items[kNumber];
  if (m_edit.m_hWnd) ::MoveWindow(m_edit.m_hWnd, n.left, n.top, n.right - n.left, n.bottom - n.top, TRUE);
}

void CDatabaseRecordsetDialogBar::Paint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ old = ::SelectObject(dc, static_cast<HFONT>(m_helper.Font()));
  ::SetBkMode(dc, TRANSPARENT);
  CSafeString label;
  LoadModuleString(kStrRecordset, label);
  RECT r = m_items[kLabel];
  ::DrawTextA(dc, label, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  const std::string count = CountText();
  r = m_items[kCount];
  ::DrawTextA(dc, count.c_str(), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  ::SelectObject(dc, old);
  ::EndPaint(m_hWnd, &ps);
}

// Stops at both ends: with 5 records, next on 5 stays at 5 and previous on 1 stays at 1, and the
// command is still forwarded. The number is stored before forwarding, so a receiver that asks the
// bar gets the new one.
void CDatabaseRecordsetDialogBar::Navigate(UINT command) {
  double number = m_number;
  switch (command) {
    case kCmdRecordFirst: number = 1; break;
    case kCmdRecordLast: number = std::max(1, m_count); break;
    case kCmdRecordNext: number = std::min<double>(number + 1, m_count); break;
    case kCmdRecordPrevious: number = std::max<double>(number - 1, 1); break;
    default: return;
  }
  m_number = number;
  ShowNumber();
  m_helper.ForwardCommand(this, kCmdRecordNumber, 0, FALSE);
}

BOOL CDatabaseRecordsetDialogBar::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // A non-null handlerInfo only asks who would handle the command, and other codes such as the
  // update of a button's state are no press; neither may navigate.
  if (handlerInfo == nullptr && code == CN_COMMAND &&
      (id == kCmdRecordFirst || id == kCmdRecordLast || id == kCmdRecordNext || id == kCmdRecordPrevious)) {
    Navigate(id);
    return TRUE;
  }
  return CExtendedDialogBar::OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CDatabaseRecordsetDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CExtendedDialogBar::WindowProc(message, wParam, lParam);
    // The base class handles the new size first; then the rectangles must be recomputed before the
    // children are placed and the texts repainted from them.
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    PlaceItems();
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    Paint();
    return 0;
  }
  return CExtendedDialogBar::WindowProc(message, wParam, lParam);
}
