/*
 * Drives the stage and the focus from a picture of the sample carrier and records where the
 * carrier lies on the stage. The link works in metres and this dialog in millimetres, so positions
 * are scaled by 1000 at each call. Stage moves lock the drives, and property events from the
 * instrument unlock them once the stage has stopped and refresh the marked chamber. In orientation
 * mode the drives stay free, a click merely picks a chamber, and leaving the mode computes the
 * reference point from it. WM_DESTROY puts the stage selection and camera mirror back.
 */
#include "fcs/methodui/dialogs/CarrierPositionDialog.h"

#include "fcs/methodui/dialogs/CameraZoomDialog.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "fcs/methodui/FluxpanelResource.h"
#include "fcs/methodui/dialogs/StageControls.h"
#include "fcs/methodui/document/FcsDoc.h"
#include "interfaces/controls/OutsideControls.h"
#include "platform/afx/DataExchange.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"

namespace {

// Controls of template 198.
constexpr int kCarrier = 1004, kGridArea = 1159, kGridFrame = 1210, kPointedName = 1162, kChosenName = 1167;
constexpr int kOrientation = 1236, kOrientationHint = 1235, kStep = 1233, kSpeed = 1301, kFocus = 1173;
constexpr int kCamera = 1247, kZoom = 1250;
constexpr LONG kContinuous = 3;
constexpr int kStore = 1239, kReuse = 1240, kWork = 1244, kLoad = 1246, kFocusUp = 1241, kFocusDown = 1242;

constexpr LONG kCarrierPositionOpened = 506, kCarrierPositionClosed = 507;
constexpr const char* kStage = "Stage";
// The start value lies below the threshold, so any stored position from -1000 mm up, 0 included,
// counts as stored.
constexpr double kNoFocusStored = -2000.0, kFocusStoredFrom = -1000.0;
constexpr double kFilledWithin = 0.005;  // mm

// Kept outside the dialog, so a stored focus is still there the next time the dialog is opened.
double g_storedFocus = kNoFocusStored;

bool EqualNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  // True only if both strings ended together; "Stage" against "Stages" leaves '\0' against 's'.
  return *a == *b;
}

}  // namespace

