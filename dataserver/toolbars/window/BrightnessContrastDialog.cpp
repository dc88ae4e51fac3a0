/*
 * Lets the user set brightness, contrast, gamma and the shape of the display curve for one channel
 * or for all of them. The values live in the lookup tables reached through m_tablesOwner; the
 * dialog's members are working copies bound to its edits and sliders. An input handler takes a use
 * of the tables, writes the change through a setter, redraws the curve picture and posts a notice
 * to the owner window. The picture is drawn off screen by RedrawCurve and copied to the window
 * during WM_PAINT. m_channel is the shared selection, with -1 for all channels, and the table mode
 * and shape flag decide which controls Layout shows and where.
 */
#include "dataserver/toolbars/window/BrightnessContrastDialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/toolbars/window/CurvePicture.h"
#include "platform/afx/Afx.h"
#include "platform/win/Dialogs.h"
#include "platform/win/IconMessages.h"
#include "platform/win/Resources.h"
#include "platform/win/WinUser.h"
#include "platform/base/Module.h"
#include "platform/win/gdi/WinGdi.h"

namespace {
constexpr DWORD kMsgContrastInitFailed = 0x12000D81u;  // "Unable to initialize the dialog box."
constexpr UINT kLessText = 4119, kMoreText = 3702;
// The picture is one pixel wide per table entry but half as high as the value range, so code that
// turns values into rows halves them and CurvePoint doubles them back.
constexpr int kCurveWidth = 256, kCurveHeight = 128, kContrastMargin = 6;

// One use of a counted table, dropped at the end of the scope.
template <class T>
class Held {
 public:
  // Takes over a use that the getter has already counted; no further use is added here. A null
  // pointer is accepted, and callers test for it through operator bool.
  explicit Held(T* object) : m_object(object) {}
  ~Held() {
    if (m_object) m_object->DropUse();
  }
  // A copy would drop the same use a second time.
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  T* operator->() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }
  T* get() const { return m_object; }

 private:
  T* m_object;
};

// Builds the dialog template as text, because the number of channel buttons comes from
// kMaxChannels. The positions are only starting points: Layout later moves the channel buttons,
// the two push buttons below them and the whole lower part.
std::string MakeContrastScript() {
  std::string s =
      "3038 DIALOGEX 0, 0, 236, 200\n"
      "STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
      "CAPTION \"Brightness and Contrast \"\n"
      "FONT 8, \"MS Sans Serif\"\n"
      "BEGIN\n"
      "    GROUPBOX \"\", 2009, 2, 0, 180, 80, NOT WS_VISIBLE\n"
      "    CONTROL \"#3148\", 3148, \"Static\", SS_ICON, 6, 8, 10, 10\n"
      "    CONTROL \"\", 1459, \"msctls_trackbar32\", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 18, 8, 124, 14\n"
      "    EDITTEXT 1450, 146, 8, 30, 12, ES_AUTOHSCROLL | NOT WS_VISIBLE\n"
      "    CONTROL \"#3149\", 3149, \"Static\", SS_ICON, 6, 26, 10, 10\n"
      "    CONTROL \"\", 1548, \"msctls_trackbar32\", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 18, 26, 124, 14\n"
      "    EDITTEXT 1538, 146, 26, 30, 12, ES_AUTOHSCROLL | NOT WS_VISIBLE\n";
  // Ids run upward from 1396 and must end before 1428, the id of "All", which leaves room for 32
  // buttons. The labels repeat after eight (i = 8 gives "Ch 1" again), but DrawOwnerButton paints
  // the name from ChannelName instead. All buttons start at one spot until Layout spreads them.
  for (int i = 0; i < CBrightnessContrastDialog::kMaxChannels; ++i)
    s += "    PUSHBUTTON \"Ch " + std::to_string(i % 8 + 1) + "\", " + std::to_string(1396 + i) +
         ", 6, 44, 20, 16, BS_OWNERDRAW\n";
  // The two group boxes are invisible and serve as rectangles to measure and move by. The gamma
  // controls and the knot controls share the same place, so Layout must never show both sets
  // together.
  s += "    PUSHBUTTON \"All\", 1428, 6, 62, 28, 14, BS_OWNERDRAW\n"
       "    PUSHBUTTON \"&Reset\", 1543, 40, 62, 36, 14\n"
       "    PUSHBUTTON \"&Close\", 2, 186, 4, 46, 14\n"
       "    PUSHBUTTON \"&More\", 1533, 186, 22, 46, 14\n"
       "    GROUPBOX \"\", 2010, 2, 82, 232, 116, NOT WS_VISIBLE\n"
       "    CONTROL \"Shape\", 2686, \"Static\", SS_OWNERDRAW, 6, 90, 64, 8\n"
       "    CONTROL \"Result\", 2600, \"Static\", SS_OWNERDRAW, 90, 90, 64, 8\n"
       "    PUSHBUTTON \"\", 1698, 6, 102, 4, 4, BS_OWNERDRAW | NOT WS_VISIBLE\n"
       "    LTEXT \"Intensity Screen\", 1431, 6, 186, 60, 8\n"
       "    LTEXT \"Intensity in Memory \", 1430, 110, 186, 70, 8\n"
       "    PUSHBUTTON \"&Ramp\", 2556, 186, 90, 44, 14, BS_OWNERDRAW\n"
       "    PUSHBUTTON \"&PolyLine\", 2509, 186, 106, 44, 14, BS_OWNERDRAW\n"
       "    PUSHBUTTON \"&Spline\", 2761, 186, 122, 44, 14, BS_OWNERDRAW\n"
       "    PUSHBUTTON \"&Gamma\", 1878, 186, 138, 44, 14, BS_OWNERDRAW\n"
       "    PUSHBUTTON \"Rese&t\", 2685, 186, 154, 44, 14, BS_OWNERDRAW\n"
       "    LTEXT \"&Gamma :\", 1881, 186, 170, 30, 8\n"
       "    EDITTEXT 1879, 186, 180, 24, 12, ES_AUTOHSCROLL\n"
       "    CONTROL \"\", 1880, \"msctls_trackbar32\", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 210, 180, 22, 12\n"
       "    LTEXT \"&Number of Knots :\", 2162, 186, 170, 46, 8\n"
       "    EDITTEXT 2161, 186, 180, 24, 12, ES_AUTOHSCROLL\n"
       "    CONTROL \"\", 2163, \"msctls_updown32\", UDS_ARROWKEYS, 210, 180, 9, 12\n"
       "END\n";
  return s;
}

