/*
 * Lets the user view, compose, store and delete the beam paths of the method database.
 * OnInitDialog reads the channel count and laser lines from the device and fills the combo box,
 * then Load copies the chosen path into the fields. Clicks on the picture go through HitTest to a
 * menu of the device's filter names, and ApplyChoice puts the pick into the fields alone; Store
 * writes them to the database after Validate and the save dialog. The database calls work on the
 * path BeamPathMoveSilent last found, so a move comes before reading, overwriting or deleting.
 */
#include "fcs/methodui/dialogs/BeamPathDefinitionDialog.h"

#include <cstdio>

#include "fcs/methodui/FluxpanelResource.h"
#include "interfaces/controls/OutsideControls.h"
#include "platform/afx/DataExchange.h"
#include "platform/base/Module.h"
#include "platform/base/Resources.h"
#include "platform/win/Controls.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr int kBeamPath = 1011, kAdjustment = 1225, kElementTexts = 1035;  // 1035 to 1038
constexpr int kChannel1 = 1023, kChannel2 = 1021, kFirstBox = 1047, kFirstLaserName = 1062;
constexpr int kFrame = 1025, kLaserFrame = 1027;
// In element order, the same as m_elements and the texts from 1035: main splitter, secondary
// splitter, emission filter 1, emission filter 2. HitTest, the menu and ApplyChoice share this
// index.
constexpr int kIcons[4] = {1029, 1031, 1033, 1034};
constexpr int kSaveName = 1040;
// The menu commands 32772 to 32779 stand for the up to eight names in m_choices.
constexpr UINT kMenu = 152, kCursor = 153, kFirstChoice = 32772, kChoices = 8;
constexpr LONG kDeleted = 500, kOverwritten = 501, kAdded = 502;

bool Is(const CString& text, const char* name) { return text == name; }  // exact, case-sensitive

// Where this module's resources are kept: the framework's handle, else the program's.
HINSTANCE ResourceModule() {
  HINSTANCE module = AfxGetResourceHandle();
  return module ? module : ::GetModuleHandleA(nullptr);
}

// Trailing blanks must go because Is compares exactly: "Mirror " would not count as "Mirror".
CString Trimmed(CString text) {
  text.TrimRight();
  return text;
}

}  // namespace

