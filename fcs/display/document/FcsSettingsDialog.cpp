/*
 * Carries values between the options and a tabbed modal dialog. Run adds the pages and starts the
 * modal loop, OnInitDialog fills the controls through SetUp, and OnOK writes them back, so any
 * other way out leaves the options as they were. Numeric fields go through members bound to their
 * edits, while check boxes, lists and texts are read straight from the controls on OK. Without a
 * session no page is added and no option is read or written.
 */
#include "fcs/display/document/FcsSettingsDialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "dataserver/dialogs/ChooseDirectoryDialog.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/data/FolderPaths.h"
#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/document/FcsOptions.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"

namespace {

constexpr int kTab = 1100;
// "Open / Save".
constexpr int kSavePrompt = 1201, kMeanForVx1 = 1202, kAverage = 1203;
// "Raw Data".
constexpr int kSaveRaw = 1301, kBaseNameLabel = 1302, kBaseName = 1303, kDirectoryLabel = 1304, kDirectory = 1305,
              kBrowse = 1306, kCountLabel = 1307, kCount = 1308, kCountSpin = 1309;
// "Measure".
constexpr int kMove = 1401, kAxisX = 1402, kAxisY = 1403, kUsePiezo = 1404, kVelocityLabel = 1405, kVelocity = 1406,
              kVelocityUnit = 1407, kDistanceLabel = 1408, kDistance = 1409, kDistanceSpin = 1410, kDistanceUnit = 1411;
// "KQV + Cirvexon".
constexpr int kOffsetEdits[3] = {1501, 1503, 1505}, kOffsetSpins[3] = {1502, 1504, 1506};
constexpr int kMarkerSize = 1507, kMarkerShape = 1508;

// Reads at most MAX_PATH characters and cuts longer text. The buffer starts zeroed, so a control
// that does not exist gives an empty string.
std::string TextOf(HWND dialog, int id) {
  char text[MAX_PATH + 1] = {};
  ::GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}


}  // namespace

// The options are held by reference and the session by plain pointer, so both have to outlive the
// dialog. A null session is allowed.
CFcsSettingsDialog::CFcsSettingsDialog(CFcsOptions& options, CFcsControllerSession* session, BOOL imagingPage)
    : CExtendedDialog(IDD_FCS_SETTINGS, nullptr), m_options(options), m_session(session), m_imaging(imagingPage) {}

BOOL CFcsSettingsDialog::Run() {
  CFcsModuleResources resources;
  Helper().Reset(IDD_FCS_SETTINGS);
  if (m_session) {
    // The pages must be added before DoModal, because OnInitDialog runs inside it and SetUp looks
    // for their controls.
    for (UINT page : {IDD_FCS_PAGE_OPEN_SAVE, IDD_FCS_PAGE_RAW_DATA, IDD_FCS_PAGE_MEASURE})
      if (!AddTabPage(kTab, page)) return FALSE;
    if (m_imaging && !AddTabPage(kTab, IDD_FCS_PAGE_KQV)) return FALSE;
  }
  return DoModal() == IDOK;
}

BOOL CFcsSettingsDialog::OnInitDialog() {
  if (!CExtendedDialog::OnInitDialog()) return FALSE;
  CSafeString title, user;
  // Each step runs only if the one before it succeeded; if one fails, the window keeps the caption
  // it already has.
  if (title.LoadString(IDS_FCS_SETTINGS_FOR_USER) && GetUserName(user) && title.Append(user))
    ::SetWindowTextA(m_hWnd, title);
  // A failed SetUp ends the dialog with IDCANCEL, so Run answers FALSE just as it does when the
  // user cancels.
  if (m_session && !SetUp()) {
    ReportMessage(kMsgDialogInitFailed);
    EndDialog(IDCANCEL);
    return FALSE;
  }
  // Has to follow SetUp, since it reads the check boxes that SetUp has just set.
  ApplyEnabling();
  return TRUE;
}

