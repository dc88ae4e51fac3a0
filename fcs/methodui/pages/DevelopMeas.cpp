#include "fcs/methodui/pages/DevelopMeas.h"

#include <cmath>
#include <cstdio>

#include "fcs/methodui/FluxpanelResource.h"
#include "fcs/methodui/dialogs/StageControls.h"
#include "fcs/methodui/document/FcsDoc.h"
#include "fcs/methodui/pages/MethodOptimizationDialog.h"
#include "interfaces/controls/OutsideControls.h"
#include "platform/afx/DataExchange.h"
#include "platform/com/Bstr.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"

namespace {

// Controls of template 177.
constexpr int kBleachTime = 1118, kHighPowerBleach = 1284, kMeasureTime = 1069, kRepeatCount = 1072;
constexpr int kLineLabel[2] = {1291, 1292}, kBleachSlider[2] = {1286, 1287}, kBleachPercent[2] = {1289, 1290};
constexpr int kKinetics = 1078, kDuration = 1125, kCycles = 1070, kShape = 1156, kHint = 1308;
constexpr int kCarrierText = 1176, kImagePositions = 1237, kPositionList = 1274, kGridArea = 1159, kFrame = 1142;
constexpr int kPositionsLabel = 1172, kTable = 1243, kCrosshair = 1177, kSelect = 1165, kLock = 1183;
constexpr int kAdd = 1170, kDelete = 1174, kDeleteList = 1171, kMark = 1180, kHover = 1162, kStagePosition = 1167;
constexpr int kMovingStage = 1307, kStep = 1233, kPiezoActive = 1503, kSpeed = 1301, kCenterPiezo = 1501;

constexpr UINT kWholeTimeTooLong = 1039, kSelectPosition = 1041, kCyclesRange = 1044, kDurationRange = 1045,
               kHintText = 1285;
constexpr const char* kStage = "Stage";
constexpr const char* kPiezoStage = "StageP";
constexpr const char* kOutOfPiezoRange = "Measure point out of piezo stage range, add?";
constexpr double kHighlightDistance = 0.005;  // millimetres
constexpr long kNotifyMethodChanged = 17, kNotifyMethodLoaded = 511, kNotifyImageWindowSwitched = 205,
               kNotifyTopImageWindow = 206, kNotifyCursorMode = 401, kNotifyCarrierDeleted = 503,
               kNotifyCarrierOverwritten = 504, kNotifyCarrierPositionChanged = 506,
               kNotifyCarrierPositionClosed = 507;

CString Formatted(const char* format, double a, double b) {
  char text[96] = {};
  std::snprintf(text, sizeof text, format, a, b);
  return CString(text);
}

}  // namespace