// These are OLE controls whose clicks and mouse moves arrive as events through this map, not as
// WM_COMMAND in OnCommand.
BEGIN_EVENTSINK_MAP(CBeamPathDefinitionDlg, CHostedDialog)
  ON_EVENT(CBeamPathDefinitionDlg, 1000, outside::kClick, OnClickStore, VTS_NONE)
  ON_EVENT(CBeamPathDefinitionDlg, 1002, outside::kClick, OnClickDelete, VTS_NONE)
  ON_EVENT(CBeamPathDefinitionDlg, 1025, outside::kMouseMove, OnFrameMouseMove, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
  ON_EVENT(CBeamPathDefinitionDlg, 1025, outside::kMouseDown, OnFrameMouseDown, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
  ON_EVENT(CBeamPathDefinitionDlg, 1025, outside::kMouseUp, OnFrameMouseUp, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
END_EVENTSINK_MAP()

CBeamPathDefinitionDlg::CBeamPathDefinitionDlg(CWnd* parent) : CHostedDialog(kTemplate, parent) {}

// UpdateData runs this in both directions. A channel name over 20 characters makes
// UpdateData(TRUE) fail, and Validate then stops.
void CBeamPathDefinitionDlg::DoDataExchange(CDataExchange* exchange) {
  DDX_CBString(exchange, kBeamPath, m_name);
  DDX_Text(exchange, kAdjustment, m_adjustment);
  for (int e = 0; e < 4; ++e) DDX_Text(exchange, kElementTexts + e, *m_elements[e]);
  DDX_Text(exchange, kChannel1, m_channel1);
  DDV_MaxChars(exchange, m_channel1, 20);
  DDX_Text(exchange, kChannel2, m_channel2);
  DDV_MaxChars(exchange, m_channel2, 20);
  for (int i = 0; i < kLineSlots; ++i) DDX_Check(exchange, kFirstBox + i, m_lines[i]);
}

void CBeamPathDefinitionDlg::ShowControl(int id, BOOL show) {
  if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

// The order matters: the channel count decides what is shown and hit, Load compares against the
// wavelengths from ReadLaserLines, and it takes its name from the filled combo box.
BOOL CBeamPathDefinitionDlg::OnInitDialog() {
  CHostedDialog::OnInitDialog();
  CFcsServerLink* link = GetLink();
  m_channels = FcsCall([&] { return link->device.driver.GetNumberChannels(); });
  if (m_channels <= 1)
    for (int id : {1031, 1034, 1083, 1102, 1087, 1021, 1220}) ShowControl(id, FALSE);
  // Gives a control's rectangle in the dialog's client coordinates. A missing control gives an
  // empty rectangle, which no point can hit.
  auto clientRect = [&](int id) {
    RECT r{};
    if (HWND control = ::GetDlgItem(m_hWnd, id)) {
      ::GetWindowRect(control, &r);
      ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
  };
  for (int e = 0; e < 4; ++e)
    if (m_channels > 1 || e == kMainSplitter || e == kEmissionFilter1) m_hitRects[e] = clientRect(kIcons[e]);
  const RECT frame = clientRect(kFrame);
  // The frame's mouse events count from its own corner; HitTest adds this origin to compare them
  // with the icon rectangles.
  m_frameOrigin = POINT{frame.left, frame.top};
  const RECT lines = clientRect(kLaserFrame);
  // The full height is noted before ReadLaserLines resizes the frame. Later runs compute from this
  // value, so repeated calls do not shrink the frame further.
  m_laserFrameHeight = lines.bottom - lines.top;
  m_hover = 0;
  ReadLaserLines();
  FillBeamPathCombo(TRUE, nullptr);
  Load();
  return TRUE;
}

// Shows one name and one check box for each line the device offers and hides the other slots. It
// runs again when the device reports a change, so it must set both the shown and the hidden state.
void CBeamPathDefinitionDlg::ReadLaserLines() {
  CFcsServerLink* link = GetLink();
  CKqvProxy<IFcsDevice>& device = link->device.driver;
  m_lineCount = FcsCall([&] { return device.GetNumberAttenuators(); });
  m_wavelengths.clear();
  for (int i = 0; i < kLineSlots; ++i) {
    bool shown = i < m_lineCount;
    if (shown) {
      CString laser;
      double wavelength = 0;
      shown = FcsCall([&] {
        laser = device.GetLaserNameForAttenuator(static_cast<LONG>(i));
        wavelength = device.GetAttenuatorWavelength(static_cast<LONG>(i));
        return true;
      });
      if (shown) {
        // The index in m_wavelengths equals the slot number, because reading ends at the first
        // failure. The value is kept unrounded in metres, since Load compares it exactly; the box
        // shows whole nanometres.
        m_wavelengths.push_back(wavelength);
        char text[32];
        std::snprintf(text, sizeof text, "%d nm", static_cast<int>(wavelength * 1e9));
        ::SetDlgItemTextA(m_hWnd, kFirstLaserName + i, laser);
        ::SetDlgItemTextA(m_hWnd, kFirstBox + i, text);
      } else {
        // Lowering the count makes the test at the top of the loop fail for the slots that follow,
        // so they are hidden as well.
        m_lineCount = i;  // the lines after a failed one are not offered
      }
    }
    ShowControl(kFirstLaserName + i, shown);
    ShowControl(kFirstBox + i, shown);
    if (!shown) {
      // The box itself is cleared along with the member; otherwise the next UpdateData(TRUE) would
      // bring back the tick of a hidden line.
      m_lines[i] = 0;
      ::CheckDlgButton(m_hWnd, kFirstBox + i, BST_UNCHECKED);
    }
  }
  if (HWND frame = ::GetDlgItem(m_hWnd, kLaserFrame)) {
    RECT r{};
    ::GetWindowRect(frame, &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    // The frame loses one slot's share of its full height for each line short of kLineSlots: two
    // short gives k = -2. Below three lines, four shares are taken off whatever the count.
    const int k = m_lineCount < 3 ? -4 : static_cast<int>(m_lineCount) - kLineSlots;
    const int bottom = r.top + m_laserFrameHeight + (m_laserFrameHeight / kLineSlots) * k;
    ::SetWindowPos(frame, nullptr, 0, 0, r.right - r.left, bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
  }
}

void CBeamPathDefinitionDlg::OnThrowPropertyEvent(long eventNumber, const char*, long propertyNumber, VARIANT*) {
  // The window test keeps events that arrive without a window from touching controls. Ticks of
  // lines still offered stay as they are, since Load is not run.
  if (m_hWnd && eventNumber == 22 && propertyNumber == 1) ReadLaserLines();
}

void CBeamPathDefinitionDlg::Load() {
  if (!GetComboText(kBeamPath, m_name)) return;
  // Everything is cleared first, so nothing of the previously shown path remains when the new one
  // has fewer entries or is not found.
  m_adjustment.Empty();
  for (CString* element : m_elements) element->Empty();
  m_channel1.Empty(), m_channel2.Empty();
  for (int& line : m_lines) line = 0;
  CFcsServerLink* link = GetLink();
  CKqvProxy<IFcsBeamPath>& path = link->methodDatabase.beamPath.driver;
  FcsCall([&] {
    if (!link->methodDatabase.driver.BeamPathMoveSilent(m_name)) return;
    const DATE adjusted = path.get_PinholeAdjustment();
    // Store writes a zero date for a path that is not adjusted, so zero leaves the field empty.
    if (adjusted != 0) m_adjustment = DateText(adjusted);
    const LONG attenuators = path.get_AttenuatorCount();
    for (LONG i = 0; i < attenuators; ++i) {
      // Matching is by exact value, which fits because Store writes the numbers from
      // m_wavelengths. A stored wavelength the device does not offer ticks nothing.
      const double wavelength = path.get_AttenuatorWavelength(i);
      for (size_t line = 0; line < m_wavelengths.size(); ++line)
        if (m_wavelengths[line] == wavelength) m_lines[line] = 1;
    }
    const LONG splitters = path.get_BeamSplitterCount();
    // Bounded by the stored count, the device's channels and the two places in the dialog, so a
    // path with more entries than the device has channels is shown in part.
    for (LONG i = 0; i < splitters && i < m_channels && i < 2; ++i)
      *m_elements[i] = Trimmed(path.get_BeamSplitterFilterName(i));
    const LONG detectors = path.get_DetectorCount();
    for (LONG i = 0; i < detectors && i < m_channels && i < 2; ++i) {
      *m_elements[kEmissionFilter1 + i] = Trimmed(path.get_DetectorFilterName(i));
      (i ? m_channel2 : m_channel1) = Trimmed(path.get_DetectorName(i));
    }
  });
  // With one channel this must not run: it could show controls 1102 and 1087 again, which
  // OnInitDialog has hidden.
  if (m_channels > 1) UpdatePathBitmaps();
  UpdateData(FALSE);
}

// A mirror as secondary splitter hides one group of controls, "None" or "Plate" the other; with
// any other splitter both groups are shown.
void CBeamPathDefinitionDlg::UpdatePathBitmaps() {
  const BOOL mirror = Is(m_secondarySplitter, "Mirror");
  const BOOL single = Is(m_secondarySplitter, "None") || Is(m_secondarySplitter, "Plate");
  for (int id : {1089, 1088, 1090}) ShowControl(id, !mirror);
  for (int id : {1102, 1087}) ShowControl(id, !single);
}

// ---- element menus ----

int CBeamPathDefinitionDlg::HitTest(long x, long y) const {
  // Answers the element index plus one, so that 0 can mean no element: emission filter 1 has index
  // 2 and gives 3. With one channel the second splitter and filter are passed over, as their
  // rectangles were not set.
  const POINT p{x + m_frameOrigin.x, y + m_frameOrigin.y};
  for (int e = 0; e < 4; ++e) {
    if (m_channels <= 1 && (e == kSecondarySplitter || e == kEmissionFilter2)) continue;
    if (::PtInRect(&m_hitRects[e], p)) return e + 1;
  }
  return 0;
}

void CBeamPathDefinitionDlg::SetElementCursor() {
  ::SetCursor(m_hover ? ::LoadCursorA(ResourceModule(), MAKEINTRESOURCEA(kCursor))
                      : ::LoadCursorA(nullptr, IDC_ARROW));
}

void CBeamPathDefinitionDlg::OnFrameMouseMove(short, short, long x, long y) {
  m_hover = HitTest(x, y);
  SetElementCursor();
}

void CBeamPathDefinitionDlg::OnFrameMouseDown(short button, short, long x, long y) {
  // Buttons other than the left one open no menu; they just put the element cursor back.
  if (button != 1) {
    if (m_hover) SetElementCursor();
    return;
  }
  // The click is tested at its own position instead of relying on m_hover from the last move.
  const int element = HitTest(x, y);
  if (!element) return;
  POINT screen{x + m_frameOrigin.x, y + m_frameOrigin.y};
  ::ClientToScreen(m_hWnd, &screen);
  // Cleared before the menu opens, so that a mouse-up afterwards does not bring the element cursor
  // back; the next move sets it anew.
  m_hover = 0;
  OpenElementMenu(element - 1, screen);
}

void CBeamPathDefinitionDlg::OnFrameMouseUp(short, short, long, long) {
  if (m_hover) SetElementCursor();
}

// Fills the menu resource with the device's names for one element and sends the pick back as a
// command. m_choices and m_menuElement must stay unchanged until ApplyChoice has used them.
void CBeamPathDefinitionDlg::OpenElementMenu(int element, POINT screen) {
  if (element < 0 || element > 3) return;
  HMENU menu = ::LoadMenuA(ResourceModule(), MAKEINTRESOURCEA(kMenu));
  if (!menu) return;
  HMENU popup = ::GetSubMenu(menu, 0);
  CKqvProxy<IFcsDevice>& device = GetLink()->device.driver;
  m_choices.clear();
  FcsCall([&] {
    // Elements 0 and 1 are beam splitters under their own number; 2 and 3 are emission filters 0
    // and 1.
    const LONG count = element < 2 ? device.GetNumberBeamSplitters(element)
                                   : device.GetNumberEmissionFilters(element - 2);
    for (LONG i = 0; i < count && m_choices.size() < kChoices; ++i)
      m_choices.push_back(element < 2 ? device.GetBeamSplitterFilterName(element, i)
                                      : device.GetEmissionFilterName(element - 2, i));
  });
  for (UINT i = 0; i < kChoices; ++i) {
    // The first two menu entries are left alone and the names follow. Three names take positions 2
    // to 4 with commands 32772 to 32774.
    const UINT position = 2 + i;
    if (i < m_choices.size())
      ::ModifyMenuA(popup, position, MF_BYPOSITION | MF_STRING, kFirstChoice + i, m_choices[i]);
  }
  // Surplus entries are removed from the end until the two fixed ones and the names are left, five
  // in the case of three names.
  while (::GetMenuItemCount(popup) > static_cast<int>(2 + m_choices.size()))
    ::DeleteMenu(popup, static_cast<UINT>(::GetMenuItemCount(popup) - 1), MF_BYPOSITION);
  m_menuElement = element;
  const UINT command = static_cast<UINT>(
      ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RETURNCMD, screen.x, screen.y, 0, m_hWnd, nullptr));
  ::DestroyMenu(menu);
  // With TPM_RETURNCMD the menu returns the choice and sends no WM_COMMAND itself, so it is sent
  // here and reaches ApplyChoice through OnCommand. Zero means the menu was closed without a
  // choice.
  if (command) ::SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void CBeamPathDefinitionDlg::ApplyChoice(UINT command) {
  const size_t choice = command - kFirstChoice;
  // Command 32774 gives choice 2. A command without a name behind it is ignored.
  if (choice >= m_choices.size()) return;
  ::SetDlgItemTextA(m_hWnd, kElementTexts + m_menuElement, m_choices[choice]);
  *m_elements[m_menuElement] = m_choices[choice];
  // Just this element changes which parts of the picture are shown. HitTest does not offer it with
  // one channel, so the hidden controls stay hidden.
  if (m_menuElement == kSecondarySplitter) UpdatePathBitmaps();
}

BOOL CBeamPathDefinitionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == kBeamPath && HIWORD(wParam) == CBN_SELCHANGE) {
    Load();
    return TRUE;
  }
  if (id >= kFirstChoice && id < kFirstChoice + kChoices) {
    ApplyChoice(id);
    return TRUE;
  }
  return CHostedDialog::OnCommand(wParam, lParam);
}

// ---- validation, store and delete ----

BOOL CBeamPathDefinitionDlg::Validate() {
  // Reads the controls into the members; every check below, and Store afterwards, uses those
  // values.
  if (!UpdateData(TRUE)) return FALSE;
  int ticked = 0;
  // Store takes the lines to write from these two, so it relies on a Validate run just before.
  // They stay -1 when fewer lines are ticked.
  m_firstLine = m_secondLine = -1;
  for (int i = 0; i < kLineSlots && i < static_cast<int>(m_wavelengths.size()); ++i) {
    if (!m_lines[i]) continue;
    if (++ticked == 1) m_firstLine = i;
    else if (ticked == 2) m_secondLine = i;
  }
  CWnd* firstBox = GetDlgItem(kFirstBox);
  CWnd* firstTicked = m_firstLine >= 0 ? GetDlgItem(kFirstBox + m_firstLine) : firstBox;
  // Reports made with TRUE can be answered so that the check goes on, while those with FALSE end
  // it here. A path without any laser line can therefore be stored.
  if (ticked == 0 && !ReportInvalidField(firstBox, IDS_FLUX_NO_LASER_LINE, TRUE)) return FALSE;
  if (ticked > m_channels) {
    ReportInvalidField(firstTicked, IDS_FLUX_TOO_MANY_LASER_LINES, FALSE);
    return FALSE;
  }
  const bool two = m_channels > 1;
  const bool mirror = Is(m_secondarySplitter, "Mirror");
  const bool single = Is(m_secondarySplitter, "None") || Is(m_secondarySplitter, "Plate");
  UINT missing = 0;
  int field = 0;
  // The first missing element is reported. With two channels a mirror makes emission filter 1
  // unnecessary, and "None" or "Plate" does the same for filter 2; with one channel the main
  // splitter and filter 1 are required.
  if (m_mainSplitter.IsEmpty()) missing = IDS_FLUX_MAIN_SPLITTER, field = kElementTexts;
  else if (two && m_secondarySplitter.IsEmpty()) missing = IDS_FLUX_DICHROIC_SPLITTER, field = kElementTexts + 1;
  else if (m_filter1.IsEmpty() && !(two && mirror)) missing = IDS_FLUX_EMISSION_FILTER1, field = kElementTexts + 2;
  else if (two && m_filter2.IsEmpty() && !single) missing = IDS_FLUX_EMISSION_FILTER2, field = kElementTexts + 3;
  if (missing) {
    ReportInvalidFieldText(GetDlgItem(field), LoadMessage(IDS_FLUX_SELECT_ELEMENT, LoadMessage(missing)), FALSE);
    return FALSE;
  }
  if (two) {
    const bool plain = mirror || single;
    // A mirror, "None" or "Plate" leaves one channel in use and goes with one line; any other
    // splitter goes with two. With no line ticked neither question is asked.
    if (ticked == 1 && !plain && !ReportInvalidField(firstBox, IDS_FLUX_TWO_LINES_NEEDED, TRUE)) return FALSE;
    if (ticked == 2 && plain && !ReportInvalidField(firstTicked, IDS_FLUX_ONE_LINE_NEEDED, TRUE)) return FALSE;
  }
  return TRUE;
}

BOOL CBeamPathDefinitionDlg::Store() {
  HWND combo = ::GetDlgItem(m_hWnd, kBeamPath);
  if (!combo || !Validate()) return FALSE;
  CFcsServerLink* link = GetLink();
  CSaveBeamPathDlg save;
  save.AttachLink(link);
  save.m_name = m_name;
  // The save dialog has already refused a path in use and asked before overwriting, so Store does
  // not ask again.
  if (save.DoModal() != IDOK) return FALSE;
  const CString name = save.m_name;
  CKqvProxy<IFcsMethodDatabase>& database = link->methodDatabase.driver;
  CKqvProxy<IFcsBeamPath>& path = link->methodDatabase.beamPath.driver;
  CKqvProxy<IFcsDevice>& device = link->device.driver;
  LONG code = kOverwritten;
  // The move also makes the existing path the one written below. If there is none, a path is added
  // and named first, and the notice code changes from 501 to 502.
  if (!FcsCall([&] { return database.BeamPathMoveSilent(name) != 0; })) {
    if (!FcsCall([&] { return database.BeamPathAdd() != 0; })) return FALSE;
    ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(name)));
    FcsCall([&] { path.put_Name(name); });
    code = kAdded;
  }
  const bool two = m_channels > 1;
  // Drops the filter and channel name of the channel the secondary splitter leaves unused, so that
  // no leftovers from an earlier choice are stored.
  if (two && Is(m_secondarySplitter, "Mirror")) m_filter1.Empty(), m_channel1.Empty();
  if (two && (Is(m_secondarySplitter, "None") || Is(m_secondarySplitter, "Plate"))) m_filter2.Empty(), m_channel2.Empty();
  const bool written = FcsCall([&] {
    path.put_PinholeAdjustment(0.0);  // not adjusted
    // With no line chosen no attenuator is stored.
    std::vector<int> chosen;
    for (int line : {m_firstLine, m_secondLine})
      if (line >= 0 && line < static_cast<int>(m_wavelengths.size())) chosen.push_back(line);
    // Here and below, each count is written before the entries it covers.
    path.put_AttenuatorCount(static_cast<LONG>(chosen.size()));
    for (size_t i = 0; i < chosen.size(); ++i) {
      const LONG entry = static_cast<LONG>(i);
      path.put_AttenuatorWavelength(entry, m_wavelengths[static_cast<size_t>(chosen[i])]);
      // The dialog has no field for power or acquisition, so each line gets these values, also
      // when an existing path is overwritten.
      path.put_AttenuatorRelativePower(entry, 0.01);
      path.put_AttenuatorAcquire(entry, static_cast<SHORT>(1));
    }
    path.put_BeamSplitterCount(m_channels);
    path.put_BeamSplitterFilterSet(0L, device.GetPrimaryBeamSplitterName());
    path.put_BeamSplitterFilterName(0L, m_mainSplitter);
    if (two) {
      path.put_BeamSplitterFilterSet(1L, device.GetSecondaryBeamSplitterName());
      path.put_BeamSplitterFilterName(1L, m_secondarySplitter);
    }
    path.put_DetectorCount(m_channels);
    const LONG detectors = two ? 2 : 1;
    for (LONG d = 0; d < detectors; ++d) {
      path.put_DetectorName(d, d ? m_channel2 : m_channel1);
      path.put_DetectorPinholeName(d, device.GetPinholeName(d));
      path.put_DetectorPinholeDiameter(d, d ? 0.00007 : 0.00009);
      path.put_DetectorFilterSet(d, device.GetEmissionFiltersetName(d));
      path.put_DetectorFilterName(d, d ? m_filter2 : m_filter1);
      path.put_DetectorPinholePositionX(d, 0.0);
      path.put_DetectorPinholePositionY(d, 0.0);
      path.put_DetectorPinholePositionZ(d, 0.0);
    }
    const bool visible = device.IsCollimatorVis() != 0, ultraviolet = device.IsCollimatorUv() != 0;
    const LONG collimators = (visible ? 1 : 0) + (ultraviolet ? 1 : 0);
    path.put_CollimatorCount(collimators);
    if (collimators >= 1) {
      path.put_CollimatorName(0L, device.GetCollimatorNameVis());
      path.put_CollimatorPosition(0L, device.GetCollimatorDefaultPositionVis());
    }
    if (collimators == 2) {
      path.put_CollimatorName(1L, device.GetCollimatorNameUv());
      path.put_CollimatorPosition(1L, device.GetCollimatorDefaultPositionUv());
    }
    // True is reached only when every call above went through; otherwise the notice at the end is
    // not sent.
    return true;
  });
  // Found by text because the name may be new or differ from the one selected. CB_SETCURSEL sends
  // no CBN_SELCHANGE, so Load does not run here.
  const LRESULT index = ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(static_cast<LPCSTR>(name)));
  if (index != CB_ERR) ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  m_name = name;
  m_adjustment.Empty();
  // Shows the emptied adjustment and any filter or channel name dropped above.
  UpdateData(FALSE);
  if (!written) return FALSE;  // the database refused and has told
  NotifyAll(code, name);
  return TRUE;
}

BOOL CBeamPathDefinitionDlg::Delete() {
  if (!GetComboText(kBeamPath, m_name)) return FALSE;
  CFcsServerLink* link = GetLink();
  CKqvProxy<IFcsMethodDatabase>& database = link->methodDatabase.driver;
  if (!FcsCall([&] { return database.BeamPathMoveSilent(m_name) != 0; })) {
    ::MessageBoxA(m_hWnd, LoadMessage(IDS_FLUX_BEAM_PATH_NOT_FOUND), nullptr, MB_OK);
    return FALSE;
  }
  // IsBeamPathInUse and BeamPathDelete take no name; both rely on the move just made.
  if (FcsCall([&] { return database.IsBeamPathInUse() != 0; })) return FALSE;  // the server has told
  if (::MessageBoxA(m_hWnd, LoadMessage(IDS_FLUX_DELETE_BEAM_PATH, m_name), nullptr, MB_YESNO) != IDYES)
    return FALSE;
  if (!FcsCall([&] { return database.BeamPathDelete() != 0; })) return FALSE;
  // Load replaces m_name with the next path shown, so the deleted name is kept for the comparison
  // and the notice.
  const CString name = m_name;
  FillBeamPathCombo(TRUE, nullptr);
  Load();
  // If the current parameters still use a beam path of this name, they are set to none.
  if (name == FcsCall([&] { return link->parameters.beamPath.driver.get_Name(); }))
    FcsCall([&] { link->parameters.driver.SetBeamPath(static_cast<IDispatch*>(nullptr)); });
  NotifyAll(kDeleted, name);
  return TRUE;
}

// ---- Save Beam Path ----

void CSaveBeamPathDlg::DoDataExchange(CDataExchange* exchange) {
  DDX_Text(exchange, kSaveName, m_name);
  DDV_MaxChars(exchange, m_name, 50);
}

BOOL CSaveBeamPathDlg::OnInitDialog() {
  // The whole suggested name ends up selected, so typing replaces it.
  CHostedDialog::OnInitDialog();
  ::SendDlgItemMessageA(m_hWnd, kSaveName, EM_SETSEL, 0, -1);
  ::SendDlgItemMessageA(m_hWnd, kSaveName, EM_SCROLLCARET, 0, 0);
  return TRUE;
}

// Each early return skips the base OnOK, so the dialog stays open for another name.
void CSaveBeamPathDlg::OnOK() {
  char text[128] = {};
  ::GetDlgItemTextA(m_hWnd, kSaveName, text, sizeof text);
  CString name = text;
  name.Trim();
  CString newEntry;
  newEntry.LoadString(IDS_FLUX_NEW_ENTRY);
  newEntry.Trim();
  HWND edit = ::GetDlgItem(m_hWnd, kSaveName);
  // The text offered for a new entry is refused like an empty one, because it is a placeholder and
  // not a name.
  if (name.IsEmpty() || name == newEntry) {
    ::MessageBoxA(m_hWnd, LoadMessage(IDS_FLUX_NO_BEAM_PATH_NAME), nullptr, MB_OK);
    ::SetFocus(edit);
    return;
  }
  CKqvProxy<IFcsMethodDatabase>& database = GetLink()->methodDatabase.driver;
  if (FcsCall([&] { return database.BeamPathMoveSilent(name) != 0; })) {
    if (FcsCall([&] { return database.IsBeamPathInUse() != 0; })) {
      ::SetFocus(edit);  // the server has told which methods use it
      return;
    }
    // From here on the database's own spelling of the name is used instead of the typed one.
    name = FcsCall([&] { return database.BeamPathName(); });
    if (::MessageBoxA(m_hWnd, LoadMessage(IDS_FLUX_OVERWRITE_BEAM_PATH, name), nullptr, MB_YESNO) != IDYES) {
      ::SetFocus(edit);
      return;
    }
  }
  // The edit field gets the final name too, since a data exchange while closing would read the
  // field back into m_name.
  m_name = name;
  ::SetDlgItemTextA(m_hWnd, kSaveName, m_name);
  CHostedDialog::OnOK();
}