UINT ContrastTemplate() {
  // A static initialiser runs once, so the script is registered on the first call and later
  // windows reuse it.
  static const bool entered = yrel::platform::AddDialogScript(AfxGetResourceHandle(), MakeContrastScript());
  (void)entered;
  return CBrightnessContrastDialog::kTemplate;
}

// The controls of the lower group, moved together.
constexpr int kLowerControls[] = {
    CBrightnessContrastDialog::kLowerGroup,      CBrightnessContrastDialog::kShapeLabel,
    CBrightnessContrastDialog::kResultLabel,     CBrightnessContrastDialog::kCurveAnchor,
    CBrightnessContrastDialog::kScreenLabel,     CBrightnessContrastDialog::kMemoryLabel,
    CBrightnessContrastDialog::kRampButton,      CBrightnessContrastDialog::kPolyLineButton,
    CBrightnessContrastDialog::kSplineButton,    CBrightnessContrastDialog::kGammaButton,
    CBrightnessContrastDialog::kResetShapeButton, CBrightnessContrastDialog::kGammaLabel,
    CBrightnessContrastDialog::kGammaEdit,       CBrightnessContrastDialog::kGammaSlider,
    CBrightnessContrastDialog::kKnotLabel,       CBrightnessContrastDialog::kKnotEdit,
    CBrightnessContrastDialog::kKnotSpin};
// These follow the shape flag alone. The gamma and knot controls also depend on the table mode and
// are shown separately, while the group box and the curve anchor stay hidden and are therefore
// left out.
constexpr int kShapeControls[] = {
    CBrightnessContrastDialog::kShapeLabel,    CBrightnessContrastDialog::kResultLabel,
    CBrightnessContrastDialog::kScreenLabel,   CBrightnessContrastDialog::kMemoryLabel,
    CBrightnessContrastDialog::kRampButton,    CBrightnessContrastDialog::kPolyLineButton,
    CBrightnessContrastDialog::kSplineButton,  CBrightnessContrastDialog::kGammaButton,
    CBrightnessContrastDialog::kResetShapeButton};

// Maps a shape button to its table mode, the reverse of the switch in OnInitDialog. An id outside
// the three listed cases gives the ramp, so a new shape needs an entry in both places.
int ModeOfButton(int id) {
  switch (id) {
    case CBrightnessContrastDialog::kPolyLineButton: return CChannelLookupTables::kPolyline;
    case CBrightnessContrastDialog::kSplineButton: return CChannelLookupTables::kSpline;
    case CBrightnessContrastDialog::kGammaButton: return CChannelLookupTables::kGamma;
    default: return CChannelLookupTables::kRamp;
  }
}
}  // namespace

CBrightnessContrastDialog::CBrightnessContrastDialog() = default;

CBrightnessContrastDialog::~CBrightnessContrastDialog() {
  // The window goes first, since its statics still show the symbol bitmaps deleted below.
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  if (m_curve) ::DeleteObject(m_curve);
  for (HBITMAP symbol : m_symbols)
    if (symbol) ::DeleteObject(symbol);
}

BOOL CBrightnessContrastDialog::Create(CWnd* owner) {
  // One object drives one window at a time; a second call while the window exists is refused.
  if ((m_hWnd && ::IsWindow(m_hWnd)) || !owner) return FALSE;
  return CreateTool(ContrastTemplate(), owner);
}

// Spreads the buttons evenly instead of filling rows of eight. Nine channels need (9 + 7) / 8 = 2
// rows and get (9 + 1) / 2 = 5 per row, so the rows hold 5 and 4. A count below 1 gives 0, which a
// caller must not divide by.
int CBrightnessContrastDialog::ButtonsPerRow(int count) {
  if (count < 1) return 0;
  const int rows = (count + 7) / 8;
  return (count + rows - 1) / rows;
}

