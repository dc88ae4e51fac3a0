/*
 * Shows a modal warning that lists lasers by name, with an On and an Off button for each. The
 * dialog template is built as script text, registered once per process and looked up by the
 * constructor; Show then runs the dialog. OnInitDialog fills the rows and shrinks the window by
 * those not needed, and an Off click reaches OnOff through the event sink map. The laser pointers
 * are borrowed, so the lasers must outlive the dialog.
 */
#include "hardware/light/LaserWarningDialog.h"

#include <cstdio>
#include <mutex>

#include "hardware/light/LasersBoot.h"
#include "interfaces/controls/OutsideControls.h"
#include "platform/afx/Dc.h"
#include "platform/afx/OleControlSite.h"
#include "platform/base/Module.h"
#include "platform/win/Dialogs.h"
#include "platform/win/IconMessages.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::hardware {

// The columns are the name label, the On button and the Off button of a row. The third column must
// match the ids in the event sink map, or an Off click would reach the wrong row or none.
const CLaserWarningDialog::Row CLaserWarningDialog::kRowIds[kRows] = {
    {1023, 1010, 1011}, {1042, 1040, 1041}, {1045, 1043, 1044}, {1048, 1046, 1047},
    {1051, 1049, 1050}, {1054, 1052, 1053}, {1057, 1055, 1056}};