// Fills the pages from the options, the measure parameters and the session, and gives up with
// FALSE at the first step that fails. Needs a session.
BOOL CFcsSettingsDialog::SetUp() {
  const CFcsOptions& o = m_options;
  ::CheckDlgButton(m_hWnd, kMove, o.m_move ? BST_CHECKED : BST_UNCHECKED);
  ::CheckRadioButton(m_hWnd, kAxisX, kAxisY, o.m_axisY ? kAxisY : kAxisX);
  ::CheckDlgButton(m_hWnd, kUsePiezo, o.m_usePiezo ? BST_CHECKED : BST_UNCHECKED);
  CFcsMeasureParameters* parameters = m_session->GetMeasureParameters();
  if (!parameters) return FALSE;
  for (LONG index = 0; index < 3; ++index) {
    // Starts negative so that a query that throws ends on the same failure path as one that
    // answers a negative speed. The exception is caught by pointer and has to be freed with
    // Delete.
    double speed = -1;
    try {
      speed = parameters->QueryFcsStageSpeed(index);
    } catch (CFcsException* failure) {
      failure->Delete();
    }
    if (speed < 0) return FALSE;
    char text[64];
    // Shown times 1000 with two decimals: 0.0015 becomes "1.50". Entries are added in index order,
    // and that position is what m_velocity stores.
    std::snprintf(text, sizeof text, "%.2lf", speed * 1000);
    if (::SendDlgItemMessageA(m_hWnd, kVelocity, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)) < 0) return FALSE;
  }
  ::SendDlgItemMessageA(m_hWnd, kVelocity, CB_SETCURSEL, o.m_velocity, 0);
  // The edit is bound to a member and not to the option itself, so typing followed by Cancel does
  // not reach the options. OnOK clamps to the same 0 to 0.05.
  m_distance = o.m_distance;
  if (!AddDoubleControl(&m_distance, kDistance, 0, kDistanceSpin, 0.0001, 1000, 0, 0.05, 0.0001, 0.001)) return FALSE;

  ::CheckDlgButton(m_hWnd, kSavePrompt, o.m_saveModifiedBoxOnClose ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(m_hWnd, kMeanForVx1, o.m_saveVx1FilesInSameDocument ? BST_CHECKED : BST_UNCHECKED);
  for (const char* kind : {"Average of fit results", "Average of correlation results"})
    if (::SendDlgItemMessageA(m_hWnd, kAverage, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kind)) < 0) return FALSE;
  ::SendDlgItemMessageA(m_hWnd, kAverage, CB_SETCURSEL, o.m_fitAverageType, 0);

  ::CheckDlgButton(m_hWnd, kSaveRaw, o.m_saveRaw ? BST_CHECKED : BST_UNCHECKED);
  if (!::SetDlgItemTextA(m_hWnd, kBaseName, o.m_rawBaseName) || !::SetDlgItemTextA(m_hWnd, kDirectory, o.m_rawDirectory))
    return FALSE;
  // A stored count outside the range is pulled in before it is bound: 0 becomes 1 and 250 becomes
  // 100.
  m_rawCount = std::clamp<int>(o.m_rawCount, 1, 100);
  if (!AddIntControl(&m_rawCount, kCount, 0, kCountSpin, 1, 1, 1, 100, 1, 10)) return FALSE;

  if (m_imaging) {
    // The offsets come from the session and not from the options; if they cannot be read, the
    // whole dialog fails to open.
    if (!m_session->GetCalibrationOffset(m_offset[0], m_offset[1], m_offset[2])) return FALSE;
    for (int axis = 0; axis < 3; ++axis)
      if (!AddDoubleControl(&m_offset[axis], kOffsetEdits[axis], 0, kOffsetSpins[axis], 1e-7, 1e6, -0.001, 0.001, 1e-7,
                            1e-6))
        return FALSE;
    m_markerSize = o.m_markerSize;
    if (!AddDoubleControl(&m_markerSize, kMarkerSize, 0, 0, 1e-7, 1e6, 1e-7, 0.001, 1e-7, 1e-6)) return FALSE;
    // The order of the names defines the stored shape, 0 to 2. A stored value outside that range
    // selects nothing, and OnOK then keeps it unless the user picks an entry.
    for (const char* shape : {"Circle", "Cross", "Circle + Cross"})
      if (::SendDlgItemMessageA(m_hWnd, kMarkerShape, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shape)) < 0)
        return FALSE;
    ::SendDlgItemMessageA(m_hWnd, kMarkerShape, CB_SETCURSEL, o.m_markerShape >= 0 && o.m_markerShape <= 2 ? o.m_markerShape : -1,
                          0);
  }
  return TRUE;
}