BEGIN_EVENTSINK_MAP(CCarrierPositionDlg, CHostedDialog)
  ON_EVENT(CCarrierPositionDlg, 1305, outside::kClick, OnClickUp, VTS_NONE)
  ON_EVENT(CCarrierPositionDlg, 1303, outside::kClick, OnClickDown, VTS_NONE)
  ON_EVENT(CCarrierPositionDlg, 1306, outside::kClick, OnClickLeft, VTS_NONE)
  ON_EVENT(CCarrierPositionDlg, 1304, outside::kClick, OnClickRight, VTS_NONE)
  ON_EVENT(CCarrierPositionDlg, 1111, outside::kClick, OnClickLaser, VTS_NONE)
  ON_EVENT(CCarrierPositionDlg, 1233, outside::kSliderChanging, OnStepChanging, VTS_NONE)
  ON_EVENT(CCarrierPositionDlg, 1210, outside::kMouseDown, OnFrameMouseDown, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
  ON_EVENT(CCarrierPositionDlg, 1210, outside::kMouseMove, OnFrameMouseMove, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
  ON_EVENT(CCarrierPositionDlg, 1247, outside::kCameraFailure, OnCameraFailure, VTS_NONE)
END_EVENTSINK_MAP()

CCarrierPositionDlg::CCarrierPositionDlg(CWnd* parent) : CHostedDialog(kTemplate, parent) {}

CCarrierPositionDlg::~CCarrierPositionDlg() {
  // The window is destroyed while this class is still whole, so its own WindowProc still sees
  // WM_DESTROY and runs Restore. The attached controls are released afterwards.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow();
  if (m_step.m_hWnd) m_step.Detach();
  if (m_camera.m_hWnd) m_camera.Detach();
}

double CCarrierPositionDlg::StoredFocus() { return g_storedFocus; }
void CCarrierPositionDlg::SetStoredFocus(double z) { g_storedFocus = z; }

void CCarrierPositionDlg::DoDataExchange(CDataExchange* exchange) {
  DDX_CBString(exchange, kCarrier, m_carrierName);
  DDX_Check(exchange, kOrientation, m_orientation);
}

void CCarrierPositionDlg::Report(UINT stringId) {
  CString text;
  text.LoadString(stringId);
  ::MessageBoxA(m_hWnd, text, nullptr, MB_OK);
}

// Locking and unlocking run at the window's end too (Restore): a failing
// call there must not stop the rest of the end.
void CCarrierPositionDlg::LockDrives() {
  // The argument FALSE locks the drives and -1 frees them. The flag changes only when the call
  // succeeds, so a failed call leaves the last known state.
  if (FcsCallOr([&] { return GetLink()->corvisto.UnlockStageDrives(FALSE) != 0; }, false)) m_drivesLocked = TRUE;
}

void CCarrierPositionDlg::UnlockDrives() {
  if (FcsCallOr([&] { return GetLink()->corvisto.UnlockStageDrives(-1) != 0; }, false)) m_drivesLocked = FALSE;
}

// ---- start ----

BOOL CCarrierPositionDlg::OnInitDialog() {
  CHostedDialog::OnInitDialog();
  CFcsServerLink* link = GetLink();
  // Taken before the next line selects another stage; Restore hands this key back.
  m_savedStageKey = FcsCall([&] { return link->parameters.driver.GetCurrentStage(); });
  FcsCall([&] { link->parameters.SetCurrentStage(kStage); });
  m_grid.Attach(m_hWnd, kGridArea, kGridFrame);
  m_carrierValid = FALSE;
  if (HWND step = ::GetDlgItem(m_hWnd, kStep)) m_step.Attach(step);
  if (HWND camera = ::GetDlgItem(m_hWnd, kCamera)) m_camera.Attach(camera);
  ::SendDlgItemMessageA(m_hWnd, kSpeed, CB_RESETCONTENT, 0, 0);
  for (const char* speed : {"1", "2", "3"})
    ::SendDlgItemMessageA(m_hWnd, kSpeed, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(speed));
  double x = 0, y = 0, z = 0;
  if (FcsCall([&] { return link->corvisto.GetCurrentStagePosition(&x, &y) != 0; }))
    m_stageX = x * 1000, m_stageY = y * 1000;
  if (FcsCall([&] { return link->corvisto.GetCurrentFocusPosition(&z) != 0; })) {
    // The link gives metres, m_focusZ holds millimetres and ShowFocus prints micrometres: 0.0012 m
    // is kept as 1.2 and shown as 1200.0.
    m_focusZ = z * 1000;
    ShowFocus(m_focusZ);
  }
  const CString current = GetOwnerDocument() ? GetOwnerDocument()->GetCurrentSampleCarrierName() : CString();
  // The carrier in use by the document is offered first; LoadCarrier then takes its name from the
  // combo.
  FillCarrierCombo(FALSE, current);
  LoadCarrier();
  RefreshFocusButtons();
  MarkCurrentChamber();
  NotifyAll(kCarrierPositionOpened, "");
  FcsCall([&] { link->corvisto.UnlockStageDrives(FALSE); });
  if (m_camera.m_hWnd) FcsCall([&] { m_camera.StartAcquisition(kContinuous); });
  m_drivesLocked = TRUE;
  FcsCall([&] { link->corvisto.SwitchCameraMirror(1); });
  ShowStageSpeed(::GetDlgItem(m_hWnd, kSpeed), link);
  // Camera failures are ignored until this point, so none opens a box over a half-built window.
  m_open = TRUE;
  return TRUE;
}

// ---- the carrier ----

void CCarrierPositionDlg::LoadCarrier() {
  if (!GetComboText(kCarrier, m_carrierName)) return;
  CFcsServerLink* link = GetLink();
  m_carrierValid =
      FcsCall([&] { return link->methodDatabase.driver.SampleCarrierMoveSilent(m_carrierName) != 0; });
  // Run after the lookup, since the chosen name is shown only for a valid carrier.
  RefreshOrientationControls();
  for (int id : {kGridArea, kOrientation})
    if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, m_carrierValid ? SW_SHOW : SW_HIDE);
  if (m_carrierValid) {
    // The grid reads the database's current carrier, which is the one the lookup above moved to.
    m_grid.Load(link);
    ::SetDlgItemTextA(m_hWnd, kPointedName, "");
    ::SetDlgItemTextA(m_hWnd, kChosenName, "");
    MarkCurrentChamber();
  } else {
    m_grid.Reset();
  }
  FcsCall([&] { link->parameters.SetCurrentStage(kStage); });
  FillStageStepSlider(m_step, link);
  ShowStageSpeed(::GetDlgItem(m_hWnd, kSpeed), link);
  const RECT r = m_grid.DrawingRect();
  ::InvalidateRect(m_hWnd, &r, TRUE);
}

void CCarrierPositionDlg::RefreshOrientationControls() {
  if (HWND chosen = ::GetDlgItem(m_hWnd, kChosenName))
    ::ShowWindow(chosen, m_carrierValid && !m_orientation ? SW_SHOW : SW_HIDE);
  if (HWND hint = ::GetDlgItem(m_hWnd, kOrientationHint)) ::ShowWindow(hint, m_orientation ? SW_SHOW : SW_HIDE);
  // The combo is locked during orientation, so the reference point is written to the carrier whose
  // chamber was picked.
  if (HWND combo = ::GetDlgItem(m_hWnd, kCarrier)) ::EnableWindow(combo, !m_orientation);
}

void CCarrierPositionDlg::MarkCurrentChamber() {
  double x = 0, y = 0;
  int nearest = -1;
  double distance = 1000.0;
  // The nearest chamber becomes current, filled only if the stage is within 0.005 mm of its centre
  // and merely framed otherwise. An unknown position or a point off the carrier clears the mark.
  if (FcsCall([&] { return GetLink()->corvisto.GetCurrentStagePosition(&x, &y) != 0; }) &&
      m_grid.CellCount() > 0)
    nearest = m_grid.NearestPosition(x * 1000, y * 1000, &distance);
  if (nearest >= 0) m_grid.SetCurrent(nearest, distance < kFilledWithin);
  else m_grid.SetCurrent(-1, FALSE);
}

// ---- the stage ----

void CCarrierPositionDlg::ChooseChamber(int x, int y) {
  if (!m_carrierValid) return;
  const int chamber = m_grid.HitTest(x, y);
  if (chamber < 0) return;
  if (m_orientation) {
    // Nothing moves here: the mark names the chamber that ToggleOrientation will take as lying at
    // the stage position.
    m_grid.SetCurrent(chamber, TRUE);
  } else {
    // Shown unfilled, because the stage has yet to arrive; a later stage event fills it through
    // MarkCurrentChamber.
    m_grid.SetCurrent(chamber, FALSE);
    double cx = 0, cy = 0;
    m_grid.StagePosition(chamber, cx, cy);
    // After a failed move the chosen name keeps its former text.
    if (!MoveStage(cx, cy)) return;
  }
  ::SetDlgItemTextA(m_hWnd, kChosenName, m_grid.IndexName(chamber));
}

BOOL CCarrierPositionDlg::MoveStage(double x, double y) {
  CFcsServerLink* link = GetLink();
  // The drives are normally free when the stage rests, so they are locked again before each move.
  // The stage event that finds the stage idle frees them.
  if (!m_drivesLocked) LockDrives();
  if (FcsCall([&] { return link->corvisto.MoveStageToPosition(x / 1000, y / 1000) != 0; })) return TRUE;
  Report(IDS_FLUX_STAGE_MOVE_FAILED);
  // Orientation relies on free drives, so the lock taken for the failed move is undone at once.
  if (m_orientation) UnlockDrives();
  return FALSE;
}

void CCarrierPositionDlg::StepStage(int dx, int dy) {
  double x = 0, y = 0;
  if (!FcsCall([&] { return GetLink()->corvisto.GetCurrentStagePosition(&x, &y) != 0; })) return;
  // The slider counts micrometres: a value of 50 becomes a step of 0.05 mm. Without the slider the
  // step is 0.
  const double step = m_step.m_hWnd ? FcsCall([&] { return m_step.GetValue(); }) / 1000 : 0.0;
  MoveStage(x * 1000 + dx * step, y * 1000 + dy * step);
}

void CCarrierPositionDlg::ToggleOrientation() {
  m_orientation = !m_orientation;
  ::CheckDlgButton(m_hWnd, kOrientation, m_orientation ? BST_CHECKED : BST_UNCHECKED);
  if (m_orientation) {
    // Frees the drives for as long as the mode lasts.
    UnlockDrives();
  } else {
    CFcsServerLink* link = GetLink();
    double x = 0, y = 0;
    if (FcsCall([&] { return link->corvisto.GetCurrentStagePosition(&x, &y) != 0; })) {
      // Without a picked chamber the old reference stays; the mode still ends and the drives are
      // locked below.
      const int selected = m_grid.Current();
      if (selected < 0) {
        Report(IDS_FLUX_NO_CHAMBER_SELECTED);
      } else {
        double x0 = 0, y0 = 0, xs = 0, ys = 0;
        m_grid.StagePosition(0, x0, y0);
        m_grid.StagePosition(selected, xs, ys);
        // The reference is the stage position of chamber 0. With chamber B - 2 picked at 9 mm
        // distances and the stage at 0.050, 0.030, it is 0.050 - 0.009 = 0.041 and 0.030 + 0.009 =
        // 0.039. Only differences of grid positions enter, so the former reference, or none,
        // cancels out.
        const double referenceX = x + (x0 - xs) / 1000, referenceY = y + (y0 - ys) / 1000;
        CKqvProxy<IFcsSampleCarrier>& carrier = link->methodDatabase.sampleCarrier.driver;
        FcsCall([&] {
          carrier.put_ReferencePositionX(referenceX);
          carrier.put_ReferencePositionY(referenceY);
        });
        // The grid keeps its own copy of the reference and needs it before MarkCurrentChamber
        // searches for the nearest chamber.
        m_grid.SetOrientation(referenceX, referenceY);
      }
    }
    LockDrives();
    MarkCurrentChamber();
  }
  RefreshOrientationControls();
}

// ---- the focus ----

void CCarrierPositionDlg::ShowFocus(double z) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", z * 1000);
  ::SetDlgItemTextA(m_hWnd, kFocus, text);
}