namespace {

// In dialog units: the seventh row starts at 57 + 6 * 12 = 129 and its buttons, 11 high, end at
// 140, just inside the frame, which ends at 52 + 90 = 142.
constexpr int kFirstRowY = 57, kRowStep = 12;

// Dialog 165 in the resource-script form: the rows' controls by class
// identifier inside the frame.
std::string Script() {
  std::string rows;
  for (int i = 0; i < CLaserWarningDialog::kRows; ++i) {
    const CLaserWarningDialog::Row& r = CLaserWarningDialog::kRowIds[i];
    const std::string y = std::to_string(kFirstRowY + kRowStep * i);
    rows += "  CONTROL \"\", " + std::to_string(r.label) +
            ", \"{A43ED4E6-18AC-11D1-A981-0020AF394243}\", WS_VISIBLE, 16, " + y + ", 90, 10\n";
    rows += "  CONTROL \"On\", " + std::to_string(r.first) +
            ", \"{FD014923-4728-11D0-A268-0020AF394243}\", WS_VISIBLE | WS_TABSTOP, 110, " + y + ", 32, 11\n";
    rows += "  CONTROL \"Off\", " + std::to_string(r.off) +
            ", \"{FD014923-4728-11D0-A268-0020AF394243}\", WS_VISIBLE | WS_TABSTOP, 146, " + y + ", 32, 11\n";
  }
  return "165 DIALOGEX 0, 0, 194, 174\n"
         "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
         "CAPTION \"Warning\"\n"
         "FONT 10, \"MS Sans Serif\"\n"
         "BEGIN\n"
         "  CONTROL \"\", 1001, \"Static\", SS_ICON, 7, 7, 21, 20\n"
         "  LTEXT \"\", 1000, 36, 7, 150, 40\n"
         "  CONTROL \"\", 1012, \"{3E7754D3-40A2-11D0-A254-0020AF394243}\", WS_VISIBLE, 7, 52, 180, 90\n" +
         rows +
         "  DEFPUSHBUTTON \"OK\", 1, 72, 150, 50, 14\n"
         "END\n";
}

const DialogTemplate* WarningTemplate() {
  static std::once_flag once;
  // Keeps the script from being registered again by a second dialog, even on another thread. A
  // parse failure is only printed, and the lookup below still runs.
  std::call_once(once, [] {
    if (!platform::AddDialogScript(YREL_THIS_MODULE(), Script())) std::fprintf(stderr, "the laser warning does not parse\n");
  });
  return platform::FindDialogResource(YREL_THIS_MODULE(), MAKEINTRESOURCE(CLaserWarningDialog::kTemplate));
}

// A window's place in its parent's client pixels.
RECT PlaceOf(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  // A RECT is read as two POINTs, hence the count of 2. MoveWindow expects a child's place in
  // these parent client pixels.
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

BEGIN_MESSAGE_MAP(CLaserWarningDialog, CDialog)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CLaserWarningDialog, CDialog)
  ON_EVENT(CLaserWarningDialog, 1011, outside::kClick, OnOff0, VTS_NONE)
  ON_EVENT(CLaserWarningDialog, 1041, outside::kClick, OnOff1, VTS_NONE)
  ON_EVENT(CLaserWarningDialog, 1044, outside::kClick, OnOff2, VTS_NONE)
  ON_EVENT(CLaserWarningDialog, 1047, outside::kClick, OnOff3, VTS_NONE)
  ON_EVENT(CLaserWarningDialog, 1050, outside::kClick, OnOff4, VTS_NONE)
  ON_EVENT(CLaserWarningDialog, 1053, outside::kClick, OnOff5, VTS_NONE)
  ON_EVENT(CLaserWarningDialog, 1056, outside::kClick, OnOff6, VTS_NONE)
END_EVENTSINK_MAP()

CLaserWarningDialog::CLaserWarningDialog(std::vector<CLaserColl*> lasers, std::string text, CWnd* parent)
    : lasers_(std::move(lasers)), text_(std::move(text)) {
  m_pParentWnd = parent;
  m_lpDialogTemplate = WarningTemplate();
}

CLaserWarningDialog::~CLaserWarningDialog() {
  // Only the pattern brush belongs to the dialog; the system colour brush used in its place is
  // never stored here.
  if (background_) DeleteObject(background_);
}

bool CLaserWarningDialog::Show() {
  if (!m_lpDialogTemplate) return false;
  // The frame and the rows are ActiveX controls, so container support must be on before DoModal
  // creates them.
  AfxEnableControlContainer();
  return DoModal() != -1;
}

BOOL CLaserWarningDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  HICON icon = LoadIconA(YREL_THIS_MODULE(), MAKEINTRESOURCE(kWindowIcon));
  ::SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  ::SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  ::SendDlgItemMessageA(m_hWnd, kIcon, STM_SETICON,
                        reinterpret_cast<WPARAM>(LoadIconA(YREL_THIS_MODULE(), MAKEINTRESOURCE(kWarningIcon))), 0);
  if (!background_)
    if (HBITMAP tile = LoadBitmapA(YREL_THIS_MODULE(), MAKEINTRESOURCE(kBackground))) {
      // The brush keeps its own copy of the bitmap, so the tile can be deleted at once.
      background_ = CreatePatternBrush(tile);
      DeleteObject(tile);
    }
  ::SetDlgItemTextA(m_hWnd, kText, text_.c_str());
  // Lasers beyond the last row get no line in the dialog.
  const int listed = static_cast<int>(std::min<size_t>(lasers_.size(), kRows));
  for (int i = 0; i < listed; ++i) ::SetDlgItemTextA(m_hWnd, kRowIds[i].label, lasers_[i]->Name().c_str());
  const int hidden = kRows - listed;
  if (hidden == 0) return TRUE;
  for (int i = listed; i < kRows; ++i)
    for (int id : {kRowIds[i].label, kRowIds[i].first, kRowIds[i].off}) ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
  // The frame, the OK button and the dialog shrink by the hidden rows.
  const int step = PlaceOf(::GetDlgItem(m_hWnd, kRowIds[1].label)).top - PlaceOf(::GetDlgItem(m_hWnd, kRowIds[0].label)).top;
  // The step is measured in pixels because dialog units scale with the font; hidden labels keep
  // their place, so it also works with a single laser. With three of seven rows used and a step of
  // 20 pixels, 4 * 20 = 80 pixels are taken off.
  const int shrink = step * hidden;
  HWND frame = ::GetDlgItem(m_hWnd, kFrame);
  RECT place = PlaceOf(frame);
  ::MoveWindow(frame, place.left, place.top, place.right - place.left, place.bottom - place.top - shrink, TRUE);
  HWND ok = ::GetDlgItem(m_hWnd, IDOK);
  place = PlaceOf(ok);
  ::MoveWindow(ok, place.left, place.top - shrink, place.right - place.left, place.bottom - place.top, TRUE);
  RECT window;
  ::GetWindowRect(m_hWnd, &window);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - shrink,
                 SWP_NOMOVE | SWP_NOZORDER);
  return TRUE;
}

BOOL CLaserWarningDialog::OnEraseBkgnd(CDC* dc) {
  if (!dc) return FALSE;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  // Without the pattern, the dialogs' face colour.
  ::FillRect(dc->m_hDC, &client, background_ ? background_ : GetSysColorBrush(COLOR_BTNFACE));
  // Tells Windows that the background is done, so it does not erase it again.
  return TRUE;
}

void CLaserWarningDialog::OnOff(int row) {
  // Rows without a laser are hidden, and this test keeps the index inside the list in any case.
  if (row < 0 || row >= static_cast<int>(lasers_.size())) return;
  CLaserColl* laser = lasers_[row];
  laser->SelectMode(0);
  ::EnableWindow(::GetDlgItem(m_hWnd, kRowIds[row].first), FALSE);
  // Asked after the mode change; a laser that must cool replaces the warning both in text_ and on
  // screen.
  if (laser->LaserMustCooling()) {
    text_ = LasersBoot::WarningText({}, true);
    ::SetDlgItemTextA(m_hWnd, kText, text_.c_str());
  }
}

}  // namespace yrel::hardware
