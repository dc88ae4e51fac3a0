/*
 * Runs the dialog in which a method's measurement is prepared, started and stopped. Positions come
 * either from a grid of the sample carrier's cells or, with image positions, from a table;
 * m_useImagePositions chooses between them and LayOut shows the matching controls. ChooseStageKey
 * derives the stage to drive from the same flag, so the flag, the current stage, the step slider
 * and the speed box have to change together, as ApplyImagePositions does. Start validates the
 * input, writes it to the measure parameters and only then starts the measurement. Broadcasts of
 * the servers refresh the dialog between the end of OnInitDialog's set-up and Restore, which runs
 * once when the window is destroyed.
 */
#include "fcs/methodui/dialogs/MethodMeasurementDialog.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "fcs/methodui/FluxpanelResource.h"
#include "fcs/methodui/dialogs/StageControls.h"
#include "fcs/methodui/document/FcsDoc.h"
#include "interfaces/controls/OutsideControls.h"
#include "platform/afx/DataExchange.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Controls of template 156.
constexpr int kTask = 1201, kRow = 1206, kColumn = 1207, kSelectMode = 1208, kClearMode = 1209, kMeander = 1071;
constexpr int kComment = 1108, kCarrierText = 1176, kImagePositions = 1237, kTable = 1243, kSelect = 1165;
constexpr int kStep = 1233, kStart = 1203, kStop = 1152, kLaser = 1111, kAdd = 1170, kDelete = 1174;
constexpr int kDeleteList = 1171, kMark = 1180, kUp = 1305, kDown = 1303, kLeft = 1306, kRight = 1304;
constexpr int kSelectAll = 1215, kClearAll = 1217, kCenterPiezo = 1501, kStagePosition = 1178;
constexpr int kPiezoActive = 1503, kMovingWarning = 1307, kSample = 1142, kSpeed = 1301, kGridFrame = 1159;
constexpr int kPositionName = 1162, kStagePositionText = 1277, kWorkDirectionFrame = 1205, kPositionsFrame = 1242;

// Event numbers of the link's broadcasts, told apart in OnThrowEvent.
constexpr LONG kImageWindowSwitched = 205, kTopImageWindowChanged = 206, kCursorModeChanged = 401;
constexpr LONG kCarrierDeleted = 503, kCarrierOverwritten = 504, kCarrierPositionClosed = 507;
constexpr LONG kPinholeClosed = 509, kMethodSelected = 511, kOptionsChanged = 513;

// The stage keys serve both for choosing the current stage and for matching the object names in
// property broadcasts.
constexpr const char* kPiezoStage = "StageP";
constexpr const char* kStage = "Stage";
constexpr const char* kPiezoRangeMessage = "Measure point out of piezo stage range!!";

CString TextOfVariant(const VARIANT* value) {
  // A missing parameter or one that is no string gives an empty text, so callers can compare it
  // without checking first.
  if (!value || value->vt != VT_BSTR) return CString();
  return CString(yrel::com::BstrToUtf8(value->bstrVal));
}

bool EqualNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  // The loop stops at the shorter text's end, and the two are equal only if both end there: "con"
  // and "con1" differ.
  return *a == *b;
}

}  // namespace