void CCarrierPositionDlg::MoveFocus(double target) {
  // Asking for the position already held costs no call to the instrument.
  if (target == m_focusZ) return;
  if (FcsCall([&] { return GetLink()->corvisto.MoveFocusToPosition(target / 1000) != 0; }))
    m_focusZ = target;
  else
    Report(IDS_FLUX_FOCUS_MOVE_FAILED);
  ShowFocus(target);
}

void CCarrierPositionDlg::StoreFocus() {
  g_storedFocus = m_focusZ;
  // Refreshed at once, so the reuse button becomes available and shows the new value.
  RefreshFocusButtons();
}

void CCarrierPositionDlg::RefreshFocusButtons() {
  char text[128];
  std::snprintf(text, sizeof text, "+ %3.0f \xC2\xB5m", kFocusStep * 1000);
  ::SetDlgItemTextA(m_hWnd, kFocusUp, text);
  std::snprintf(text, sizeof text, "- %3.0f \xC2\xB5m", kFocusStep * 1000);
  ::SetDlgItemTextA(m_hWnd, kFocusDown, text);
  char caption[128] = {};
  ::GetDlgItemTextA(m_hWnd, kReuse, caption, sizeof caption);
  // The caption is cut after its first blank before the value is appended. A button reading "Go
  // 12.0" becomes "Go " and then "Go 15.5"; without the cut the values would pile up.
  if (char* blank = std::strchr(caption, ' ')) blank[1] = '\0';
  const BOOL stored = g_storedFocus >= kFocusStoredFrom;
  CString reuse = caption;
  if (stored) {
    std::snprintf(text, sizeof text, "%.1f", g_storedFocus * 1000);
    reuse += text;
  }
  ::SetDlgItemTextA(m_hWnd, kReuse, reuse);
  // Disabling the button keeps the "nothing stored" value from being used as a target in
  // OnCommand.
  if (HWND button = ::GetDlgItem(m_hWnd, kReuse)) ::EnableWindow(button, stored);
}