// Gives the number of channels the user can choose between, not always the number in the tables: a
// single-channel display counts as one, and so does a dialog without tables. One channel means no
// channel buttons.
int CBrightnessContrastDialog::GetChannelCount() {
  if (!m_tablesOwner) return 1;
  Held<CChannelLookupTables> tables(m_tablesOwner->GetLookupTables());
  if (!tables || m_tablesOwner->IsSingleChannelDisplay()) return 1;
  return tables->GetChannelCount();
}

// Posted rather than sent, so the owner reacts after the current handler has returned and dropped
// its use of the tables. The window handle in lParam tells the owner which tool spoke.
void CBrightnessContrastDialog::NotifyOwner() {
  if (m_hWnd && ::IsWindow(m_hWnd) && m_owner && m_owner->m_hWnd && ::IsWindow(m_owner->m_hWnd))
    ::PostMessageA(m_owner->m_hWnd, WM_COMMAND, kNotifyCommand, reinterpret_cast<LPARAM>(m_hWnd));
}

BOOL CBrightnessContrastDialog::OnInitDialog() {
  const BOOL result = CImageToolDialog::OnInitDialog();
  Held<CChannelLookupTables> tables(m_tablesOwner ? m_tablesOwner->GetLookupTables() : nullptr);
  bool ok = m_owner && tables;
  if (ok) {
    m_brightness = tables->GetBrightness(m_channel);
    m_contrast = tables->GetContrast(m_channel);
    m_gamma = tables->GetGamma(m_channel);
    // Brings the stored count into the 2 to 100 range that the knot edit is bound to below.
    m_knotCount = std::clamp(tables->GetKnotCount(), 2, 100);
    const int count = GetChannelCount();
    // User value 0 holds the selection plus one, as SelectChannel writes it, so 0 means all
    // channels. A stored 3 gives index 2, and with only two channels left it is cut to index 1.
    const int selected = tables->GetUserValue(0) - 1;
    m_channel = count <= 1 || selected < 0 ? -1 : std::min(selected, count - 1);
    // In a mode without a button, such as kLevels, m_shapeButton keeps its earlier value, which
    // OnMore uses when the shape part is opened.
    switch (tables->GetTableMode()) {
      case CChannelLookupTables::kRamp: m_shapeButton = kRampButton; break;
      case CChannelLookupTables::kPolyline: m_shapeButton = kPolyLineButton; break;
      case CChannelLookupTables::kSpline: m_shapeButton = kSplineButton; break;
      case CChannelLookupTables::kGamma: m_shapeButton = kGammaButton; break;
      default: break;
    }
    // The controls are bound to the members by address. Code that assigns one of these members
    // itself has to call RefreshBinding afterwards, or the edit keeps showing the old number.
    ok = AddDoubleControl(&m_brightness, kBrightnessEdit, kBrightnessSlider, 0, 0.01, 100, 0, 1, 0.05, 0.1) &&
         AddDoubleControl(&m_contrast, kContrastEdit, kContrastSlider, 0, 0.01, 100, 0, 1, 0.05, 0.1) &&
         AddDoubleControl(&m_gamma, kGammaEdit, kGammaSlider, 0, 0.1, 1.0, 0.1, 2.0, 0.1, 0.1) &&
         AddIntControl(&m_knotCount, kKnotEdit, 0, kKnotSpin, 1, 1, 2, 100, 1, 10);
  }
  if (!ok) {
    ReportMessage(kMsgContrastInitFailed);
    DestroyWindow();
    return FALSE;
  }
  // Measured once, before Layout first resizes the box. Every Layout starts from this rectangle,
  // so repeated calls do not let the margins add up.
  GetControlRect(kUpperGroup, &m_upperGroup);
  RECT lower{};
  GetControlRect(kLowerGroup, &lower);
  m_lowerTop = lower.top;
  EnableControl(kMoreButton, m_viewOwner && m_viewOwner->IsShapeEditingAllowed());
  ShowControl(kCurveAnchor, FALSE);  // it only anchors the curve area
  ShowSliderSymbols();
  Layout();
  PlaceBesideOwner();
  RedrawCurve();
  return result;
}

// The symbols' statics show their pictures raw; the pictures' key colour
// becomes the dialog's face here.
void CBrightnessContrastDialog::ShowSliderSymbols() {
  // Each id names both the static control and the bitmap resource to show in it.
  const int ids[2] = {kBrightnessSymbol, kContrastSymbol};
  for (int i = 0; i < 2; ++i) {
    HWND symbol = ::GetDlgItem(m_hWnd, ids[i]);
    HBITMAP loaded = ::LoadBitmapA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(ids[i]));
    BITMAP size{};
    // A missing control or picture skips that symbol and leaves the dialog usable.
    if (!symbol || !loaded || !::GetObjectA(loaded, sizeof size, &size)) {
      if (loaded) ::DeleteObject(loaded);
      continue;
    }
    // The bitmap is made compatible with the screen because a fresh memory DC holds a monochrome
    // bitmap, and one made from it would lose the colours.
    HDC screen = ::GetDC(nullptr);
    HBITMAP faced = ::CreateCompatibleBitmap(screen, size.bmWidth, size.bmHeight);
    ::ReleaseDC(nullptr, screen);
    HDC dc = faced ? ::CreateCompatibleDC(nullptr) : nullptr;
    if (dc) {
      HGDIOBJ old = ::SelectObject(dc, faced);
      DrawBitmapEx(dc, loaded, RECT{0, 0, size.bmWidth, size.bmHeight}, nullptr, FALSE, TRUE);
      ::SelectObject(dc, old);
      ::DeleteDC(dc);
      if (HBITMAP previous = reinterpret_cast<HBITMAP>(
              ::SendMessageA(symbol, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(faced))))
        ::DeleteObject(previous);
      if (m_symbols[i]) ::DeleteObject(m_symbols[i]);
      // The dialog keeps the handle because the static shows the bitmap without owning it; the
      // destructor deletes it.
      m_symbols[i] = faced;
    } else if (faced) {
      ::DeleteObject(faced);
    }
    ::DeleteObject(loaded);
  }
}