BEGIN_EVENTSINK_MAP(CDevelopMeas, CDevelopControlParent)
  ON_EVENT(CDevelopMeas, 1142, outside::kMouseMove, OnFrameMouseMove, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
  ON_EVENT(CDevelopMeas, 1142, outside::kMouseDown, OnFrameMouseDown, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
  ON_EVENT(CDevelopMeas, 1170, outside::kClick, OnClickAdd, VTS_NONE)
  ON_EVENT(CDevelopMeas, 1174, outside::kClick, OnClickDelete, VTS_NONE)
  ON_EVENT(CDevelopMeas, 1171, outside::kClick, OnClickDeleteList, VTS_NONE)
  ON_EVENT(CDevelopMeas, 1180, outside::kClick, OnClickMark, VTS_NONE)
  ON_EVENT(CDevelopMeas, 1165, outside::kClick, OnClickSelect, VTS_NONE)
  ON_EVENT(CDevelopMeas, 1177, outside::kClick, OnClickCrosshair, VTS_NONE)
  ON_EVENT(CDevelopMeas, 1183, outside::kClick, OnClickLock, VTS_NONE)
  ON_EVENT(CDevelopMeas, 1305, outside::kClick, OnClickUp, VTS_NONE)
  ON_EVENT(CDevelopMeas, 1303, outside::kClick, OnClickDown, VTS_NONE)
  ON_EVENT(CDevelopMeas, 1304, outside::kClick, OnClickRight, VTS_NONE)
  ON_EVENT(CDevelopMeas, 1306, outside::kClick, OnClickLeft, VTS_NONE)
  ON_EVENT(CDevelopMeas, 1286, outside::kSliderChanging, OnBleach1, VTS_NONE)
  ON_EVENT(CDevelopMeas, 1286, outside::kSliderChanged, OnBleach1, VTS_NONE)
  ON_EVENT(CDevelopMeas, 1287, outside::kSliderChanging, OnBleach2, VTS_NONE)
  ON_EVENT(CDevelopMeas, 1287, outside::kSliderChanged, OnBleach2, VTS_NONE)
END_EVENTSINK_MAP()

CDevelopMeas::~CDevelopMeas() {
  for (CTransmissionSlider& line : m_bleach) line.Detach();
  for (CWnd* control : {static_cast<CWnd*>(&m_table), static_cast<CWnd*>(&m_select),
                        static_cast<CWnd*>(&m_crosshair), static_cast<CWnd*>(&m_lock), static_cast<CWnd*>(&m_step)})
    if (control->m_hWnd) control->Detach();
}

// ---- small helpers ----

void CDevelopMeas::ShowControl(int id, BOOL show) {
  if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

void CDevelopMeas::EnableControl(int id, BOOL enable) {
  if (HWND control = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(control, enable);
}

BOOL CDevelopMeas::Ask(UINT stringId) {
  return ::MessageBoxA(m_owner ? m_owner->m_hWnd : m_hWnd, CHostedDialog::LoadMessage(stringId), nullptr,
                       MB_OKCANCEL) == IDOK;
}

void CDevelopMeas::Report(UINT stringId) {
  ::MessageBoxA(m_owner ? m_owner->m_hWnd : m_hWnd, CHostedDialog::LoadMessage(stringId), nullptr, MB_OK);
}

// A wrong entry: the edit focused and selected, the message shown.
BOOL CDevelopMeas::Refuse(int editId, UINT stringId) {
  if (HWND edit = ::GetDlgItem(m_hWnd, editId)) {
    ::SetFocus(edit);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
  }
  Report(stringId);
  return FALSE;
}

BOOL CDevelopMeas::HasPiezoStage() {
  return FcsCall([&]() -> BOOL { return m_link->parameters.driver.IsStage(kPiezoStage) != 0; });
}

void CDevelopMeas::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kBleachTime, m_bleachTime);
  DDV_MinMaxInt(dx, m_bleachTime, 0, 32000);
  DDX_Text(dx, kMeasureTime, m_measureTime);
  DDV_MinMaxInt(dx, m_measureTime, 1, 32000);
  DDX_Text(dx, kRepeatCount, m_repeatCount);
  DDV_MinMaxInt(dx, m_repeatCount, 1, 1000);
  DDX_Check(dx, kKinetics, m_kinetics);
  DDX_Text(dx, kDuration, m_duration);
  DDV_MinMaxInt(dx, m_duration, 0, 999999);
  DDX_Text(dx, kCycles, m_cycles);
  DDV_MinMaxInt(dx, m_cycles, 0, 999999);
  DDX_CBIndex(dx, kShape, m_shape);
  DDX_Text(dx, kCarrierText, m_carrierText);
  DDX_Check(dx, kImagePositions, m_imagePositions);
  DDX_Check(dx, kPositionList, m_positionList);
  DDX_Check(dx, kHighPowerBleach, m_highPowerBleach);
}

// ---- start ----

BOOL CDevelopMeas::InitPage() {
  CDevelopControlParent::InitPage();
  CFcsServerLink* link = m_link;
  m_imagePositionsAvailable = FcsCallOr([&]() -> BOOL { return link->darvo.IsFcsKqv() != 0; }, FALSE);
  for (const char* shape : {"const", "lin", "log"})
    ::SendDlgItemMessageA(m_hWnd, kShape, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shape));
  for (const char* speed : {"1", "2", "3"})
    ::SendDlgItemMessageA(m_hWnd, kSpeed, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(speed));
  m_grid.Attach(m_hWnd, kGridArea, kFrame);
  m_gridValid = FALSE;
  if (HWND table = ::GetDlgItem(m_hWnd, kTable)) {
    m_table.Attach(table);
    FcsCall([&] {
      m_table.SetProperty(outside::kTableColumns, VT_I4, 4L);  // number, x, y, z
      m_table.SetupPositionTable(link);
    });
  }
  const struct {
    CWnd* wrapper;
    int id;
  } controls[] = {{&m_select, kSelect}, {&m_crosshair, kCrosshair}, {&m_lock, kLock}, {&m_step, kStep}};
  for (const auto& c : controls)
    if (HWND control = ::GetDlgItem(m_hWnd, c.id)) c.wrapper->Attach(control);
  m_imagePositionsCaption.LoadString(IDS_FLUX_DEFINE_POSITIONS);
  LoadTimes();
  for (int i = 0; i < 2; ++i) m_bleach[i].Attach(m_hWnd, kBleachSlider[i], kBleachPercent[i]);
  ShowLaserLines();
  m_imagePositions =
      FcsCall([&]() -> BOOL { return link->parameters.sampleCarrier.driver.get_KqvPositions() != 0; });
  RefreshSample();
  UpdateKineticsHint();
  LoadSpeed();
  SelectStageForMode();
  LoadStageStep();
  UpdateMovingStageText();
  m_initialised = TRUE;
  m_stageKey = FcsCall([&] { return CString(link->parameters.driver.GetCurrentStage()); });
  m_lasersReady = TRUE;
  m_highPowerBleach =
      FcsCall([&]() -> BOOL { return link->corvisto.GetHigherLaserPowerBleachMode() != 0; });
  ::CheckDlgButton(m_hWnd, kHighPowerBleach, m_highPowerBleach ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

BOOL CDevelopMeas::ActivatePage() {
  ShowLaserLines();
  return TRUE;
}

void CDevelopMeas::SelectStageForMode() {
  m_link->parameters.SetCurrentStage(HasPiezoStage() && m_imagePositions ? kPiezoStage : kStage);
}

void CDevelopMeas::LoadTimes() {
  if (m_initialised) UpdateData(TRUE);
  CKqvProxy<IFcsMeasureParameters>& p = m_link->parameters.driver;
  FcsCall([&] {
    m_bleachTime = static_cast<int>(p.get_BleachTime());
    m_measureTime = static_cast<int>(p.get_MeasureTime());
    m_repeatCount = static_cast<int>(p.get_MeasureRepeatCount());
    m_kinetics = p.get_Kinetics() != 0;
    if (m_kinetics) {
      m_duration = static_cast<int>((p.get_KineticsMeasureDuration() + 0.5) / 60);
      m_cycles = static_cast<int>(p.get_KineticsCount());
      m_shape = static_cast<int>(p.get_KineticsType());
    } else {
      m_duration = 10, m_cycles = 10, m_shape = 0;
    }
  });
  UpdateData(FALSE);
  EnableKinetics();
}

void CDevelopMeas::EnableKinetics() {
  for (int id : {kDuration, kCycles, kShape}) EnableControl(id, m_kinetics);
}

void CDevelopMeas::UpdateKineticsHint() {
  CString text;
  if (m_kinetics) {
    const double perPosition = m_bleachTime + static_cast<double>(m_repeatCount) * m_measureTime + 3;
    const double total = perPosition * m_cycles;
    const long maximum = total > 0.001 ? static_cast<long>(m_duration * 60.0 / total) : 0;
    CString format;
    format.LoadString(kHintText);
    char buffer[256] = {};
    std::snprintf(buffer, sizeof buffer, format, maximum);
    text = buffer;
  }
  ::SetDlgItemTextA(m_hWnd, kHint, text);
}

void CDevelopMeas::ShowLaserLines() {
  if (!m_owner) return;
  for (int i = 0; i < 2; ++i) {
    ::SetDlgItemTextA(m_hWnd, kLineLabel[i], m_owner->m_lineText[i]);
    const BOOL shown = !m_owner->m_lineText[i].IsEmpty();
    for (int id : {kLineLabel[i], kBleachSlider[i], kBleachPercent[i]}) ShowControl(id, shown);
  }
  if (m_owner->m_beamPathRead)
    for (int i = 0; i < 2; ++i)
      if (!m_owner->m_lineText[i].IsEmpty()) ReadBleachPower(i);
}

void CDevelopMeas::ReadBleachPower(int line) {
  if (!m_owner) return;
  const LONG entry = m_link->parameters.FindAttenuatorPowerEntry(m_owner->m_wavelength[line]);
  if (entry < 0) return;
  const BOOL ready = m_lasersReady;
  m_lasersReady = FALSE;  // setting the slider writes nothing back
  FcsCall([&] {
    m_bleach[line].SetFraction(
        m_link->parameters.driver.GetAttenuatorPowersHighBleachPower(entry, static_cast<LONG>(line)));
  });
  m_lasersReady = ready;
}

void CDevelopMeas::WriteBleachPower(int line) {
  if (!m_owner) return;
  const LONG entry = m_link->parameters.FindAttenuatorPowerEntry(m_owner->m_wavelength[line]);
  if (entry < 0) return;
  const double value = FcsCall([&] { return m_bleach[line].Fraction(); });
  FcsCall([&] {
    m_link->parameters.driver.SetAttenuatorPowersHighBleachPower(entry, static_cast<LONG>(line), value);
  });
}

void CDevelopMeas::OnBleachChanged(int line) {
  m_bleach[line].UpdateLabel();
  if (m_lasersReady) WriteBleachPower(line);
}

// ---- where it measures ----

void CDevelopMeas::RefreshSample() {
  CFcsServerLink* link = m_link;
  m_carrierName = FcsCall([&] { return CString(link->parameters.sampleCarrier.driver.get_Name()); });
  m_carrierText = m_imagePositions ? m_imagePositionsCaption : m_carrierName;
  m_gridValid = !m_imagePositions &&
                FcsCall([&]() -> BOOL {
                  return link->methodDatabase.driver.SampleCarrierMoveSilent(m_carrierText) != 0;
                });
  const BOOL piezo = HasPiezoStage();
  const BOOL list = m_imagePositions && m_positionList;
  ShowControl(kImagePositions, m_imagePositionsAvailable);
  for (int id : {kGridArea, kHover}) ShowControl(id, m_gridValid);
  for (int id : {kPositionsLabel, kTable, kSelect, kAdd, kDelete, kDeleteList, kMark}) ShowControl(id, list);
  for (int id : {kCrosshair, kLock}) ShowControl(id, m_imagePositions && !m_positionList);
  ShowControl(kPositionList, m_imagePositions);
  ShowControl(kCenterPiezo, piezo);
  ShowControl(kPiezoActive, piezo && m_imagePositions);
  if (m_gridValid) {
    m_grid.Load(link);
    ::SetDlgItemTextA(m_hWnd, kHover, "");
    ::SetDlgItemTextA(m_hWnd, kStagePosition, "");
    m_stageInitialised = FcsCall([&]() -> BOOL { return link->corvisto.CheckStageInitialization() != 0; });
    if (m_stageInitialised && m_grid.IsOriented()) {
      double x = 0, y = 0;
      if (FcsCall([&]() -> BOOL { return link->corvisto.GetCurrentStagePosition(&x, &y) != 0; })) {
        m_stageX = x * 1000, m_stageY = y * 1000;
        UpdateStagePosition();
      } else {
        m_stageInitialised = FALSE;
      }
    }
  } else {
    m_grid.Reset();
  }
  if (piezo && m_imagePositions) {
    link->parameters.SetCurrentStage(kPiezoStage);
    UpdateStagePositionPiezo();
    LoadStageStep();
    LoadSpeed();
    if (m_table.m_hWnd) FcsCall([&] { m_table.ReadPositionsFromCarrier(); });
    RefreshSelectionButtons();
    RefreshListButtons();
  } else {
    link->parameters.SetCurrentStage(kStage);
    UpdateStagePositionPiezo();
    LoadStageStep();
    LoadSpeed();
  }
  const RECT r = m_grid.DrawingRect();
  ::InvalidateRect(m_hWnd, &r, TRUE);
  UpdateData(FALSE);
}

void CDevelopMeas::UpdateStagePosition() {
  double x = 0, y = 0;
  CFcsServerLink* link = m_link;
  auto read = [&] { return FcsCall([&]() -> BOOL { return link->corvisto.GetCurrentStagePosition(&x, &y) != 0; }); };
  if (m_imagePositions && read())
    ::SetDlgItemTextA(m_hWnd, kStagePosition, Formatted("x: %.3f y: %.3f", x * 1e6, y * 1e6));
  if (read() && m_grid.CellCount() > 0) {
    double distance = 0;
    const int chamber = m_grid.NearestPosition(x * 1000, y * 1000, &distance);
    ::SetDlgItemTextA(m_hWnd, kStagePosition, chamber >= 0 ? m_grid.IndexName(chamber) : CString());
    m_grid.SetCurrent(chamber, chamber >= 0 && distance < kHighlightDistance);
  } else {
    m_grid.SetCurrent(-1, TRUE);
  }
}

void CDevelopMeas::UpdateStagePositionPiezo() {
  double x = 0, y = 0;
  if (m_imagePositions &&
      FcsCall([&]() -> BOOL { return m_link->corvisto.GetCurrentStagePosition(&x, &y) != 0; })) {
    m_stageX = x * 1000, m_stageY = y * 1000;
    ::SetDlgItemTextA(m_hWnd, kStagePosition, Formatted("x: %.3f y: %.3f", x * 1e6, y * 1e6));
  }
}

void CDevelopMeas::MoveToChamber(int chamber) {
  m_grid.SetCurrent(chamber, FALSE);
  double x = 0, y = 0;
  m_grid.StagePosition(chamber, x, y);
  if (!FcsCall([&]() -> BOOL { return m_link->corvisto.MoveToMeasurePosition(static_cast<LONG>(chamber)) != 0; })) {
    Report(IDS_FLUX_STAGE_MOVE_FAILED);
    return;
  }
  m_stageX = x, m_stageY = y;
  ::SetDlgItemTextA(m_hWnd, kStagePosition, m_grid.IndexName(chamber));
}

void CDevelopMeas::Step(int dx, int dy) {
  double x = 0, y = 0;
  if (!FcsCall([&]() -> BOOL { return m_link->corvisto.GetCurrentStagePosition(&x, &y) != 0; })) return;
  const double step = FcsCall([&] { return m_step.GetValue(); }) * 1e-6;
  FcsCall([&] { m_link->corvisto.MoveStageToPosition(x + dx * step, y + dy * step); });
}

void CDevelopMeas::CenterPiezoStage() {
  if (!HasPiezoStage()) return;
  CKqvProxy<IFcsMeasureParameters>& p = m_link->parameters.driver;
  const CString before = FcsCall([&] { return CString(p.GetCurrentStage()); });
  m_link->parameters.SetCurrentStage(kPiezoStage);
  FcsCall([&] { m_link->corvisto.MoveStageToPosition(-0.00004, -0.00004); });
  m_link->parameters.SetCurrentStage(before);
}

void CDevelopMeas::LoadStageStep() { FillStageStepSlider(m_step, m_link); }

void CDevelopMeas::StoreStageStep() { WriteStageStep(m_step, m_link); }

void CDevelopMeas::LoadSpeed() {
  HWND combo = ::GetDlgItem(m_hWnd, kSpeed);
  ShowStageSpeed(combo, m_link);
  EnableControl(kSpeed, !(HasPiezoStage() && m_imagePositions));
}

void CDevelopMeas::UpdateMovingStageText() {
  const BOOL moving = FcsCallOr([&]() -> BOOL { return m_link->options.driver.IsFcsMoveDuringMeasure() != 0; }, FALSE);
  ::SetDlgItemTextA(m_hWnd, kMovingStage, moving ? CHostedDialog::LoadMessage(IDS_FLUX_MOVING_STAGE) : CString());
}

void CDevelopMeas::ChangePositionsMode(BOOL toggle) {
  StoreStageStep();
  if (toggle) m_imagePositions = !m_imagePositions;
  FcsCall([&] { m_link->parameters.sampleCarrier.driver.put_KqvPositions(FcsFlag(m_imagePositions)); });
  SelectStageForMode();
  LoadStageStep();
  if (!m_imagePositions) {
    SetImagePositionSelect(FALSE);
    SetCrosshair(FALSE);
  }
  RefreshSample();
  LoadSpeed();
  m_stageKey = FcsCall([&] { return CString(m_link->parameters.driver.GetCurrentStage()); });
}

// ---- positions picked in the image ----

// Both selections are also switched off at the window's end, where a
// failing call must not stop the rest of the end.
void CDevelopMeas::SetCrosshair(BOOL on) {
  CKqvProxy<IDarvo>& darvo = m_link->darvo;
  if (on) FcsCallQuietly([&] { darvo.put_FcsSelectKqvImagePositions(FcsFlag(FALSE)); });
  FcsCallQuietly([&] { darvo.put_FcsSelectKqvCorsshair(FcsFlag(on)); });
  RefreshSelectionButtons();
}

void CDevelopMeas::SetImagePositionSelect(BOOL on) {
  CKqvProxy<IDarvo>& darvo = m_link->darvo;
  if (on) FcsCallQuietly([&] { darvo.put_FcsSelectKqvCorsshair(FcsFlag(FALSE)); });
  FcsCallQuietly([&] { darvo.put_FcsSelectKqvImagePositions(FcsFlag(on)); });
  RefreshSelectionButtons();
}

void CDevelopMeas::RefreshSelectionButtons() {
  CKqvProxy<IDarvo>& darvo = m_link->darvo;
  m_selectionOn = FcsCallOr([&]() -> BOOL { return darvo.get_FcsSelectKqvImagePositions() != 0; }, FALSE);
  m_crosshairOn = FcsCallOr([&]() -> BOOL { return darvo.get_FcsSelectKqvCorsshair() != 0; }, FALSE);
  m_lockOn = FcsCallOr([&]() -> BOOL { return darvo.get_FcsSelectKqvCorsshairLock() != 0; }, FALSE);
  const struct {
    COptionButton* button;
    BOOL on;
  } states[] = {{&m_select, m_selectionOn}, {&m_crosshair, m_crosshairOn}, {&m_lock, m_lockOn}};
  for (const auto& s : states)
    if (s.button->m_hWnd) FcsCall([&] { s.button->SetState(s.on); });
  const LONG rows = m_table.m_hWnd ? FcsCall([&] { return m_table.RowCount(); }) : 0;
  EnableControl(kAdd, m_selectionOn && FcsCallOr([&]() -> BOOL { return darvo.FcsCanAddKqvPositions() != 0; }, FALSE));
  EnableControl(kMark, rows > 0 && m_selectionOn);
  EnableControl(kLock, m_crosshairOn);
}

void CDevelopMeas::RefreshListButtons() {
  const LONG rows = m_table.m_hWnd ? FcsCall([&] { return m_table.RowCount(); }) : 0;
  EnableControl(kDelete, rows > 0);
  EnableControl(kDeleteList, rows > 0);
  const BOOL selecting =
      FcsCallOr([&]() -> BOOL { return m_link->darvo.get_FcsSelectKqvImagePositions() != 0; }, FALSE);
  EnableControl(kMark, rows > 0 && selecting);
}

void CDevelopMeas::StoreList() {
  if (m_table.m_hWnd) FcsCall([&] { m_table.WritePositionsToCarrier(); });
}

void CDevelopMeas::AddImagePosition() {
  if (!m_selectionOn) return;
  double x = 0, y = 0, z = 0;
  if (!FcsCallOr([&]() -> BOOL { return m_link->darvo.FcsGetKqvCoordinates(&x, &y, &z) != 0; }, FALSE)) return;
  const double ux = x * 1e6, uy = y * 1e6;
  const bool outside = ux < -80 || ux > 0 || uy < -80 || uy > 0;
  if (HasPiezoStage() && outside &&
      ::MessageBoxA(m_owner ? m_owner->m_hWnd : m_hWnd, kOutOfPiezoRange, nullptr, MB_YESNO) != IDYES)
    return;
  FcsCall([&] { m_table.AddPosition(ux, uy, z * 1e6); });
  StoreList();
  RefreshListButtons();
  FcsCallQuietly([&] { m_link->darvo.FcsUpdateKqvCoordinatesToOverlay(); });
}

void CDevelopMeas::OnClickDelete() {
  const LONG before = FcsCall([&] { return m_table.RowCount(); });
  if (before > 0) {
    FcsCall([&] { m_table.DeleteCurrentPosition(); });
    StoreList();
  }
  RefreshListButtons();
  FcsCallQuietly([&] { m_link->darvo.FcsUpdateKqvCoordinatesToOverlay(); });
}

void CDevelopMeas::OnClickDeleteList() {
  if (FcsCall([&] { return m_table.ClearPositions(); })) StoreList();
  RefreshListButtons();
  FcsCallQuietly([&] { m_link->darvo.FcsUpdateKqvCoordinatesToOverlay(); });
}

void CDevelopMeas::OnClickMark() { FcsCallQuietly([&] { m_link->darvo.FcsBurnKqvCoordinatesToOverlay(); }); }

void CDevelopMeas::OnClickSelect() { SetImagePositionSelect(m_imagePositions && m_positionList && !m_selectionOn); }

void CDevelopMeas::OnClickCrosshair() { SetCrosshair(m_imagePositions && !m_positionList && !m_crosshairOn); }

void CDevelopMeas::OnClickLock() {
  FcsCallQuietly([&] { m_link->darvo.put_FcsSelectKqvCorsshairLock(FcsFlag(!m_lockOn)); });
  RefreshSelectionButtons();
}

LONG CDevelopMeas::SelectedPosition() {
  if (m_gridValid) return m_grid.Current();
  if (m_imagePositions && m_table.m_hWnd) return FcsCall([&] { return m_table.SelectedRow(); });
  return -1;
}

// ---- the carrier grid ----

void CDevelopMeas::OnFrameMouseMove(short, short, long x, long y) {
  if (m_gridValid) ::SetDlgItemTextA(m_hWnd, kHover, m_grid.NameAt(x, y));
}

void CDevelopMeas::OnFrameMouseDown(short button, short, long x, long y) {
  if (button != 1 || !m_gridValid) return;
  const int chamber = m_grid.HitTest(x, y);
  if (chamber < 0) return;
  if (m_grid.IsOriented()) {
    MoveToChamber(chamber);
    return;
  }
  if (Ask(IDS_FLUX_ORIENT_CARRIER) && m_document) {
    SHORT done = 0;
    m_document->Adjust(&done);
  }
}

// ---- applying ----

BOOL CDevelopMeas::ApplyPage(int mode) {
  if (!m_initialised) return TRUE;
  if (!UpdateData(TRUE)) return FALSE;
  if (m_kinetics) {
    if (m_duration < 1 || m_duration > 10000) return Refuse(kDuration, kDurationRange);
    if (m_cycles < 2 || m_cycles > 1000) return Refuse(kCycles, kCyclesRange);
    if (m_duration < static_cast<double>(m_repeatCount) * m_measureTime * m_cycles / 60)
      return Refuse(kDuration, kWholeTimeTooLong);
  }
  CFcsServerLink* link = m_link;
  if (mode == kApplyBeforeMeasure) {
    if (m_carrierText.IsEmpty()) {
      if (Ask(IDS_FLUX_NO_CARRIER_NAME) && m_document) {
        SHORT done = 0;
        m_document->Adjust(&done);
      }
      return FALSE;
    }
    if (m_gridValid) {
      if (!FcsCall([&]() -> BOOL { return link->methodDatabase.driver.SampleCarrierMoveSilent(m_carrierText) != 0; }))
        return Report(IDS_FLUX_CARRIER_NOT_FOUND), FALSE;
      if (!m_grid.IsOriented()) {
        if (Ask(IDS_FLUX_ORIENT_CARRIER) && m_document) {
          SHORT done = 0;
          m_document->Adjust(&done);
        }
        return FALSE;
      }
    }
    if ((!m_imagePositions || m_positionList) && SelectedPosition() == -1)
      return Report(kSelectPosition), FALSE;
  }
  CKqvProxy<IFcsMeasureParameters>& p = link->parameters.driver;
  FcsCall([&] {
    p.put_BleachTime(static_cast<double>(m_bleachTime));
    p.put_MeasureTime(static_cast<double>(m_measureTime));
    p.put_MeasureRepeatCount(static_cast<LONG>(m_repeatCount));
    p.put_HigherLaserPowerBleachMode(FcsFlag(m_highPowerBleach));
  });
  WriteBleachPower(0);
  if (m_owner && !m_owner->m_lineText[1].IsEmpty()) WriteBleachPower(1);
  FcsCall([&] {
    p.put_Kinetics(FcsFlag(m_kinetics));
    if (m_kinetics) {
      p.put_KineticsMeasureDuration(m_duration * 60.0);
      p.put_KineticsCount(static_cast<LONG>(m_cycles));
      p.put_KineticsType(static_cast<LONG>(m_shape));
    } else {
      p.put_KineticsCount(1L);
    }
  });
  if (mode == kApplyBeforeMeasure) {
    FcsCall([&] { link->parameters.sampleCarrier.driver.put_KqvPositions(FcsFlag(m_imagePositions)); });
    if (m_imagePositions) StoreList();
  }
  return TRUE;
}

// ---- notifications and controls ----

void CDevelopMeas::OnPageNotify(long code, VARIANT* parameter) {
  const CString name = parameter && parameter->vt == VT_BSTR
                           ? CString(yrel::com::BstrToUtf8(parameter->bstrVal).c_str())
                           : CString();
  switch (code) {
    case kNotifyMethodChanged:
    case kNotifyMethodLoaded:
      m_initialised = FALSE;
      LoadTimes();
      ShowLaserLines();
      ReadBleachPower(0);
      ReadBleachPower(1);
      m_highPowerBleach =
          FcsCall([&]() -> BOOL { return m_link->corvisto.GetHigherLaserPowerBleachMode() != 0; });
      ::CheckDlgButton(m_hWnd, kHighPowerBleach, m_highPowerBleach ? BST_CHECKED : BST_UNCHECKED);
      m_initialised = TRUE;
      break;
    case kNotifyImageWindowSwitched:
    case kNotifyTopImageWindow:
      if (m_imagePositions) RefreshSelectionButtons();
      break;
    case kNotifyCursorMode:
      if (m_imagePositions && m_selectionOn) RefreshSelectionButtons();
      break;
    case kNotifyCarrierDeleted:
    case kNotifyCarrierOverwritten:
      if (m_gridValid && name == m_carrierText) RefreshSample();
      break;
    case kNotifyCarrierPositionChanged:
      if (m_gridValid) {
        m_grid.SetCurrent(-1, TRUE);
        ::SetDlgItemTextA(m_hWnd, kStagePosition, "");
      }
      break;
    case kNotifyCarrierPositionClosed:
      if (!m_imagePositions) RefreshSample();
      break;
    default: break;
  }
}

BOOL CDevelopMeas::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  auto checked = [&] { return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; };
  switch (id) {
    case kKinetics:
      m_kinetics = checked();
      EnableKinetics();
      UpdateData(TRUE);
      UpdateKineticsHint();
      return TRUE;
    case kBleachTime:
    case kMeasureTime:
    case kRepeatCount:
    case kDuration:
    case kCycles:
      if (code == EN_KILLFOCUS) {
        UpdateData(TRUE);
        UpdateKineticsHint();
      }
      return TRUE;
    case kImagePositions: ChangePositionsMode(TRUE); return TRUE;
    case kPositionList:
      m_positionList = !m_positionList;
      SetImagePositionSelect(FALSE);
      SetCrosshair(FALSE);
      RefreshSample();
      return TRUE;
    case kHighPowerBleach:
      m_highPowerBleach = checked();
      FcsCall([&] { m_link->parameters.driver.put_HigherLaserPowerBleachMode(FcsFlag(m_highPowerBleach)); });
      return TRUE;
    case kCenterPiezo: CenterPiezoStage(); return TRUE;
    case kSpeed:
      if (code == CBN_SELCHANGE) TakeStageSpeed(::GetDlgItem(m_hWnd, kSpeed), m_link);
      return TRUE;
    default: return CDevelopControlParent::OnCommand(wParam, lParam);
  }
}

LRESULT CDevelopMeas::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) StoreStageStep();
  const LRESULT result = CDevelopControlParent::WindowProc(message, wParam, lParam);
  if (message == WM_PAINT && m_gridValid && m_grid.IsOriented() && m_hWnd) {
    HDC dc = ::GetDC(m_hWnd);
    m_grid.Paint(dc);
    ::ReleaseDC(m_hWnd, dc);
  }
  return result;
}
