/*
 * Runs a resizable window that shows up to three live values as large numbers, level bars and
 * decade scales. ShowChannel records the wanted channels and creates the window; OnInitDialog
 * restores placement and settings and starts a worker that shares m_state. The worker stores new
 * values under the state's lock and posts a message; OnValues then copies them and requests a
 * repaint, and DrawItem paints from that copy. Averaging, display type and shown channels travel
 * the other way through the same state. Destroying the window runs OnDestroy, which asks the
 * worker to stop and releases it.
 */
#include "fcs/display/ui/CountRateDisplay.h"

#include <algorithm>
#include <cstring>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/ui/CountRateFormat.h"
#include "platform/base/Clock.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

namespace {

constexpr const char* kSection = "CountRateDisplay";
constexpr int kMinimumWidth = 440, kMinimumHeight = 480;
constexpr int kCloseButton = 8;
constexpr int kOptionBox = 9623;

// The controls of the three panels: channel 1, channel 2, cross correlation.
struct PanelIds {
  // DrawItem paints the value, bar and labels controls; the two edits are hidden by OnInitDialog
  // and carry the decades that the spins change.
  int group, value, bar, labels, startSpin, startEdit, endSpin, endEdit;
};
constexpr PanelIds kPanels[3] = {{9620, 1808, 1804, 1815, 9132, 1810, 9136, 1811},
                                 {9621, 1809, 1807, 1825, 9141, 1812, 9146, 1813},
                                 {9622, 1829, 1833, 1839, 9148, 1835, 9149, 1837}};
constexpr COLORREF kValueColours[3] = {RGB(127, 0, 0), RGB(0, 0, 127), RGB(0, 0, 0)};

// The choice buttons and their values: unit, averaging, display type.
struct Choice {
  int id, group, value;
};
// For averaging the value is an index into the worker's kAverageSeconds, so button 1824 with value
// 3 means 10 seconds. The unit and type values match count_rate::Unit and count_rate::DisplayType.
constexpr Choice kChoices[9] = {{1817, 0, 0}, {1819, 0, 1}, {1821, 1, 0}, {1823, 1, 1}, {1849, 1, 2},
                                {1824, 1, 3}, {1843, 2, 0}, {1845, 2, 1}, {1847, 2, 2}};
// 1827, 1826 and 1841 have no entry in kChoices: they are not choices, and Layout merely moves
// them with their rows.
constexpr int kFirstRow[8] = {1827, 1817, 1819, 1826, 1821, 1823, 1849, 1824};
constexpr int kSecondRow[4] = {1841, 1843, 1845, 1847};

// The sizing edges of WM_SIZING.
enum { kSizeLeft = 1, kSizeRight, kSizeTop, kSizeTopLeft, kSizeTopRight, kSizeBottom, kSizeBottomLeft, kSizeBottomRight };

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

CCountRateDisplay::CCountRateDisplay(IDispatch* controller)
    : CExtendedDialog(IDD_FCS_COUNT_RATE_DISPLAY, nullptr), m_controller(controller) {}

CCountRateDisplay::~CCountRateDisplay() {
  // Destroyed here, while WindowProc still resolves to this class: in the base destructor
  // WM_DESTROY would no longer reach OnDestroy and the worker would not be stopped.
  if (m_hWnd) DestroyWindow();
}

// A running worker keeps the controller it was constructed with; the new one is used when the
// window is next made.
void CCountRateDisplay::SetController(IDispatch* controller) { m_controller = controller; }

BOOL CCountRateDisplay::IsChannelShown(LONG channel) const {
  if (!m_hWnd || channel < 0 || channel > 1) return FALSE;
  return m_state->shown[channel] != 0;
}

BOOL CCountRateDisplay::ShowChannel(LONG channel, BOOL show, BOOL activate) {
  if (channel < 0 || channel > 1) return FALSE;
  if (!m_hWnd) {
    // A new window gets a state of its own: a worker abandoned earlier keeps the old one.
    auto fresh = std::make_shared<CountRateState>();
    fresh->displayType = m_state->displayType.load();
    m_state = fresh;
  }
  // The flag is set before the window is made, because OnInitDialog lays out by it and the worker
  // it starts takes its first configuration from it.
  m_state->shown[channel] = show ? 1 : 0;
  if (!m_state->shown[0] && !m_state->shown[1]) {
    if (m_hWnd) DestroyWindow();
    return TRUE;
  }
  if (!m_hWnd) {
    CFcsModuleResources resources;
    // OnInitDialog may destroy the window again when the worker cannot start, so the handle is
    // tested as well as the result.
    if (!CreateModeless() || !m_hWnd) return FALSE;
    ::ShowWindow(m_hWnd, activate ? SW_SHOW : SW_SHOWNOACTIVATE);
  } else {
    Layout(-1, -1);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
  }
  if (!activate) return FALSE;
  ::EnableWindow(m_hWnd, TRUE);
  return ::BringWindowToTop(m_hWnd);
}

void CCountRateDisplay::Close() {
  if (m_hWnd) DestroyWindow();
  // OnDestroy has cleared the flags already if there was a window; this covers a call without one.
  m_state->shown[0] = m_state->shown[1] = 0;
}

BOOL CCountRateDisplay::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  // A sizing border instead of the dialog frame; of the extended styles
  // only the modal frame stays.
  const LONG style = GetWindowLong(m_hWnd, GWL_STYLE);
  SetWindowLong(m_hWnd, GWL_STYLE, (style & ~DS_MODALFRAME) | WS_THICKFRAME);
  SetWindowLong(m_hWnd, GWL_EXSTYLE, GetWindowLong(m_hWnd, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  PlaceWindow();
  // Read before the worker starts, since its first Configure uses the display type stored here.
  ReadProfile();
  bool bound = true;
  for (int p = 0; p < 3; ++p) {
    // The call stands before "&& bound" so that the remaining controls are still added after one
    // has failed. The start runs over 0 to 6 and the end over 1 to 7, which leaves room for at
    // least one decade between them.
    bound = AddIntControl(&m_startDecade[p], kPanels[p].startEdit, 0, kPanels[p].startSpin, 1, 1, 0, 6, 1, 10) && bound;
    bound = AddIntControl(&m_endDecade[p], kPanels[p].endEdit, 0, kPanels[p].endSpin, 1, 1, 1, 7, 1, 10) && bound;
  }
  for (const PanelIds& ids : kPanels)
    for (int id : {ids.startEdit, ids.endEdit}) ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
  // Set before the worker runs, because Poll posts nothing while the state's window is null.
  m_state->window = m_hWnd;
  m_worker = bound ? new (std::nothrow) CCountRateWorker(m_state, m_controller) : nullptr;
  if (!m_worker || !m_worker->Create()) {
    ReportMessage(kMsgFcsLowOnMemory);
    // Destroying the window leads to OnDestroy, which also releases a worker object whose Create
    // failed.
    DestroyWindow();
    return FALSE;
  }
  m_worker->SetPriority(THREAD_PRIORITY_BELOW_NORMAL);
  m_worker->Resume();
  Layout(-1, -1);
  return TRUE;
}

// Restores the window from its saved centre and size, or keeps the place the dialog was created
// with, and then fits it to the desktop.
void CCountRateDisplay::PlaceWindow() {
  RECT window{}, desktop{};
  ::GetWindowRect(m_hWnd, &window);
  ::GetWindowRect(::GetDesktopWindow(), &desktop);
  long centre[2] = {GetProfileLong(kSection, "WindowCenterX", -30000, -100000, 100000),
                    GetProfileLong(kSection, "WindowCenterY", -30000, -100000, 100000)};
  long size[2] = {GetProfileLong(kSection, "WindowSizeX", -30000, -100000, 100000),
                  GetProfileLong(kSection, "WindowSizeY", -30000, -100000, 100000)};
  // One negative number among the four discards the whole saved placement, so a centre is not
  // combined with a size from elsewhere. The default -30000 marks an entry that was not saved.
  if (centre[0] < 0 || centre[1] < 0 || size[0] < 0 || size[1] < 0) {
    centre[0] = (window.left + window.right) / 2, centre[1] = (window.top + window.bottom) / 2;
    size[0] = Width(window), size[1] = Height(window);
  }
  size[0] = std::max<long>(size[0], kMinimumWidth), size[1] = std::max<long>(size[1], kMinimumHeight);
  // From centre and size back to corners: centre 500, 400 and size 440 x 480 give left 280, top
  // 160, right 720, bottom 640.
  RECT r{static_cast<LONG>(centre[0] - size[0] / 2), static_cast<LONG>(centre[1] - size[1] / 2), 0, 0};
  r.right = r.left + size[0], r.bottom = r.top + size[1];
  // Shifted, never shrunk, into the desktop.
  if (r.right > desktop.right) OffsetRect(&r, desktop.right - r.right, 0);
  // Left is corrected after right, and top after bottom, so a window larger than the desktop keeps
  // its upper left corner visible and runs over on the far side.
  if (r.left < desktop.left) OffsetRect(&r, desktop.left - r.left, 0);
  if (r.bottom > desktop.bottom) OffsetRect(&r, 0, desktop.bottom - r.bottom);
  if (r.top < desktop.top) OffsetRect(&r, 0, desktop.top - r.top);
  ::MoveWindow(m_hWnd, r.left, r.top, Width(r), Height(r), TRUE);
}

void CCountRateDisplay::ReadProfile() {
  static const char* const kStart[3] = {"IndexStartCh1", "IndexStartCh2", "IndexStartCh3"};
  static const char* const kEnd[3] = {"IndexEndCh1", "IndexEndCh2", "IndexEndCh3"};
  for (int p = 0; p < 3; ++p) {
    m_startDecade[p] = static_cast<int>(GetProfileLong(kSection, kStart[p], 0, 0, 6));
    m_endDecade[p] = static_cast<int>(GetProfileLong(kSection, kEnd[p], 7, 7, 7));
  }
  m_unit = static_cast<int>(GetProfileLong(kSection, "Unit", 1, 0, 1));
  m_state->lastAveraging = static_cast<int>(GetProfileLong(kSection, "Average", -1, 0, 2));
  // When lastAveraging was read as -1 it differs from this 0, and the worker's first pass sends
  // the averaging time to the controller.
  m_state->averaging = 0;
  m_state->displayType = static_cast<int>(GetProfileLong(kSection, "Type", 0, 0, 2));
}

// Stores centre and size, the form PlaceWindow reads back. WindowProc calls it during a drag with
// the rectangle Windows proposes, so the placement is kept without a step at closing.
void CCountRateDisplay::WritePlacement(const RECT& r) const {
  CProfileWriteBatch batch;
  WriteProfileLong(kSection, "WindowSizeX", r.right - r.left);
  WriteProfileLong(kSection, "WindowSizeY", r.bottom - r.top);
  WriteProfileLong(kSection, "WindowCenterX", (r.left + r.right) / 2);
  WriteProfileLong(kSection, "WindowCenterY", (r.top + r.bottom) / 2);
}

SIZE CCountRateDisplay::Layout(int width, int height) {
  RECT window{}, client{};
  ::GetWindowRect(m_hWnd, &window);
  ::GetClientRect(m_hWnd, &client);
  if (width < 0) width = Width(window);
  if (height < 0) height = Height(window);
  const SIZE accepted{std::max(width, kMinimumWidth), std::max(height, kMinimumHeight)};
  // The client size the window will have at the accepted size, with the borders taken from the
  // present difference. A window 500 wide with a client width of 484, asked for 300, is accepted
  // at 440 and gives cw = 484 + 440 - 500 = 424.
  const int cw = Width(client) + accepted.cx - Width(window), ch = Height(client) + accepted.cy - Height(window);
  auto rectOf = [&](int id) {
    RECT r{};
    GetControlRect(id, &r);
    return r;
  };
  BeginControlLayout();
  auto place = [&](int id, int left, int top, int w, int h) { MoveControl(id, RECT{left, top, left + w, top + h}); };
  const RECT close = rectOf(kCloseButton);
  // The close button keeps the right-hand column to itself; the panels and the option box end 10
  // pixels before it.
  const int closeLeft = cw - 10 - Width(close);
  place(kCloseButton, closeLeft, 10, Width(close), Height(close));
  const RECT box0 = rectOf(kOptionBox);
  const RECT box{10, ch - 10 - Height(box0), closeLeft - 10, ch - 10};
  MoveControl(kOptionBox, box);
  // The panels above the option box.
  const int type = m_state->displayType;
  const bool shown[2] = {m_state->shown[0] != 0, m_state->shown[1] != 0};
  RECT panels[3] = {rectOf(kPanels[0].group), rectOf(kPanels[1].group), rectOf(kPanels[2].group)};
  // The cross correlation needs both channels, so its panel appears only for that display type
  // with both shown.
  bool visible[3] = {shown[0], shown[1], type == count_rate::kCorrelation && shown[0] && shown[1]};
  const int left = 10, right = closeLeft - 10, bottom = box.top - 10;
  if (visible[2]) {
    // b2 equals two thirds of bottom, as bottom is box.top - 10. With box.top 340, bottom is 330,
    // b1 110 and b2 220, so the panels span 10..110, 120..220 and 230..330, equal in height with
    // gaps of 10.
    const int b1 = bottom / 3, b2 = (2 * box.top - 20) / 3;
    panels[0] = RECT{left, 10, right, b1};
    panels[1] = RECT{left, b1 + 10, right, b2};
    panels[2] = RECT{left, b2 + 10, right, bottom};
  } else if (shown[0] && shown[1]) {
    panels[0] = RECT{left, 10, right, bottom / 2};
    panels[1] = RECT{left, bottom / 2 + 10, right, bottom};
  } else if (shown[0] || shown[1]) {
    panels[shown[0] ? 0 : 1] = RECT{left, 10, right, bottom};
  }
  for (int p = 0; p < 3; ++p) {
    // A hidden panel is parked with its left edge at exactly -10000, so repeated layouts do not
    // move it further. Its controls follow, being placed relative to P. With neither channel shown
    // the panels stay where they are.
    if (!visible[p] && (shown[0] || shown[1])) OffsetRect(&panels[p], -10000 - panels[p].left, 0);
    const RECT& P = panels[p];
    const PanelIds& ids = kPanels[p];
    MoveControl(ids.group, P);
    const RECT labels0 = rectOf(ids.labels), spin0 = rectOf(ids.startSpin), end0 = rectOf(ids.endSpin);
    // Each panel is filled from the bottom: the label strip, the two spins standing on it, the bar
    // between the spins, and the number in the height that is left.
    const RECT labels{P.left + 10, P.bottom - 1 - Height(labels0), P.right - 10, P.bottom - 1};
    MoveControl(ids.labels, labels);
    const RECT start{P.left + 10, labels.top - Height(spin0), P.left + 10 + Width(spin0), labels.top};
    const RECT end{P.right - 10 - Width(end0), labels.top - Height(end0), P.right - 10, labels.top};
    MoveControl(ids.startSpin, start);
    MoveControl(ids.endSpin, end);
    const RECT bar{start.right + 10, start.top, end.left - 10, start.bottom};
    MoveControl(ids.bar, bar);
    MoveControl(ids.value, RECT{P.left + 10, P.top + 30, P.right - 10, bar.top - 10});
  }
  // The option rows, each aligned to its label's top.
  const int firstTop = (box.top + box.bottom - 10) / 2 - Height(rectOf(kFirstRow[0]));
  const int secondTop = (box.top + box.bottom + 10) / 2;
  for (int id : kFirstRow) {
    const RECT r = rectOf(id);
    place(id, r.left, firstTop, Width(r), Height(r));
  }
  for (int id : kSecondRow) {
    const RECT r = rectOf(id);
    place(id, r.left, secondTop, Width(r), Height(r));
  }
  EndControlLayout();
  for (int p = 0; p < 3; ++p) {
    const PanelIds& ids = kPanels[p];
    for (int id : {ids.group, ids.value, ids.bar, ids.labels, ids.startSpin, ids.endSpin}) ShowControl(id, visible[p]);
  }
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return accepted;
}

// An edit of one decade may push its partner, so the partner's control is refreshed from the
// changed variable, and the scale and bar that depend on both are redrawn.
void CCountRateDisplay::OnBoundValueChanged(int editId) {
  for (int p = 0; p < 3; ++p) {
    if (editId == kPanels[p].startEdit) {
      count_rate::CoupleStart(m_startDecade[p], m_endDecade[p]);
      RefreshBinding(kPanels[p].endEdit);
    } else if (editId == kPanels[p].endEdit) {
      count_rate::CoupleEnd(m_endDecade[p], m_startDecade[p]);
      RefreshBinding(kPanels[p].startEdit);
    } else {
      continue;
    }
    RedrawControl(kPanels[p].labels, FALSE);
    RedrawControl(kPanels[p].bar, FALSE);
  }
}

void CCountRateDisplay::OnChoice(int id) {
  for (const Choice& c : kChoices) {
    if (c.id != id) continue;
    if (c.group == 0) m_unit = c.value;
    // Nothing is sent to the controller from here: the worker compares this with lastAveraging on
    // its next pass.
    if (c.group == 1) m_state->averaging = c.value;
    if (c.group == 2) {
      m_state->displayType = c.value;
      // The type decides whether the third panel exists, so the window is laid out again.
      Layout(-1, -1);
    }
  }
  RedrawChoices();
}

void CCountRateDisplay::RedrawChoices() {
  for (const Choice& c : kChoices) RedrawControl(c.id, FALSE);
}

void CCountRateDisplay::OnValues() {
  {
    std::lock_guard<std::mutex> guard(m_state->lock);
    std::copy(std::begin(m_state->values), std::end(m_state->values), m_shownValues);
    // The type is copied together with the values it was polled with. m_state->displayType may
    // already hold a newer choice, and formatting old values by it would show the wrong unit.
    m_shownType = m_state->valuesType;
  }
  for (const PanelIds& ids : kPanels)
    for (int id : {ids.value, ids.bar, ids.labels}) RedrawControl(id, FALSE);
}

void CCountRateDisplay::OnDestroy() {
  // The worker's first pass ends before it is asked to stop (bounded).
  for (int i = 0; i < 100 && m_state->busy; ++i) ::Sleep(100);
  // Cleared before the stop, so a worker that outlives the wait finds no window to post to.
  m_state->window = nullptr;
  if (m_worker) {
    m_worker->Stop(10000);  // a worker that misses it is abandoned and keeps its state
    m_worker->Release();
    m_worker = nullptr;
  }
  m_state->shown[0] = m_state->shown[1] = 0;
}

// kind selects 0 the value, 1 the bar or 2 the labels, the order in which DrawItem asks; -1 means
// the control belongs to no panel.
int CCountRateDisplay::PanelOfControl(int id, int kind) const {
  for (int p = 0; p < 3; ++p) {
    const int ids[3] = {kPanels[p].value, kPanels[p].bar, kPanels[p].labels};
    if (ids[kind] == id) return p;
  }
  return -1;
}

void CCountRateDisplay::DrawValue(HDC dc, const RECT& area, int panel) {
  const std::string text = count_rate::FormatValue(m_shownType, m_unit, m_shownValues[panel]);
  // The control's text is the value drawn, for what reads the window's texts.
  if (HWND control = ::GetDlgItem(m_hWnd, kPanels[panel].value)) {
    // FormatValue builds its text in 64 bytes too, so the comparison below sees the complete
    // former text. An unchanged value leaves the control's text alone.
    char had[64] = {};
    ::GetWindowTextA(control, had, sizeof had);
    if (text != had) ::SetWindowTextA(control, text.c_str());
  }
  ::FillRect(dc, &area, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  // The number starts at 0.625 of the area's height and shrinks if it is too wide. In an area of
  // 200 x 80 the height is 50; a text 300 wide then gets 50 * 200 * 0.9 / 300 = 30, which fills
  // about nine tenths of the width.
  int height = static_cast<int>(0.625 * Height(area));
  auto font = [&](int h) { return ::CreateFontA(h, 0, 0, 0, 400, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                                                CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0, "ARIAL"); };
  HFONT f = font(height);
  HGDIOBJ old = ::SelectObject(dc, f);
  SIZE extent{};
  ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  if (extent.cx > Width(area) && extent.cx > 0) {
    height = static_cast<int>(height * Width(area) * 0.9 / extent.cx);
    ::SelectObject(dc, old);
    ::DeleteObject(f);
    // A height of 0 would make GDI choose its default size, hence the minimum of 1. The first font
    // was deselected before being deleted, as a font must not be deleted while it is selected.
    f = font(std::max(height, 1));
    old = ::SelectObject(dc, f);
  }
  const COLORREF oldText = ::SetTextColor(dc, kValueColours[panel]);
  const COLORREF oldBack = ::SetBkColor(dc, RGB(255, 255, 255));
  const int oldMode = ::SetBkMode(dc, OPAQUE);
  RECT box = area;
  ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  ::SetBkMode(dc, oldMode);
  ::SetBkColor(dc, oldBack);
  ::SetTextColor(dc, oldText);
  ::SelectObject(dc, old);
  ::DeleteObject(f);
}

void CCountRateDisplay::DrawBar(HDC dc, const RECT& area, int panel) {
  RECT frame = area;
  ::DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // A system colour brush belongs to Windows and is not deleted here, unlike the solid brushes
  // made below.
  HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
  ::FrameRect(dc, &frame, face);
  // The sunken edge takes 2 pixels and this frame 1. DrawLabels relies on that total of 3 to line
  // its ticks up with the segments.
  InflateRect(&frame, -1, -1);
  ::FillRect(dc, &frame, face);
  for (const count_rate::BarSegment& s :
       count_rate::LayoutBar(m_shownValues[panel], m_startDecade[panel], m_endDecade[panel], frame)) {
    if (s.filled <= 0) continue;
    HBRUSH fill = ::CreateSolidBrush(count_rate::DecadeColour(s.decade));
    const RECT part{s.rect.left, s.rect.top, s.rect.left + s.filled, s.rect.bottom};
    ::FillRect(dc, &part, fill);
    ::DeleteObject(fill);
  }
}

void CCountRateDisplay::DrawLabels(HDC dc, const RECT& area, int panel) {
  ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_BTNFACE));
  const int s = m_startDecade[panel], e = m_endDecade[panel];
  // Also keeps the division by e - s below from dividing by zero.
  if (s >= e) return;
  // The bar's inner rectangle relative to the strip: frame edge 2 and face 1.
  RECT bar{}, strip{};
  GetControlRect(kPanels[panel].bar, &bar);
  GetControlRect(kPanels[panel].labels, &strip);
  // The bar lies between the spins while the strip runs the panel's full width, so the bar's start
  // is converted to the strip's coordinates.
  const int innerLeft = bar.left + 3 - strip.left, innerWidth = Width(bar) - 6;
  HFONT font = CreateFontByName("MS Sans Serif", 8);
  HGDIOBJ old = ::SelectObject(dc, font);
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  SIZE probe{};
  ::GetTextExtentPoint32A(dc, "1", 1, &probe);
  for (int i = s; i <= e; ++i) {
    // The same integer division as in LayoutBar, so ticks fall on the segment borders. Decades 2
    // to 5 over an inner width of 300 give offsets 0, 100, 200 and 300.
    const int x = area.left + innerLeft + (i - s) * innerWidth / (e - s);
    const RECT tick{x, area.top, x + 1, area.top + probe.cy / 2};
    ::FillRect(dc, &tick, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    const char* label = count_rate::DecadeLabel(i);
    SIZE size{};
    ::GetTextExtentPoint32A(dc, label, static_cast<int>(std::strlen(label)), &size);
    ::TextOutA(dc, x - size.cx / 2, area.top + 3 * probe.cy / 4, label, static_cast<int>(std::strlen(label)));
  }
  ::SetBkMode(dc, oldMode);
  ::SelectObject(dc, old);
  ::DeleteObject(font);
}

// Paints one owner-drawn control, found by its id; FALSE leaves an unknown control to the base
// class.
BOOL CCountRateDisplay::DrawItem(const DRAWITEMSTRUCT& item) {
  const int id = static_cast<int>(item.CtlID);
  if (int p = PanelOfControl(id, 0); p >= 0) return DrawValue(item.hDC, item.rcItem, p), TRUE;
  if (int p = PanelOfControl(id, 1); p >= 0) return DrawBar(item.hDC, item.rcItem, p), TRUE;
  if (int p = PanelOfControl(id, 2); p >= 0) return DrawLabels(item.hDC, item.rcItem, p), TRUE;
  for (const Choice& c : kChoices) {
    if (c.id != id) continue;
    // The button whose value equals the current setting is drawn as the chosen one, so a changed
    // setting needs a redraw of the whole group, which RedrawChoices requests.
    const int current = c.group == 0 ? m_unit : c.group == 1 ? m_state->averaging.load() : m_state->displayType.load();
    char text[64] = {};
    ::GetWindowTextA(item.hwndItem, text, sizeof text);
    DrawButtonFace(m_hWnd, item.hDC, item.rcItem, text, RGB(0, 0, 0), nullptr, 0, 0, FALSE, c.value == current, 1);
    return TRUE;
  }
  return FALSE;
}

LRESULT CCountRateDisplay::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kCountRateValuesMessage:
      OnValues();
      return 0;
    case WM_DRAWITEM:
      if (lParam && DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
      break;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // The worker posts these two as commands, so the message and the closing happen on the
      // window thread, where the window can be destroyed.
      if (id == kCountRateOverload || id == kCountRateOverTemperature) {
        ReportSystemResourcesError(id == kCountRateOverload ? IDS_FCS_LIGHT_TOO_HIGH : IDS_FCS_APD_TEMPERATURE);
        Close();
        return 0;
      }
      if (id == kCloseButton || id == IDCANCEL) {
        DestroyWindow();
        return 0;
      }
      if (HIWORD(wParam) == BN_CLICKED)
        for (const Choice& c : kChoices)
          if (c.id == id) {
            OnChoice(id);
            return 0;
          }
      break;
    }
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) {
        RECT window{};
        ::GetWindowRect(m_hWnd, &window);
        // The SetWindowPos below brings another WM_SIZE, which finds the accepted size already in
        // place and goes no further.
        const SIZE size = Layout(Width(window), Height(window));
        // Never smaller than the layout accepts.
        if (size.cx != Width(window) || size.cy != Height(window))
          ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
    case WM_SIZING: {
      RECT* r = reinterpret_cast<RECT*>(lParam);
      if (!r) break;
      const SIZE size = Layout(Width(*r), Height(*r));
      // The edge opposite the dragged one stays fixed. With right at 700 and left dragged to 400,
      // the accepted width of 440 puts left back to 260. A corner matches one vertical and one
      // horizontal test.
      const int edge = static_cast<int>(wParam);
      if (edge == kSizeTop || edge == kSizeTopLeft || edge == kSizeTopRight) r->top = r->bottom - size.cy;
      if (edge == kSizeBottom || edge == kSizeBottomLeft || edge == kSizeBottomRight) r->bottom = r->top + size.cy;
      if (edge == kSizeLeft || edge == kSizeTopLeft || edge == kSizeBottomLeft) r->left = r->right - size.cx;
      if (edge == kSizeRight || edge == kSizeTopRight || edge == kSizeBottomRight) r->right = r->left + size.cx;
      WritePlacement(*r);
      return TRUE;
    }
    case WM_MOVING:
      if (lParam) WritePlacement(*reinterpret_cast<const RECT*>(lParam));
      break;
    case WM_DESTROY:
      // Runs before the base class handles the message, while the controls and m_hWnd still exist.
      OnDestroy();
      break;
    default:
      break;
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