std::string CBrightnessContrastDialog::ChannelName(int channel) {
  CSafeString name;
  Held<CChannelColorTable> colours(m_tablesOwner ? m_tablesOwner->GetColorTable() : nullptr);
  // Falls back to a number counted from 1 when there is no colour table or it has no name: channel
  // 0 becomes "Ch 1".
  if (!colours || !colours->GetChannelName(name, channel)) name.Format("Ch %ld", static_cast<long>(channel) + 1);
  return static_cast<const char*>(name);
}

// The caption names what the sliders act on: a channel's name, or all of them.
void CBrightnessContrastDialog::ShowChannelInCaption() {
  if (!m_hWnd) return;
  // With a single channel the caption shows that channel's name even when m_channel is -1, since
  // "All Channels" would say nothing.
  const std::string what = m_channel >= 0 ? ChannelName(m_channel) : GetChannelCount() > 1 ? "All Channels" : ChannelName(0);
  ::SetWindowTextA(m_hWnd, ("Brightness and Contrast " + what).c_str());
}

// Recomputes which controls are visible, where they stand and how tall the window is, from the
// channel count, the shape flag and the table mode. Handlers that change one of these must change
// the tables first and call this afterwards, because it reads the state from there.
void CBrightnessContrastDialog::Layout() {
  if (!m_hWnd) return;
  ShowChannelInCaption();
  Held<CChannelLookupTables> tables(m_tablesOwner ? m_tablesOwner->GetLookupTables() : nullptr);
  const int count = std::clamp(GetChannelCount(), 0, kMaxChannels);
  // The number of channels may have dropped since the selection was made; a selection that no
  // longer exists becomes all channels.
  if (m_channel >= count) m_channel = -1;
  const bool shape = tables && tables->GetShapeFlag();
  const int mode = tables ? tables->GetTableMode() : 0;
  BeginControlLayout();
  ShowControl(kBrightnessEdit, TRUE);
  ShowControl(kContrastEdit, TRUE);
  for (int id : kShapeControls) ShowControl(id, shape);
  // Polyline and spline have a variable number of knots and gamma has its exponent; the ramp shows
  // neither set. The two flags exclude each other, as the controls overlap.
  const bool knots = shape && (mode == CChannelLookupTables::kPolyline || mode == CChannelLookupTables::kSpline);
  const bool gamma = shape && mode == CChannelLookupTables::kGamma;
  for (int id : {kKnotLabel, kKnotEdit, kKnotSpin}) ShowControl(id, knots);
  for (int id : {kGammaLabel, kGammaEdit, kGammaSlider}) ShowControl(id, gamma);
  // Channel buttons in rows spread over the upper group.
  RECT first{}, all{}, reset{};
  GetControlRect(kFirstChannelButton, &first);
  GetControlRect(kAllButton, &all);
  GetControlRect(kResetButton, &reset);
  const int height = first.bottom - first.top;
  const bool buttons = count > 1;
  // With a single channel both numbers stay 0. The conditional keeps ButtonsPerRow's result from
  // being used as a zero divisor.
  const int perRow = buttons ? ButtonsPerRow(count) : 0;
  const int rows = buttons ? (count + perRow - 1) / perRow : 0;
  const int left = m_upperGroup.left + kContrastMargin, width = m_upperGroup.right - m_upperGroup.left - 2 * kContrastMargin;
  // The first channel button never leaves this height, so it can serve as the fixed reference on
  // each call.
  const int top = first.top;
  for (int i = 0; i < kMaxChannels; ++i) {
    const bool shown = buttons && i < count;
    ShowControl(kFirstChannelButton + i, shown);
    if (!shown) continue;
    const int row = i / perRow, column = i % perRow;
    // Multiplying before dividing spreads the rounding over the row. With a width of 100 and three
    // columns the left edges fall at 0, 33 and 66 and the last cell ends at 100; taking 2 off the
    // right leaves a gap between neighbours.
    const RECT r{left + width * column / perRow, top + row * (height + 2), left + width * (column + 1) / perRow - 2,
                 top + row * (height + 2) + height};
    MoveControl(kFirstChannelButton + i, r);
  }
  ShowControl(kAllButton, buttons);
  // Without channel buttons rows is 0, so Reset moves up into their row. It keeps its place to the
  // right of "All" even while that button is hidden.
  const int follow = top + rows * (height + 2);
  const RECT allAt{left, follow, left + (all.right - all.left), follow + (all.bottom - all.top)};
  MoveControl(kAllButton, allAt);
  const RECT resetAt{allAt.right + kContrastMargin, follow, allAt.right + kContrastMargin + (reset.right - reset.left),
                     follow + (reset.bottom - reset.top)};
  MoveControl(kResetButton, resetAt);
  RECT group = m_upperGroup;
  group.bottom = resetAt.bottom + kContrastMargin;
  MoveControl(kUpperGroup, group);
  // The lower group follows the upper group's height.
  RECT lower{};
  GetControlRect(kLowerGroup, &lower);
  // The shift is relative to where the lower group stands now, and the group itself is in the
  // list. A second Layout with nothing changed therefore gives 0 and moves nothing.
  const int dy = group.bottom + 2 - lower.top;
  for (int id : kLowerControls) OffsetControl(id, 0, dy);
  EndControlLayout();
  SetControlText(kMoreButton, [&] {
    CSafeString text;
    LoadModuleString(shape ? kLessText : kMoreText, text);
    return std::string(static_cast<const char*>(text));
  }().c_str());
  // Read again because the group has been moved since the last measurement, and the window height
  // depends on its new bottom.
  GetControlRect(kLowerGroup, &lower);
  RECT client{}, window{};
  ::GetClientRect(m_hWnd, &client);
  ::GetWindowRect(m_hWnd, &window);
  // SetWindowPos takes the outer size, so the height of the caption and borders is added to the
  // client height wanted.
  const int frame = (window.bottom - window.top) - (client.bottom - client.top);
  // With the shape part closed the window ends just below the upper group, which cuts off the
  // lower one.
  const int bottom = (shape ? lower.bottom : group.bottom) + kContrastMargin;
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, bottom + frame,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Makes a channel current: reads its values into the sliders, stores the selection in the tables
// and tells the owner. A negative or too large index selects all channels. It also works before
// the window exists, when just the tables and members are updated.
void CBrightnessContrastDialog::SelectChannel(int channel) {
  Held<CChannelLookupTables> tables(m_tablesOwner ? m_tablesOwner->GetLookupTables() : nullptr);
  if (!tables) return;
  m_channel = channel < 0 || channel >= GetChannelCount() ? -1 : channel;
  m_brightness = tables->GetBrightness(m_channel);
  m_contrast = tables->GetContrast(m_channel);
  m_gamma = tables->GetGamma(m_channel);
  if (m_hWnd)
    for (int id : {kBrightnessEdit, kContrastEdit, kGammaEdit}) RefreshBinding(id);
  // The setters get the values just shown, under the same channel argument as the getters, so
  // table and sliders agree after the switch.
  tables->SetBrightness(m_channel, m_brightness);
  tables->SetContrast(m_channel, m_contrast);
  tables->SetGamma(m_channel, m_gamma);
  // Stored plus one so that all channels, -1, becomes 0; OnInitDialog subtracts it again.
  tables->SetUserValue(0, m_channel + 1);
  ShowChannelInCaption();
  if (m_hWnd) {
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    // Both legends are drawn in colours that depend on the selected channel.
    for (int id : {kShapeLabel, kResultLabel}) RedrawControl(id, FALSE);
  }
  RedrawCurve();
  NotifyOwner();
}

// Pulls the current values from the tables into the dialog after a change made elsewhere. Unlike
// the input handlers it calls no setter and does not notify the owner itself. FALSE means there is
// no window or there are no tables to read.
BOOL CBrightnessContrastDialog::Refresh() {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return FALSE;
  Held<CChannelLookupTables> tables(m_tablesOwner ? m_tablesOwner->GetLookupTables() : nullptr);
  if (!tables) return FALSE;
  if (m_channel >= GetChannelCount()) m_channel = -1;
  m_brightness = tables->GetBrightness(m_channel);
  m_contrast = tables->GetContrast(m_channel);
  m_gamma = tables->GetGamma(m_channel);
  for (int id : {kBrightnessEdit, kContrastEdit, kGammaEdit}) RefreshBinding(id);
  Layout();
  RedrawCurve();
  return TRUE;
}

// Runs after a bound member has received its new value and passes that value on to the tables. The
// knot count takes no channel, unlike the other three. When a setter returns 0, neither the
// picture nor the owner is bothered.
void CBrightnessContrastDialog::OnBoundValueChanged(int editId) {
  Held<CChannelLookupTables> tables(m_tablesOwner ? m_tablesOwner->GetLookupTables() : nullptr);
  if (!tables) return;
  int ok = 1;
  if (editId == kBrightnessEdit) ok = tables->SetBrightness(m_channel, m_brightness);
  else if (editId == kContrastEdit) ok = tables->SetContrast(m_channel, m_contrast);
  else if (editId == kGammaEdit) ok = tables->SetGamma(m_channel, m_gamma);
  else if (editId == kKnotEdit) ok = tables->SetKnotCount(m_knotCount);
  else return;
  if (!ok) return;
  RedrawCurve();
  NotifyOwner();
}

void CBrightnessContrastDialog::OnReset() {
  Held<CChannelLookupTables> tables(m_tablesOwner ? m_tablesOwner->GetLookupTables() : nullptr);
  if (!tables) return;
  // 0.5 is the middle of the 0 to 1 range. Gamma and the curve's shape are left alone;
  // OnResetShape deals with those.
  m_brightness = m_contrast = 0.5;
  if (m_hWnd)
    for (int id : {kBrightnessEdit, kContrastEdit}) RefreshBinding(id);
  tables->SetBrightness(m_channel, 0.5);
  tables->SetContrast(m_channel, 0.5);
  RedrawCurve();
  NotifyOwner();
}

void CBrightnessContrastDialog::OnMore() {
  {
    Held<CChannelLookupTables> tables(m_tablesOwner ? m_tablesOwner->GetLookupTables() : nullptr);
    if (!tables) return;
    const int shape = tables->GetShapeFlag() ? 0 : 1;
    tables->SetShapeFlag(shape);
    // Opening returns to the shape chosen last, and closing switches to kLevels without touching
    // m_shapeButton. After Spline, one press gives kLevels and the next gives kSpline again.
    tables->SetTableMode(shape ? ModeOfButton(m_shapeButton) : CChannelLookupTables::kLevels);
  }
  RedrawCurve();
  Layout();
  NotifyOwner();
}

void CBrightnessContrastDialog::OnShape(int buttonId) {
  {
    Held<CChannelLookupTables> tables(m_tablesOwner ? m_tablesOwner->GetLookupTables() : nullptr);
    if (!tables) return;
    // The mode must be in the tables before Layout runs, as Layout reads it to choose between the
    // knot and gamma controls.
    tables->SetTableMode(ModeOfButton(buttonId));
  }
  // Set before the redraw, because DrawOwnerButton compares each id with it to paint the chosen
  // button as pressed.
  m_shapeButton = buttonId;
  if (m_hWnd)
    for (int id : {kRampButton, kPolyLineButton, kSplineButton, kGammaButton}) RedrawControl(id, FALSE);
  Layout();
  RedrawCurve();
  NotifyOwner();
}

void CBrightnessContrastDialog::OnResetShape() {
  Held<CChannelLookupTables> tables(m_tablesOwner ? m_tablesOwner->GetLookupTables() : nullptr);
  if (!tables) return;
  // In gamma mode the shape is a single number, and 1.0 is its neutral value, a straight line. The
  // other modes leave the work to the tables' own ResetShape.
  if (tables->GetTableMode() == CChannelLookupTables::kGamma) {
    m_gamma = 1.0;
    tables->SetGamma(m_channel, 1.0);
    if (m_hWnd) RefreshBinding(kGammaEdit);
  } else {
    tables->ResetShape(m_channel);
  }
  RedrawCurve();
  NotifyOwner();
}

// Takes just the top left corner from the anchor control; the size is fixed in pixels, since the
// picture maps one pixel to one table entry whatever the dialog font. Without a window the
// rectangle starts at 0, 0.
RECT CBrightnessContrastDialog::GetCurveRect() const {
  RECT anchor{};
  if (m_hWnd) const_cast<CBrightnessContrastDialog*>(this)->GetControlRect(kCurveAnchor, &anchor);
  return RECT{anchor.left, anchor.top, anchor.left + kCurveWidth, anchor.top + kCurveHeight};
}

// Turns client coordinates into table coordinates with y pointing up, two values per row. The
// bottom row, r.bottom - 1, gives 0 and the top row gives 128 * 2 - 2 = 254. Nothing is clamped,
// so a drag that leaves the picture yields values outside the table's range.
POINT CBrightnessContrastDialog::CurvePoint(POINT mouse) const {
  const RECT r = GetCurveRect();
  return POINT{mouse.x - r.left, (r.bottom - mouse.y) * 2 - 2};
}

COLORREF CBrightnessContrastDialog::ResultColor(int channel) {
  Held<CChannelColorTable> colours(m_tablesOwner ? m_tablesOwner->GetColorTable() : nullptr);
  // All channels borrow the colour of channel 0, the channel whose curve RedrawCurve then draws.
  return colours ? static_cast<COLORREF>(colours->GetChannelColor(channel < 0 ? 0 : channel)) : RGB(255, 255, 255);
}

COLORREF CBrightnessContrastDialog::ShapeColor(int channel) {
  Held<CChannelColorTable> colours(m_tablesOwner ? m_tablesOwner->GetColorTable() : nullptr);
  if (channel < 0 || !colours) return RGB(255, 255, 255);
  // Halves each colour part so that the shape curve looks darker than the result. The mask removes
  // the bit that the shift carries in from the neighbouring part: 0xFF8001 becomes 0x7FC000 and
  // then 0x7F4000.
  return (static_cast<COLORREF>(colours->GetChannelColor(channel)) >> 1) & 0x7F7F7F;
}

// Draws the curves and knots into m_curve and invalidates their area; PaintCurve puts them on
// screen later. Call it after the tables have changed. With the shape part closed it does nothing.
void CBrightnessContrastDialog::RedrawCurve() {
  if (!m_hWnd) return;
  Held<CChannelLookupTables> tables(m_tablesOwner ? m_tablesOwner->GetLookupTables() : nullptr);
  if (!tables || !tables->GetShapeFlag()) return;
  const int channel = m_channel < 0 ? 0 : m_channel;
  BYTE raw[256], finished[256];
  // The last argument selects the raw table, drawn as "Shape", or the finished one, drawn as
  // "Result". If either is unavailable the previous picture stays.
  if (!tables->GetTable8(channel, raw, 1) || !tables->GetTable8(channel, finished, 0)) return;
  // Created on first need and reused for every later drawing; the destructor deletes it.
  if (!m_curve && !(m_curve = CreateCurvePicture(kCurveWidth, kCurveHeight))) return;
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, m_curve);
  ClearCurvePicture(dc, kCurveWidth, kCurveHeight);
  const COLORREF shapeColour = ShapeColor(m_channel), resultColour = ResultColor(m_channel);
  DrawCurve(dc, raw, kCurveHeight, shapeColour);
  // Drawn second, so the result covers the shape where both curves coincide.
  DrawCurve(dc, finished, kCurveHeight, resultColour);
  HBRUSH knotBrush = ::CreateSolidBrush(shapeColour);
  int knot[2];
  // GetKnot returning 0 marks the end of the list, so no count is needed.
  for (int k = 0; tables->GetKnot(channel, k, knot); ++k) {
    // The reverse of CurvePoint: value 0 lands on row 127 and value 255 on 128 - 127 - 1 = row 0.
    const int x = knot[0], y = kCurveHeight - knot[1] / 2 - 1;
    const RECT square{x - 3, y - 3, x + 3, y + 3};
    ::FillRect(dc, &square, knotBrush);
  }
  ::DeleteObject(knotBrush);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  const RECT r = GetCurveRect();
  ::InvalidateRect(m_hWnd, &r, FALSE);
}