// ---- events ----

void CCarrierPositionDlg::OnClickLaser() {
  SHORT done = 0;
  if (FcsDoc* owner = GetOwnerDocument()) owner->Laser(&done);
}

void CCarrierPositionDlg::OnStepChanging() {
  CFcsServerLink* link = GetLink();
  const CString key = FcsCall([&] { return link->parameters.driver.GetCurrentStage(); });
  if (key == m_savedStageKey) WriteStageStep(m_step, link);
}

void CCarrierPositionDlg::OnFrameMouseDown(short button, short, long x, long y) {
  // Button 1 is the left one. The point is relative to the frame control that the grid was given
  // as its origin.
  if (button == 1) ChooseChamber(static_cast<int>(x), static_cast<int>(y));
}

void CCarrierPositionDlg::OnFrameMouseMove(short, short, long x, long y) {
  // During orientation the name under the pointer isn't updated.
  if (!m_carrierValid || m_orientation) return;
  ::SetDlgItemTextA(m_hWnd, kPointedName, m_grid.NameAt(static_cast<int>(x), static_cast<int>(y)));
}

void CCarrierPositionDlg::OnThrowPropertyEvent(long, const char* objectName, long propertyNumber, VARIANT*) {
  if (!m_hWnd || !objectName) return;
  CFcsServerLink* link = GetLink();
  if (EqualNoCase(objectName, "Focus")) {
    double z = 0;
    // Positions reported while the focus still moves are skipped; the display follows once it
    // rests.
    if (propertyNumber == 1 && FcsCall([&] { return link->corvisto.IsFocusBusy() == 0; }) &&
        FcsCall([&] { return link->corvisto.GetCurrentFocusPosition(&z) != 0; })) {
      m_focusZ = z * 1000;
      ShowFocus(m_focusZ);
    }
    return;
  }
  if (!EqualNoCase(objectName, kStage)) return;
  if (propertyNumber == 1 || propertyNumber == 2) {
    // This ends the lock that MoveStage took, but only after the stage has stopped.
    if (m_drivesLocked && FcsCall([&] { return link->corvisto.IsStageBusy() == 0; })) UnlockDrives();
    double x = 0, y = 0;
    if (FcsCall([&] { return link->corvisto.GetCurrentStagePosition(&x, &y) != 0; })) {
      m_stageX = x * 1000, m_stageY = y * 1000;
      // In orientation mode the mark is the user's pick, which the nearest chamber must not
      // replace while the stage is moved.
      if (!m_orientation) MarkCurrentChamber();
    }
  } else if (propertyNumber == 6) {
    ShowStageSpeed(::GetDlgItem(m_hWnd, kSpeed), link);
  } else if (propertyNumber == 7) {
    FillStageStepSlider(m_step, link);
  }
}