// Also runs when there are no pages: the boxes then read as unchecked and the missing controls are
// skipped.
void CFcsSettingsDialog::ApplyEnabling() {
  const BOOL move = ::IsDlgButtonChecked(m_hWnd, kMove) == BST_CHECKED;
  for (int id : {kDistance, kDistanceSpin, kDistanceLabel, kDistanceUnit, kVelocity, kVelocityLabel, kVelocityUnit,
                 kAxisX, kAxisY})
    if (HWND control = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(control, move);
  const BOOL raw = ::IsDlgButtonChecked(m_hWnd, kSaveRaw) == BST_CHECKED;
  for (int id : {kBaseName, kBaseNameLabel, kCount, kCountSpin, kCountLabel, kDirectory, kDirectoryLabel, kBrowse})
    if (HWND control = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(control, raw);
}

// An existing folder, or a missing one the user declines to create, is still rewritten as an
// absolute path. Only a failed creation returns early.
void CFcsSettingsDialog::CheckRawDirectory() {
  CSafeString text;
  if (!text.Assign(TextOf(m_hWnd, kDirectory).c_str())) return;
  if (!FolderPathExists(text)) {
    if (ReportMessage(kMsgNotADirectoryCreate, static_cast<const char*>(text)) == IDYES) {
      CSafeString folder = text;
      // Works on a copy, so the added backslash does not show in the field: "D:\raw" is created as
      // "D:\raw\", while "D:" and "D:\raw\" are passed on as they are.
      const char last = folder.GetAtFromEnd(0);
      if (last != '\\' && last != ':') folder.Append("\\");
      // A folder that cannot be made keeps the text as the user typed it.
      if (!CreateFolderPath(folder, FALSE)) return;
    }
  }
  if (MakeAbsolutePath(text)) ::SetDlgItemTextA(m_hWnd, kDirectory, text);
}

void CFcsSettingsDialog::BrowseRawDirectory() {
  CQuietErrorMode quiet;
  CChooseDirectoryDialog chooser(m_hWnd, IDD_FCS_CHOOSE_DIRECTORY, YREL_THIS_MODULE());
  const std::string folder = TextOf(m_hWnd, kDirectory);
  // The chooser gets a start folder only if the typed one exists. Leaving the chooser without a
  // choice keeps the field's text.
  if (FolderPathExists(folder.c_str())) chooser.SetInitialFolder(folder);
  CSafeString chosen;
  if (chooser.Choose(chosen) && !chosen.IsEmpty()) ::SetDlgItemTextA(m_hWnd, kDirectory, chosen);
}

void CFcsSettingsDialog::OnOK() {
  CFcsOptions& o = m_options;
  if (m_session) {
    o.m_move = ::IsDlgButtonChecked(m_hWnd, kMove) == BST_CHECKED;
    o.m_usePiezo = ::IsDlgButtonChecked(m_hWnd, kUsePiezo) == BST_CHECKED;
    o.m_axisY = ::IsDlgButtonChecked(m_hWnd, kAxisY) == BST_CHECKED ? 1 : 0;
    // CB_GETCURSEL answers -1 when nothing is selected; the range check then keeps the old option.
    // The average type and marker shape work the same way.
    const int velocity = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kVelocity, CB_GETCURSEL, 0, 0));
    if (velocity >= 0 && velocity <= 2) o.m_velocity = velocity;
    const int average = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kAverage, CB_GETCURSEL, 0, 0));
    if (average >= 0 && average <= 1) o.m_fitAverageType = average;
    // The binding is refreshed just before m_distance is read. A value of 0.2 would be stored as
    // 0.05.
    RefreshBinding(kDistance);
    o.m_distance = std::clamp(m_distance, 0.0, 0.05);
    o.m_saveRaw = ::IsDlgButtonChecked(m_hWnd, kSaveRaw) == BST_CHECKED;
    o.m_rawBaseName.Assign(TextOf(m_hWnd, kBaseName).c_str());
    o.m_rawDirectory.Assign(TextOf(m_hWnd, kDirectory).c_str());
    o.m_rawCount = std::clamp(m_rawCount, 1, 100);
    o.m_saveModifiedBoxOnClose = ::IsDlgButtonChecked(m_hWnd, kSavePrompt) == BST_CHECKED;
    o.m_saveVx1FilesInSameDocument = ::IsDlgButtonChecked(m_hWnd, kMeanForVx1) == BST_CHECKED;
    if (m_imaging) {
      // The offsets go back to the session they were read from; marker shape and size go to the
      // options.
      m_session->SetCalibrationOffset(m_offset[0], m_offset[1], m_offset[2]);
      const int shape = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kMarkerShape, CB_GETCURSEL, 0, 0));
      if (shape >= 0 && shape <= 2) o.m_markerShape = shape;
      o.m_markerSize = m_markerSize;
    }
    // Passes on the option stored above, so it has to come after that assignment.
    m_session->SetUsePiezo(o.m_usePiezo);
  }
  CExtendedDialog::OnOK();
}

// Reacts to the notifications first and then still hands every message to the base class. The
// directory is checked when its edit loses the focus, not on each keystroke, because the check may
// ask the user a question.
LRESULT CFcsSettingsDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if ((id == kMove || id == kSaveRaw) && code == BN_CLICKED) ApplyEnabling();
    if (id == kBrowse && code == BN_CLICKED) BrowseRawDirectory();
    if (id == kDirectory && code == EN_KILLFOCUS) CheckRawDirectory();
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