void CBrightnessContrastDialog::PaintCurve(HDC dc) {
  Held<CChannelLookupTables> tables(m_tablesOwner ? m_tablesOwner->GetLookupTables() : nullptr);
  if (!m_curve || !tables || !tables->GetShapeFlag()) return;
  const RECT r = GetCurveRect();
  HDC memory = ::CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(memory, m_curve);
  ::BitBlt(dc, r.left, r.top, kCurveWidth, kCurveHeight, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
}

// "Shape" and "Result" draw as legends: a line in their colour from 5 to 50
// pixels into the label, halfway down, and the text after it.
void CBrightnessContrastDialog::DrawLegend(const DRAWITEMSTRUCT* item) {
  const RECT r = item->rcItem;
  FillRectBrush(item->hDC, r, ::GetSysColor(COLOR_BTNFACE));
  // The same colour functions as in RedrawCurve keep the legend and the curves matched.
  const COLORREF colour = item->CtlID == static_cast<UINT>(kShapeLabel) ? ShapeColor(m_channel) : ResultColor(m_channel);
  const int y = (r.top + r.bottom) / 2;
  HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldPen = ::SelectObject(item->hDC, pen);
  ::MoveToEx(item->hDC, r.left + 5, y, nullptr);
  ::LineTo(item->hDC, r.left + 50, y);
  ::SelectObject(item->hDC, oldPen);
  ::DeleteObject(pen);
  char text[64] = {};
  ::GetWindowTextA(item->hwndItem, text, sizeof text);
  HGDIOBJ oldFont = nullptr;
  // Uses the dialog's font when it has one, and remembers the old font so that the DC is handed
  // back as it came.
  if (HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0))) oldFont = ::SelectObject(item->hDC, font);
  ::SetBkMode(item->hDC, TRANSPARENT);
  ::SetTextColor(item->hDC, ::GetSysColor(COLOR_BTNTEXT));
  RECT place{r.left + 55, r.top, r.right, r.bottom};
  ::DrawTextA(item->hDC, text, -1, &place, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  if (oldFont) ::SelectObject(item->hDC, oldFont);
}