// ---- messages ----

BOOL CCarrierPositionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  CFcsServerLink* link = GetLink();
  switch (id) {
    case kCarrier:
      if (code == CBN_SELCHANGE) LoadCarrier();
      return TRUE;
    case kSpeed:
      if (code == CBN_SELCHANGE) TakeStageSpeed(::GetDlgItem(m_hWnd, kSpeed), link);
      return TRUE;
    case kOrientation:
      if (code == BN_CLICKED) ToggleOrientation();
      return TRUE;
    case kStore: StoreFocus(); return TRUE;
    // The stored value is in millimetres like m_focusZ, so it serves as a target unchanged.
    case kReuse: MoveFocus(g_storedFocus); return TRUE;
    case kFocusUp: MoveFocus(m_focusZ + kFocusStep); return TRUE;
    case kFocusDown: MoveFocus(m_focusZ - kFocusStep); return TRUE;
    case kWork: FcsCall([&] { link->corvisto.FocusToWorkPosition(); }); return TRUE;
    case kLoad: FcsCall([&] { link->corvisto.FocusToLoadPosition(); }); return TRUE;
    case kZoom: ShowCameraZoom(); return TRUE;
    default: return CHostedDialog::OnCommand(wParam, lParam);
  }
}

void CCarrierPositionDlg::OnCameraFailure() {
  if (!m_open) return;
  const CString reason = CCamera::TakeFailureText();
  if (!reason.IsEmpty()) ::MessageBoxA(m_hWnd, reason, nullptr, MB_OK);
}

void CCarrierPositionDlg::ShowCameraZoom() {
  if (!m_camera.m_hWnd) return;
  // The camera is handed over before the zoom window opens and taken back after it has closed;
  // continuous acquisition has to be started anew.
  FcsCall([&] { m_camera.ReleaseCamera(); });
  CCameraZoomDlg zoom;
  zoom.DoModal();
  FcsCall([&] { m_camera.TakeCamera(); });
  FcsCall([&] { m_camera.StartAcquisition(kContinuous); });
}

void CCarrierPositionDlg::OnOK() {
  // Only OK passes the carrier on to the link; browsing the combo merely moves through the
  // database.
  if (m_carrierValid) GetLink()->SelectSampleCarrier(m_carrierName);
  CHostedDialog::OnOK();
}

// At the window's end: every step runs, whatever an earlier one met.
void CCarrierPositionDlg::Restore() {
  CFcsServerLink* link = GetLink();
  // Closing in the middle of an orientation drops the pick: the drives are locked, but no
  // reference is written.
  if (m_orientation) {
    LockDrives();
    m_orientation = FALSE;
  }
  NotifyAll(kCarrierPositionClosed, "");
  FcsCallQuietly([&] { link->corvisto.SwitchCameraMirror(0); });
  // Written while the dialog's stage is still selected; the next line returns to the saved one.
  WriteStageStep(m_step, link);
  FcsCallQuietly([&] { link->parameters.SetCurrentStage(m_savedStageKey); });
}

LRESULT CCarrierPositionDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Restore runs before the base class handles the message, while the child windows, the step
  // slider among them, still exist.
  if (message == WM_DESTROY && GetLink()) Restore();
  const LRESULT result = CHostedDialog::WindowProc(message, wParam, lParam);
  if (message == WM_DESTROY) m_open = FALSE;
  // The grid is painted after the base class has dealt with WM_PAINT, so it lies on top of the
  // dialog's background. A plain GetDC serves, as it isn't clipped to the update region.
  if (message == WM_PAINT && m_carrierValid && m_hWnd) {
    HDC dc = ::GetDC(m_hWnd);
    m_grid.Paint(dc);
    ::ReleaseDC(m_hWnd, dc);
  }
  return result;
}