BEGIN_EVENTSINK_MAP(CMethodMeasurementDlg, CHostedDialog)
  ON_EVENT(CMethodMeasurementDlg, 1203, outside::kClick, OnClickStart, VTS_NONE)
  ON_EVENT(CMethodMeasurementDlg, 1152, outside::kClick, OnClickStop, VTS_NONE)
  ON_EVENT(CMethodMeasurementDlg, 1111, outside::kClick, OnClickLaser, VTS_NONE)
  ON_EVENT(CMethodMeasurementDlg, 1165, outside::kClick, OnClickSelect, VTS_NONE)
  ON_EVENT(CMethodMeasurementDlg, 1170, outside::kClick, OnClickAdd, VTS_NONE)
  ON_EVENT(CMethodMeasurementDlg, 1174, outside::kClick, OnClickDelete, VTS_NONE)
  ON_EVENT(CMethodMeasurementDlg, 1171, outside::kClick, OnClickDeleteList, VTS_NONE)
  ON_EVENT(CMethodMeasurementDlg, 1180, outside::kClick, OnClickMark, VTS_NONE)
  ON_EVENT(CMethodMeasurementDlg, 1305, outside::kClick, OnClickUp, VTS_NONE)
  ON_EVENT(CMethodMeasurementDlg, 1303, outside::kClick, OnClickDown, VTS_NONE)
  ON_EVENT(CMethodMeasurementDlg, 1306, outside::kClick, OnClickLeft, VTS_NONE)
  ON_EVENT(CMethodMeasurementDlg, 1304, outside::kClick, OnClickRight, VTS_NONE)
  ON_EVENT(CMethodMeasurementDlg, 1142, outside::kMouseDown, OnGridMouseDown, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
  ON_EVENT(CMethodMeasurementDlg, 1142, outside::kMouseMove, OnGridMouseMove, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
  ON_EVENT(CMethodMeasurementDlg, 1142, outside::kMouseUp, OnGridMouseUp, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
END_EVENTSINK_MAP()

CMethodMeasurementDlg::CMethodMeasurementDlg(CWnd* parent) : CHostedDialog(kTemplate, parent) {}

CMethodMeasurementDlg::~CMethodMeasurementDlg() {
  // The window is destroyed here and not left to the base, because in the base's destructor
  // WM_DESTROY would no longer reach this class's WindowProc and Restore would not run.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow();
  for (CWnd* control : {static_cast<CWnd*>(&m_table), static_cast<CWnd*>(&m_select), static_cast<CWnd*>(&m_step)})
    if (control->m_hWnd) control->Detach();
}

// ---- helpers ----

void CMethodMeasurementDlg::ShowControl(int id, BOOL show) {
  if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

void CMethodMeasurementDlg::EnableControl(int id, BOOL enable) {
  // An id without a control in the template is passed over quietly.
  if (HWND control = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(control, enable);
}

BOOL CMethodMeasurementDlg::Ask(UINT stringId) {
  CString text;
  text.LoadString(stringId);
  return ::MessageBoxA(m_hWnd, text, nullptr, MB_OKCANCEL) == IDOK;
}

void CMethodMeasurementDlg::Report(UINT stringId) {
  CString text;
  text.LoadString(stringId);
  ::MessageBoxA(m_hWnd, text, nullptr, MB_OK);
}

void CMethodMeasurementDlg::DoDataExchange(CDataExchange* exchange) {
  // Runs in both directions: UpdateData(TRUE) reads the controls into the members,
  // UpdateData(FALSE) shows the members. The two radio groups are held as the index of the chosen
  // button, starting at 0.
  DDX_Text(exchange, kTask, m_task);
  DDV_MaxChars(exchange, m_task, 100);
  DDX_Radio(exchange, kRow, m_workDirection);
  DDX_Radio(exchange, kSelectMode, m_distributionMode);
  DDX_Check(exchange, kMeander, m_meander);
  DDX_Text(exchange, kComment, m_comment);
  DDX_Text(exchange, kCarrierText, m_carrierText);
  DDX_Check(exchange, kImagePositions, m_useImagePositions);
}

// ---- start ----

BOOL CMethodMeasurementDlg::OnInitDialog() {
  CHostedDialog::OnInitDialog();
  m_restored = FALSE;
  CFcsServerLink* link = GetLink();
  m_imagePositionsAvailable = FcsCallOr([&] { return link->darvo.IsFcsKqv() != 0; }, false);
  m_methodName = FcsCall([&] { return link->parameters.driver.get_MethodName(); });
  SetTitleSuffix(m_methodName);
  m_runningAtOpen = FcsCall([&] { return link->corvisto.IsMeasureRunning() != 0; });
  // While a measurement is running the method is not loaded, so its parameters stay as they are.
  // Start makes up for it when m_runningAtOpen is still set.
  if (!m_runningAtOpen) link->LoadMethod(m_methodName);
  m_grid.Attach(m_hWnd, kGridFrame, kSample);
  if (HWND table = ::GetDlgItem(m_hWnd, kTable)) {
    m_table.Attach(table);
    FcsCall([&] { m_table.SetupPositionTable(link); });
  }
  if (HWND select = ::GetDlgItem(m_hWnd, kSelect)) m_select.Attach(select);
  if (HWND step = ::GetDlgItem(m_hWnd, kStep)) m_step.Attach(step);
  ::SendDlgItemMessageA(m_hWnd, kSpeed, CB_RESETCONTENT, 0, 0);
  for (const char* speed : {"1", "2", "3"})
    ::SendDlgItemMessageA(m_hWnd, kSpeed, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(speed));
  m_definePositionsText.LoadString(IDS_FLUX_DEFINE_POSITIONS);
  UpdateData(FALSE);
  // Read before LayOut, which lays out by this flag and brings the check box up to date with its
  // own UpdateData.
  m_useImagePositions = FcsCall([&] { return link->parameters.sampleCarrier.driver.get_KqvPositions() != 0; });
  LayOut();
  m_autoSave.Start();
  m_autoSave.SetTaskName(m_task);
  // The result is not used: on opening, missing or switched-off lasers are only reported, and the
  // dialog stays open. ValidateAndTransfer checks again.
  CheckLasers();
  ShowMovingWarning();
  // Until this is set the broadcasts are ignored, so they do not find a half-built dialog.
  m_initialised = TRUE;
  ChooseStageKey();
  FillStepSlider();
  FillSpeedCombo();
  // Takes the key back from the server, so that m_stageKey names the stage that is really current.
  m_stageKey = FcsCall([&] { return link->parameters.driver.GetCurrentStage(); });
  return TRUE;
}

void CMethodMeasurementDlg::LoadMethod() {
  // After this the method is loaded, so the flag is cleared and Start does not load it a second
  // time.
  GetLink()->LoadMethod(m_methodName);
  m_runningAtOpen = FALSE;
}

void CMethodMeasurementDlg::ChooseStageKey() {
  CFcsServerLink* link = GetLink();
  const BOOL piezo = FcsCall([&] { return link->parameters.driver.IsStage(kPiezoStage) != 0; });
  // The piezo stage is used only if there is one and image positions are on; the grid always works
  // with the normal stage.
  m_stageKey = piezo && m_useImagePositions ? kPiezoStage : kStage;
  link->parameters.SetCurrentStage(m_stageKey);
}

// ---- layout ----

void CMethodMeasurementDlg::LayOut() {
  CFcsServerLink* link = GetLink();
  m_carrierName = FcsCall([&] { return link->parameters.sampleCarrier.driver.get_Name(); });
  // With image positions the field shows a hint instead of a carrier name, so it is the name of a
  // carrier only while the grid mode is on.
  m_carrierText = m_useImagePositions ? m_definePositionsText : m_carrierName;
  // The grid needs a carrier that the database knows. The move also puts the database on that
  // carrier, whose distribution is read below.
  m_gridShown = !m_useImagePositions &&
                FcsCall([&] { return link->methodDatabase.driver.SampleCarrierMoveSilent(m_carrierName) != 0; });
  const BOOL piezo = FcsCall([&] { return link->parameters.driver.IsStage(kPiezoStage) != 0; });
  ShowControl(kImagePositions, m_imagePositionsAvailable);
  for (int id : {kGridFrame, kPositionName, kWorkDirectionFrame, kRow, kColumn, kMeander, kSelectAll, kClearAll})
    ShowControl(id, m_gridShown);
  for (int id : {kStagePosition, kStagePositionText}) ShowControl(id, !m_gridShown);
  for (int id : {kPositionsFrame, kTable, kSelect, kAdd, kDelete, kDeleteList, kMark})
    ShowControl(id, m_useImagePositions);
  ShowControl(kCenterPiezo, piezo);
  ShowControl(kPiezoActive, piezo && m_useImagePositions);
  if (m_gridShown) {
    m_grid.Load(link);
    ::SetDlgItemTextA(m_hWnd, kPositionName, "");
    // Stays empty if memory runs out; the count then does not match and a grid with cells is left
    // without a stored selection.
    std::vector<BYTE> bytes;
    try {
      bytes = link->methodDatabase.sampleCarrier.GetSampleDistribution();
    } catch (const std::bad_alloc&) {
      Report(IDS_FLUX_LOW_ON_MEMORY);
    }
    const size_t values = bytes.size() / 4;
    // The distribution holds four bytes for each cell, so 96 cells need 384 bytes. One of a
    // different size belongs to no such grid and is not applied.
    if (values == static_cast<size_t>(m_grid.CellCount())) {
      for (size_t i = 0; i < values; ++i) {
        // Puts the value together from the lowest byte up: 1, 0, 0, 0 is 1. Any value but 0
        // selects the cell.
        const ULONG v = bytes[4 * i] | (bytes[4 * i + 1] << 8) | (bytes[4 * i + 2] << 16) |
                        (static_cast<ULONG>(bytes[4 * i + 3]) << 24);
        m_grid.Select(static_cast<int>(i), v != 0 ? 1 : 0);
      }
    }
  } else {
    ShowStagePosition();
    m_grid.Reset();
  }
  if (piezo && m_useImagePositions) {
    link->parameters.SetCurrentStage(kPiezoStage);
    const LONG positions =
        FcsCall([&] { return link->parameters.sampleCarrier.driver.get_NumberSamplePositions(); });
    // The table is read from the carrier only if the row counts differ; otherwise it keeps its
    // rows.
    if (m_table.m_hWnd && FcsCall([&] { return m_table.RowCount(); }) != positions)
      FcsCall([&] { m_table.ReadPositionsFromCarrier(); });
    RefreshImageSelection();
  } else {
    link->parameters.SetCurrentStage(kStage);
  }
  ShowStagePosition();
  FillStepSlider();
  FillSpeedCombo();
  // The grid is no control but is drawn after WM_PAINT, so its area has to be invalidated to show
  // the new state.
  const RECT r = m_grid.DrawingRect();
  ::InvalidateRect(m_hWnd, &r, TRUE);
  UpdateData(FALSE);
}

void CMethodMeasurementDlg::ShowStagePosition() {
  CString text;
  double x = 0, y = 0;
  // With the grid, or if the position cannot be read, the field is emptied.
  if (m_useImagePositions &&
      FcsCall([&] { return GetLink()->corvisto.GetCurrentStagePosition(&x, &y) != 0; })) {
    char buffer[96];
    // The stage works in metres, the display in micrometres: 0.0000125 reads 12.500.
    std::snprintf(buffer, sizeof buffer, "x: %.3f y: %.3f", x * 1e6, y * 1e6);
    text = buffer;
  }
  ::SetDlgItemTextA(m_hWnd, kStagePosition, text);
}

void CMethodMeasurementDlg::FillStepSlider() { FillStageStepSlider(m_step, GetLink()); }

void CMethodMeasurementDlg::WriteStageStep() { ::WriteStageStep(m_step, GetLink()); }

void CMethodMeasurementDlg::FillSpeedCombo() {
  HWND combo = ::GetDlgItem(m_hWnd, kSpeed);
  if (!combo) return;
  ShowStageSpeed(combo, GetLink());
  // The speed cannot be chosen while the piezo stage is in use.
  const BOOL piezo = FcsCall([&] { return GetLink()->parameters.driver.IsStage(kPiezoStage) != 0; });
  ::EnableWindow(combo, !(piezo && m_useImagePositions));
}

void CMethodMeasurementDlg::ShowMovingWarning() {
  CString text;
  if (FcsCallOr([&] { return GetLink()->options.driver.IsFcsMoveDuringMeasure() != 0; }, false))
    text.LoadString(IDS_FLUX_MOVING_STAGE);
  ::SetDlgItemTextA(m_hWnd, kMovingWarning, text);
}

// ---- image positions ----

void CMethodMeasurementDlg::SetImageSelection(BOOL on) {
  // The state is read back afterwards rather than assumed, so the button shows what the server
  // holds even if the call had no effect.
  FcsCallQuietly([&] { GetLink()->darvo.put_FcsSelectKqvImagePositions(FcsFlag(on)); });
  RefreshImageSelection();
}

void CMethodMeasurementDlg::RefreshImageSelection() {
  CFcsServerLink* link = GetLink();
  m_imageSelection = FcsCallOr([&] { return link->darvo.get_FcsSelectKqvImagePositions(); }, static_cast<SHORT>(0));
  if (m_select.m_hWnd) FcsCall([&] { m_select.SetState(m_imageSelection != 0); });
  RefreshPositionButtons();
}

// Adding needs the selection mode and the server's consent, marking needs rows and the mode, and
// deleting needs rows alone.
void CMethodMeasurementDlg::RefreshPositionButtons() {
  const BOOL on = m_imageSelection != 0;
  const BOOL rows = m_table.m_hWnd && FcsCall([&] { return m_table.RowCount(); }) > 0;
  EnableControl(kAdd, on && FcsCallOr([&] { return GetLink()->darvo.FcsCanAddKqvPositions() != 0; }, false));
  EnableControl(kMark, rows && on);
  EnableControl(kDelete, rows);
  EnableControl(kDeleteList, rows);
}

void CMethodMeasurementDlg::OnClickSelect() { SetImageSelection(m_imageSelection == 0); }

void CMethodMeasurementDlg::AddImagePosition() {
  if (!m_imageSelection || !m_table.m_hWnd) return;
  CFcsServerLink* link = GetLink();
  double x = 0, y = 0, z = 0;
  // Without coordinates from the image nothing is added and nothing is said.
  if (!FcsCallOr([&] { return link->darvo.FcsGetKqvCoordinates(&x, &y, &z) != 0; }, false)) return;
  const double xm = x * 1e6, ym = y * 1e6, zm = z * 1e6;
  // The piezo stage reaches from -80 to 0 micrometres on both axes, so -40 lies inside and 5 does
  // not. The message only warns; the position is added as well.
  if (m_stageKey == kPiezoStage && (xm > 0 || xm < -80 || ym > 0 || ym < -80))
    ::MessageBoxA(m_hWnd, kPiezoRangeMessage, nullptr, MB_OK);
  FcsCall([&] {
    m_table.AddPosition(xm, ym, zm);
    // The table is written to the carrier after each change, so the two agree before the overlay
    // is updated.
    m_table.WritePositionsToCarrier();
  });
  RefreshPositionButtons();
  FcsCallQuietly([&] { link->darvo.FcsUpdateKqvCoordinatesToOverlay(); });
}

void CMethodMeasurementDlg::DeleteImagePosition() {
  if (!m_table.m_hWnd) return;
  // The carrier is written only if a row was really deleted; the buttons and the overlay are
  // refreshed in either case.
  if (FcsCall([&] { return m_table.DeleteCurrentPosition(); }))
    FcsCall([&] { m_table.WritePositionsToCarrier(); });
  RefreshPositionButtons();
  FcsCallQuietly([&] { GetLink()->darvo.FcsUpdateKqvCoordinatesToOverlay(); });
}

void CMethodMeasurementDlg::DeleteImagePositionList() {
  if (!m_table.m_hWnd) return;
  if (FcsCall([&] { return m_table.ClearPositions(); })) FcsCall([&] { m_table.WritePositionsToCarrier(); });
  RefreshPositionButtons();
  FcsCallQuietly([&] { GetLink()->darvo.FcsUpdateKqvCoordinatesToOverlay(); });
}

void CMethodMeasurementDlg::MarkImagePositions() { FcsCallQuietly([&] { GetLink()->darvo.FcsBurnKqvCoordinatesToOverlay(); }); }

void CMethodMeasurementDlg::ApplyImagePositions(BOOL toggle) {
  CFcsServerLink* link = GetLink();
  // The slider's step belongs to the stage still current, so it is written before the flag and the
  // stage change. With `toggle` FALSE the present mode is applied once more.
  WriteStageStep();
  if (toggle) m_useImagePositions = !m_useImagePositions;
  FcsCall([&] { link->parameters.sampleCarrier.driver.put_KqvPositions(FcsFlag(m_useImagePositions)); });
  ChooseStageKey();
  FillStepSlider();
  // Leaving the image positions also ends their selection in the image.
  if (!m_useImagePositions) SetImageSelection(FALSE);
  LayOut();
  FillSpeedCombo();
  m_stageKey = FcsCall([&] { return link->parameters.driver.GetCurrentStage(); });
}

void CMethodMeasurementDlg::ToggleImagePositions() { ApplyImagePositions(TRUE); }

// ---- the grid ----

void CMethodMeasurementDlg::SelectAll(BOOL select) {
  if (!m_gridShown) return;
  m_grid.SelectAll(select ? 1 : 0);
  StoreGridSelection();
}

BOOL CMethodMeasurementDlg::StoreGridSelection() {
  // One value for each cell, 1 for selected and 0 for not, in the cell order in which LayOut reads
  // them back.
  std::vector<LONG> values(static_cast<size_t>(m_grid.CellCount()));
  for (int i = 0; i < m_grid.CellCount(); ++i) values[static_cast<size_t>(i)] = m_grid.IsSelected(i) ? 1 : 0;
  if (GetLink()->methodDatabase.sampleCarrier.SetSampleDistribution(values)) return TRUE;
  Report(IDS_FLUX_LOW_ON_MEMORY);
  return FALSE;
}

// The pointer is inside while it lies in the grid's rectangle, between cells
// too, so that a band can begin in a gap or in the labels' margin.
void CMethodMeasurementDlg::OnGridMouseMove(short, short, long x, long y) {
  m_pointerInGrid = m_gridShown && m_grid.Contains(x, y);
  if (m_gridShown) ::SetDlgItemTextA(m_hWnd, kPositionName, m_grid.NameAt(x, y));
  if (m_banding) {
    // The band is drawn directly as the pointer moves, outside WM_PAINT, and so needs a DC of its
    // own.
    HDC dc = ::GetDC(m_hWnd);
    m_grid.TrackBand(dc, x, y);
    ::ReleaseDC(m_hWnd, dc);
  }
}

void CMethodMeasurementDlg::OnGridMouseDown(short button, short, long x, long y) {
  // Button 1 is the left one; the others do not start a band.
  if (button != 1 || !m_gridShown) return;
  m_pointerInGrid = m_grid.Contains(x, y);
  if (!m_pointerInGrid) return;
  // ClipCursor takes screen coordinates, so the rectangle is converted from the dialog's, as two
  // points. OnGridMouseUp lets the cursor go again.
  RECT area = m_grid.DrawingRect();
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&area), 2);
  ::ClipCursor(&area);
  m_grid.BeginBand(x, y);
  m_banding = TRUE;
}

// A release outside the grid ends the band as well: the pointer may leave the
// rectangle the cursor was confined to, and the band must not stay open with
// the cursor held.
void CMethodMeasurementDlg::OnGridMouseUp(short button, short, long x, long y) {
  if (button != 1 || !m_gridShown || !m_banding) return;
  m_banding = FALSE;
  HDC dc = ::GetDC(m_hWnd);
  m_grid.EndBand(dc, x, y);
  ::ReleaseDC(m_hWnd, dc);
  // EndBand comes first, as it settles the selection that is stored here.
  StoreGridSelection();
  ReleaseGridCursor();
}

void CMethodMeasurementDlg::ReleaseGridCursor() { ::ClipCursor(nullptr); }

// ---- stage ----

void CMethodMeasurementDlg::MoveStage(int dx, int dy) {
  CFcsServerLink* link = GetLink();
  double x = 0, y = 0;
  if (!FcsCall([&] { return link->corvisto.GetCurrentStagePosition(&x, &y) != 0; })) return;
  // The slider is in micrometres and the stage in metres: with a step of 5 and dx = 1, x grows by
  // 0.000005. Without a slider the step is 0 and the stage is sent to where it stands.
  const double step = (m_step.m_hWnd ? FcsCall([&] { return m_step.GetValue(); }) : 0.0) * 1e-6;
  FcsCall([&] { link->corvisto.MoveStageToPosition(x + dx * step, y + dy * step); });
}

void CMethodMeasurementDlg::CenterPiezoStage() {
  CFcsServerLink* link = GetLink();
  if (!FcsCall([&] { return link->parameters.driver.IsStage(kPiezoStage) != 0; })) return;
  // The piezo stage is made current just for this move, and the stage used before is set again
  // afterwards.
  const CString previous = FcsCall([&] { return link->parameters.driver.GetCurrentStage(); });
  link->parameters.SetCurrentStage(kPiezoStage);
  // -40 micrometres on both axes is the middle of the range from -80 to 0 that AddImagePosition
  // checks.
  FcsCall([&] { link->corvisto.MoveStageToPosition(-4e-05, -4e-05); });
  link->parameters.SetCurrentStage(previous);
}

// ---- checks ----

BOOL CMethodMeasurementDlg::CheckLasers() {
  // Gathers the names of all lasers in trouble first, so that one message names them together, and
  // sets the method's relative power on those that are available.
  CFcsServerLink* link = GetLink();
  CString unavailable, off;
  auto add = [](CString& list, const CString& name) { list += list.IsEmpty() ? name : ", " + name; };
  const LONG count = FcsCall([&] { return link->parameters.driver.get_LaserCount(); });
  for (LONG i = 0; i < count; ++i) {
    const CString name = FcsCall([&] { return link->parameters.driver.get_LaserName(i); });
    if (!FcsCall([&] { return link->device.driver.IsLaserAvailable(name) != 0; })) {
      add(unavailable, name);
      // For a laser that is not available, neither its state is asked nor its power set.
      continue;
    }
    if (!FcsCall([&] { return link->device.driver.IsLaserOn(name) != 0; })) add(off, name);
    FcsCall([&] { link->device.driver.SetRelativeLaserPower(name, link->parameters.driver.get_LaserRelativePower(i)); });
  }
  // Missing lasers are reported before those switched off; if there are both, only the first
  // message appears.
  if (!unavailable.IsEmpty()) {
    ::MessageBoxA(m_hWnd, LoadMessage(IDS_FLUX_LASER_NOT_AVAILABLE, unavailable), nullptr, MB_OK);
    return FALSE;
  }
  if (!off.IsEmpty()) {
    ::MessageBoxA(m_hWnd, LoadMessage(IDS_FLUX_SWITCH_ON_LASER, off), nullptr, MB_OK);
    return FALSE;
  }
  return TRUE;
}

BOOL CMethodMeasurementDlg::IsValidTaskName(const CString& name) {
  const std::string text = name.str();
  // Refuses the characters that Windows does not allow in file names, as the task name goes into
  // the name of the saved file.
  if (text.empty() || text.find_first_of("\\:/*?\"<>|") != std::string::npos) return FALSE;
  for (const char* device : {"nul", "aux", "con", "prn", "clock$"})
    if (EqualNoCase(text.c_str(), device)) return FALSE;
  // The device names com1 to com9 and lpt1 to lpt9 are refused in any case of letters; "com0" and
  // "com10" pass.
  if (text.size() == 4 && (EqualNoCase(text.substr(0, 3).c_str(), "com") || EqualNoCase(text.substr(0, 3).c_str(), "lpt")) &&
      text[3] >= '1' && text[3] <= '9')
    return FALSE;
  return TRUE;
}

BOOL CMethodMeasurementDlg::CheckTaskName() {
  CString name = m_task;
  name.Trim();
  if (IsValidTaskName(name)) {
    // The trimmed name replaces what was typed, in the member and in the field, so the user sees
    // the name that will be used.
    m_task = name;
    ::SetDlgItemTextA(m_hWnd, kTask, m_task);
    m_autoSave.SetTaskName(m_task);
    m_autoSave.UpdateFileName();  // the file the measurement is saved to
    return TRUE;
  }
  CString text;
  text.LoadString(IDS_FLUX_INVALID_TASK_NAME);
  ReportInvalidFieldText(GetDlgItem(kTask), text, FALSE);
  return FALSE;
}

BOOL CMethodMeasurementDlg::ValidateAndTransfer() {
  // The checks run in order and stop at the first that fails; nothing is written to the measure
  // parameters until the carrier and the beam path have passed.
  if (!UpdateData(TRUE)) return FALSE;
  m_autoSave.SetTaskName(m_task);
  if (!CheckLasers() || !CheckTaskName()) return FALSE;
  if (m_autoSave.IsAutoSave() && !m_autoSave.CheckDirectory()) return FALSE;
  SHORT done = 0;
  FcsDoc* owner = GetOwnerDocument();
  if (m_carrierText.IsEmpty()) {
    // The user may go straight to the adjustment, but this start is given up either way and has to
    // be repeated.
    if (Ask(IDS_FLUX_NO_CARRIER_NAME) && owner) owner->Adjust(&done);
    return FALSE;
  }
  CFcsServerLink* link = GetLink();
  if (m_gridShown) {
    // The move has to come first, since the adjustment asked for next is that of the database's
    // current carrier.
    if (!FcsCall([&] { return link->methodDatabase.driver.SampleCarrierMoveSilent(m_carrierText) != 0; })) {
      Report(IDS_FLUX_CARRIER_NOT_FOUND);
      return FALSE;
    }
    if (!link->methodDatabase.sampleCarrier.IsCarrierAdjusted() || !m_grid.IsOriented()) {
      if (Ask(IDS_FLUX_ORIENT_CARRIER) && owner) owner->Adjust(&done);
      return FALSE;
    }
  }
  const CString beamPath = FcsCall([&] { return link->parameters.beamPath.driver.get_Name(); });
  // As with the carrier, the database moves to the beam path before its adjustment is asked.
  if (!FcsCall([&] { return link->methodDatabase.driver.BeamPathMoveSilent(beamPath) != 0; })) {
    Report(IDS_FLUX_BEAM_PATH_NOT_FOUND);
    return FALSE;
  }
  if (!link->methodDatabase.beamPath.IsBeamPathAdjusted()) {
    if (Ask(IDS_FLUX_ADJUST_BEAM_PATH) && owner) owner->Pinhole(&done);
    return FALSE;
  }
  {
    // The beam path's settings from the method, with the light off meanwhile.
    CLightOff lightOff(link);
    CKqvProxy<IFcsBeamPath>& stored = link->methodDatabase.beamPath.driver;
    CKqvProxy<IFcsBeamPath>& current = link->parameters.beamPath.driver;
    const LONG attenuators = FcsCall([&] { return stored.get_AttenuatorCount(); });
    for (LONG i = 0; i < attenuators; ++i) {
      const double wavelength = FcsCall([&] { return stored.get_AttenuatorWavelength(i); });
      // Attenuators are matched by wavelength because their order in the method may differ from
      // that in the beam path. One without an entry keeps its settings.
      const LONG entry = link->parameters.FindAttenuatorPowerEntry(wavelength);
      if (entry < 0) continue;
      FcsCall([&] {
        current.put_AttenuatorRelativePower(i, link->parameters.driver.get_AttenuatorPowersPower(entry));
        current.put_AttenuatorAcquire(i, FcsFlag(link->parameters.driver.get_AttenuatorPowersAcquire(entry) != 0));
      });
    }
    const LONG pinholes = FcsCall([&] { return link->parameters.driver.get_PinholeDiametersCount(); });
    for (LONG i = 0; i < pinholes; ++i)
      FcsCall([&] { current.put_DetectorPinholeDiameter(i, link->parameters.driver.get_PinholeDiametersDiameter(i)); });
  }
  CKqvProxy<IFcsMeasureParameters>& parameters = link->parameters.driver;
  FcsCall([&] {
    parameters.put_MeasureTask(m_task);
    parameters.put_MeasureSampleComment(m_comment);
    parameters.put_AutoSave(FcsFlag(m_autoSave.IsAutoSave()));
    // With automatic saving off the directory is cleared, so that an earlier one does not stay in
    // the parameters.
    parameters.put_AutoSaveDirectory(m_autoSave.IsAutoSave() ? static_cast<LPCSTR>(m_autoSave.Directory()) : "");
    // Meander adds 2 to the direction's index, which gives 0 to 3: the second direction with
    // meander is 2 * 1 + 1 = 3.
    parameters.put_WorkingDirection(static_cast<LONG>(2 * (m_meander ? 1 : 0) + m_workDirection));
    link->parameters.sampleCarrier.driver.put_KqvPositions(FcsFlag(m_useImagePositions));
  });
  if (m_useImagePositions) {
    if (m_table.m_hWnd) FcsCall([&] { m_table.WritePositionsToCarrier(); });
  } else if (m_gridShown) {
    if (!StoreGridSelection()) return FALSE;
    // The measure parameters hold a copy of the carrier: it takes the
    // positions just stored, or the measurement would find none.
    if (!link->SelectSampleCarrier(m_carrierText)) return FALSE;
  }
  // The directory list is kept only after every check and transfer has succeeded.
  if (m_autoSave.IsAutoSave()) m_autoSave.StoreDirectoryList();
  return TRUE;
}

BOOL CMethodMeasurementDlg::Start() {
  // The loading put off when the dialog opened is done first, since the transfer below writes into
  // the loaded parameters.
  if (m_runningAtOpen) LoadMethod();
  if (!ValidateAndTransfer()) return FALSE;
  CFcsServerLink* link = GetLink();
  if (FcsCall([&] { return link->parameters.driver.get_Kinetics() != 0; })) {
    const double duration = FcsCall([&] { return link->parameters.driver.get_KineticsMeasureDuration(); });
    const double total = FcsCall([&] { return link->corvisto.GetMeasureTime(); });
    // One second of tolerance: a series of 600 s takes measurements of 600.5 s in all, but not of
    // 602 s.
    if (duration + 1 < total) {
      Report(IDS_FLUX_TOO_MANY_POSITIONS);
      return FALSE;
    }
  }
  if (!link->EnsureScanStopped()) return FALSE;
  IDispatch* document = FcsCall([&] { return link->corvisto.StartMeasure(); });
  // StartMeasure hands over a reference to the new document; it is not needed here and must be
  // released.
  if (document) document->Release();
  return TRUE;
}

void CMethodMeasurementDlg::Stop() { FcsCall([&] { GetLink()->corvisto.StopMeasure(); }); }

void CMethodMeasurementDlg::OnClickLaser() {
  SHORT done = 0;
  if (FcsDoc* owner = GetOwnerDocument()) owner->Laser(&done);
}

// ---- events ----

void CMethodMeasurementDlg::OnThrowEvent(long eventNumber, VARIANT* parameter) {
  // Also holds broadcasts back after Restore, which clears the flag.
  if (!m_hWnd || !m_initialised) return;
  switch (eventNumber) {
    case kImageWindowSwitched:
    case kTopImageWindowChanged:
      if (m_useImagePositions) RefreshImageSelection();
      break;
    case kCursorModeChanged:
      // The cursor mode matters only while positions are being picked in the image.
      if (m_useImagePositions && m_imageSelection) RefreshImageSelection();
      break;
    case kCarrierDeleted:
    case kCarrierOverwritten:
      // Only the carrier on show counts. If it was deleted, LayOut no longer finds it and hides
      // the grid.
      if (m_gridShown && TextOfVariant(parameter) == m_carrierText) LayOut();
      break;
    case kCarrierPositionClosed:
      if (!m_useImagePositions) LayOut();
      break;
    case kPinholeClosed: LoadMethod(); break;
    case kMethodSelected:
      // The name must be set before LoadMethod, which loads by it.
      m_methodName = TextOfVariant(parameter);
      SetTitleSuffix(m_methodName);
      LoadMethod();
      break;
    case kOptionsChanged:
      ShowMovingWarning();
      // Applies the current mode again without switching it, so that stage, slider and speed are
      // set anew.
      ApplyImagePositions(FALSE);
      break;
    default: break;
  }
}

void CMethodMeasurementDlg::OnThrowPropertyEvent(long, const char* objectName, long propertyNumber, VARIANT*) {
  if (!m_hWnd || !m_initialised || !objectName) return;
  // Changes of a stage that is not the one in use are ignored. Names are compared without regard
  // to case.
  if (!(EqualNoCase(objectName, kStage) && m_stageKey == kStage) &&
      !(EqualNoCase(objectName, kPiezoStage) && m_stageKey == kPiezoStage))
    return;
  // Properties 1 and 2 refresh the position, 6 the speed and 7 the step; others change nothing on
  // show.
  if (propertyNumber == 1 || propertyNumber == 2) ShowStagePosition();
  else if (propertyNumber == 6) FillSpeedCombo();
  else if (propertyNumber == 7) FillStepSlider();
}

// ---- messages ----

BOOL CMethodMeasurementDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // The automatic saving controls get the command first; what they handle goes no further.
  if (m_autoSave.OnCommand(id, code)) return TRUE;
  switch (id) {
    case kImagePositions:
      if (code == BN_CLICKED) ToggleImagePositions();
      return TRUE;
    case kSelectAll: SelectAll(TRUE); return TRUE;
    case kClearAll: SelectAll(FALSE); return TRUE;
    case kCenterPiezo: CenterPiezoStage(); return TRUE;
    case kSpeed:
      if (code == CBN_SELCHANGE) TakeStageSpeed(::GetDlgItem(m_hWnd, kSpeed), GetLink());
      return TRUE;
    default: return CHostedDialog::OnCommand(wParam, lParam);
  }
}

void CMethodMeasurementDlg::Restore() {
  // Guards against a second run; OnInitDialog clears the flag for a new window.
  if (m_restored) return;
  m_restored = TRUE;
  // The confinement of the cursor outlasts the window, so a band cut short by closing must not
  // leave it in place.
  ReleaseGridCursor();
  SetImageSelection(FALSE);
  WriteStageStep();
  m_initialised = FALSE;
}

LRESULT CMethodMeasurementDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Done before the base sees the message, while the controls still exist and the step can be read
  // from the slider. Without a link there is nothing to restore through.
  if (message == WM_DESTROY && GetLink()) Restore();
  const LRESULT result = CHostedDialog::WindowProc(message, wParam, lParam);
  // The grid is painted after the base has done its painting, so it is not covered. That painting
  // has already validated the window, hence a DC from GetDC.
  if (message == WM_PAINT && m_gridShown && m_hWnd) {
    HDC dc = ::GetDC(m_hWnd);
    m_grid.Paint(dc);
    ::ReleaseDC(m_hWnd, dc);
  }
  return result;
}