// Starts dragging a knot if the press is near one. Gamma and kLevels are turned away. With all
// channels selected, the knots of channel 0, the ones on screen, are tested.
void CBrightnessContrastDialog::MouseDown(POINT point) {
  Held<CChannelLookupTables> tables(m_tablesOwner ? m_tablesOwner->GetLookupTables() : nullptr);
  if (!tables || !tables->GetShapeFlag()) return;
  const int mode = tables->GetTableMode();
  if (mode != CChannelLookupTables::kRamp && mode != CChannelLookupTables::kPolyline &&
      mode != CChannelLookupTables::kSpline)
    return;
  const POINT p = CurvePoint(point);
  int index = -1;
  double distance = 1e10;
  // The point is in table coordinates, where one pixel counts as one across and two upwards.
  if (tables->HitTestKnot(m_channel < 0 ? 0 : m_channel, p.x, p.y, &index, &distance) && distance < 15) {
    m_dragKnot = index;
    // Capture keeps the moves and the button release coming when the mouse leaves the window.
    if (m_hWnd) ::SetCapture(m_hWnd);
  }
}

void CBrightnessContrastDialog::MouseMove(POINT point) {
  if (m_dragKnot < 0) return;
  Held<CChannelLookupTables> tables(m_tablesOwner ? m_tablesOwner->GetLookupTables() : nullptr);
  if (!tables) return;
  const POINT p = CurvePoint(point);
  if (m_channel >= 0) {
    // A refused position changes nothing, so the redraw and the notice are skipped.
    if (!tables->SetKnot(m_channel, m_dragKnot, p.x, p.y)) return;
  } else {
    // SetKnot is called per channel, so for all channels the same knot index is moved in each. A
    // refusal ends the loop, but the redraw still follows because earlier channels may have moved.
    for (int c = 0; c < tables->GetChannelCount(); ++c)
      if (!tables->SetKnot(c, m_dragKnot, p.x, p.y)) break;
  }
  if (tables->GetTableMode() == CChannelLookupTables::kGamma && m_hWnd) {
    m_gamma = tables->GetGamma(m_channel);
    RefreshBinding(kGammaEdit);
  }
  RedrawCurve();
  NotifyOwner();
}

void CBrightnessContrastDialog::MouseUp() {
  // Also reached on releases without a drag, so capture is given up only when a knot was held and
  // this window has it.
  if (m_dragKnot >= 0 && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_dragKnot = -1;
}

BOOL CBrightnessContrastDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    switch (id) {
      // The Close button has id 2, which is IDCANCEL. The command is finished here and does not go
      // on to the base class.
      case IDCANCEL: SetAttachment1(nullptr); return TRUE;
      case kResetButton: OnReset(); return TRUE;
      case kMoreButton: OnMore(); return TRUE;
      case kRampButton:
      case kPolyLineButton:
      case kSplineButton:
      case kGammaButton: OnShape(id); return TRUE;
      case kResetShapeButton: OnResetShape(); return TRUE;
      case kAllButton: SelectChannel(-1); return TRUE;
      default:
        // The channel buttons have consecutive ids, so the offset from the first one is the
        // channel index.
        if (id >= kFirstChannelButton && id < kFirstChannelButton + kMaxChannels) {
          SelectChannel(id - kFirstChannelButton);
          return TRUE;
        }
    }
  }
  return CImageToolDialog::OnCommand(wParam, lParam);
}

void CBrightnessContrastDialog::DrawOwnerButton(const DRAWITEMSTRUCT* item) {
  const int id = static_cast<int>(item->CtlID);
  const RECT r = item->rcItem;
  const bool pressed = (item->itemState & ODS_SELECTED) != 0;
  if (id >= kFirstChannelButton && id < kFirstChannelButton + kMaxChannels) {
    const int channel = id - kFirstChannelButton;
    const std::string name = ChannelName(channel);
    // The pressed look also marks the selected channel, so it stays down after the mouse is
    // released.
    DrawButtonFace(m_hWnd, item->hDC, r, name.c_str(), RGB(0, 0, 0), nullptr, 0, 0, FALSE, pressed || channel == m_channel, 1);
    RECT band{r.left + 5, r.bottom - 12, r.right - 5, r.bottom - 4};
    // The colour band matches the result curve of that channel.
    HBRUSH brush = ::CreateSolidBrush(ResultColor(channel));
    ::FillRect(item->hDC, &band, brush);
    ::DeleteObject(brush);
    return;
  }
  const char* text = id == kAllButton      ? "All"
                     : id == kRampButton   ? "&Ramp"
                     : id == kPolyLineButton ? "&PolyLine"
                     : id == kSplineButton ? "&Spline"
                     : id == kGammaButton  ? "&Gamma"
                     : id == kResetShapeButton ? "Rese&t"
                                               : "";
  const UINT picture = id == kRampButton        ? 1103
                       : id == kPolyLineButton  ? 1102
                       : id == kSplineButton    ? 1105
                       : id == kGammaButton     ? 1101
                       : id == kResetShapeButton ? 1104
                                                : 0;
  // "All" and the current shape button stay down as a lasting choice. The shape reset is no choice
  // and looks pressed only while it is held.
  const bool down = pressed || (id == kAllButton && m_channel < 0) || id == m_shapeButton;
  DrawPictureButtonFace(m_hWnd, item->hDC, r, text, picture, down);
}

LRESULT CBrightnessContrastDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item && item->CtlType == ODT_BUTTON) {
        DrawOwnerButton(item);
        return TRUE;
      }
      if (item && item->CtlType == ODT_STATIC) {
        DrawLegend(item);
        return TRUE;
      }
      break;
    }
    // Coordinates are sign-extended because a captured mouse can be left of or above the client
    // area: a low word of 65531 means -5.
    case WM_LBUTTONDOWN: MouseDown(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}); return 0;
    case WM_MOUSEMOVE:
      if (wParam & MK_LBUTTON) MouseMove(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_LBUTTONUP: MouseUp(); return 0;
    case WM_PAINT: {
      // The base class paints first and completes the update. The curve then goes on top through a
      // separate DC, which is not clipped to the update region, so the background cannot cover it.
      const LRESULT result = CImageToolDialog::WindowProc(message, wParam, lParam);
      if (HDC dc = ::GetDC(m_hWnd)) {
        PaintCurve(dc);
        ::ReleaseDC(m_hWnd, dc);
      }
      return result;
    }
    default: break;
  }
  return CImageToolDialog::WindowProc(message, wParam, lParam);
}
