/*
 * Hosts the three pages of a method as child windows, shows one at a time and passes the server's
 * events on to them. Measuring, storing and scanning first go through ApplyAllPages, so a page
 * that refuses its input stops the action before the server is asked. Permission to write into the
 * method is granted in OnInitDialog and withdrawn in ForgetUnstoredMethod, which runs on closing
 * and again on destruction. Closing only hides the window, so the pages and their state survive
 * until it is destroyed.
 */
#include "fcs/methodui/pages/MethodOptimizationDialog.h"

#include "interfaces/controls/OutsideControls.h"
#include "platform/afx/DataExchange.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"

namespace {

// Controls of template 218.
constexpr int kFirstPageButton = 1095, kLastPageButton = 1097, kClose = 1145, kScan = 1251;
// Code 511 reloads the method and then reaches the pages, while 513 ends at the measurement page.
constexpr long kNotifyMethodLoaded = 511, kNotifyOptionsChanged = 513;

}  // namespace

// These four buttons report clicks as control events; the page buttons, Scan and Close arrive as
// WM_COMMAND in OnCommand.
BEGIN_EVENTSINK_MAP(CMethodOptimizationDlg, CHostedDialog)
  ON_EVENT(CMethodOptimizationDlg, 1148, outside::kClick, OnStart, VTS_NONE)
  ON_EVENT(CMethodOptimizationDlg, 1152, outside::kClick, OnStop, VTS_NONE)
  ON_EVENT(CMethodOptimizationDlg, 1155, outside::kClick, OnCountRate, VTS_NONE)
  ON_EVENT(CMethodOptimizationDlg, 1158, outside::kClick, OnSave, VTS_NONE)
END_EVENTSINK_MAP()

CDevelopControlParent* CMethodOptimizationDlg::Page(int index) {
  switch (index) {
    case kConfigurationPage: return &m_configuration;
    case kMeasurementPage: return &m_measurement;
    case kEvaluationPage: return &m_evaluation;
    default: return nullptr;
  }
}

BOOL CMethodOptimizationDlg::OnInitDialog() {
  CHostedDialog::OnInitDialog();
  CFcsServerLink* link = GetLink();
  // Limited to one or two, the size of the per-channel arrays: a device reporting 4 gives 2, one
  // reporting 0 gives 1.
  m_channels = FcsCall([&] { return link->device.driver.GetNumberChannels(); }) > 1 ? 2 : 1;
  const CString method = FcsCall([&] { return CString(link->parameters.driver.get_MethodName()); });
  m_methodLoaded = link->LoadMethod(method);
  FcsCall([&] { link->corvisto.SetWriteToMethodAllowed(static_cast<SHORT>(-1)); });
  // Links, the configuration page and the channel count are set before PlacePage, so they are in
  // place while a page is being set up.
  m_configuration.SetLinks(link, this, GetOwnerDocument());
  m_measurement.SetLinks(link, this, GetOwnerDocument());
  m_evaluation.SetLinks(link, this, nullptr);
  m_evaluation.SetConfigurationPage(&m_configuration);
  m_configuration.m_channels = m_measurement.m_channels = m_evaluation.m_channels = m_channels;
  PlacePage(m_configuration, *this, CDevelopConf::kTemplate);
  PlacePage(m_measurement, *this, CDevelopMeas::kTemplate);
  PlacePage(m_evaluation, *this, CDevelopEvaluate::kTemplate);
  ShowPage(kConfigurationPage);
  return TRUE;
}

void CMethodOptimizationDlg::DoDataExchange(CDataExchange* dx) { DDX_Radio(dx, kFirstPageButton, m_page); }

void CMethodOptimizationDlg::ShowPage(int index) {
  // Pages without a window are skipped. The chosen page is activated after it is shown, and m_page
  // still holds the previous index during ActivatePage.
  for (int i = kConfigurationPage; i <= kEvaluationPage; ++i)
    if (CDevelopControlParent* page = Page(i))
      if (page->m_hWnd) ::ShowWindow(page->m_hWnd, i == index ? SW_SHOW : SW_HIDE);
  if (CDevelopControlParent* shown = Page(index)) shown->ActivatePage();
  m_page = index;
  UpdateData(FALSE);
}

BOOL CMethodOptimizationDlg::ApplyAllPages(int mode) {
  // With page 1 visible the order is 1, 0, 2. A refusal by the visible page needs no ShowPage,
  // since the user already sees it.
  if (CDevelopControlParent* visible = Page(m_page))
    if (!visible->ApplyPage(mode)) return FALSE;
  for (int i = kConfigurationPage; i <= kEvaluationPage; ++i) {
    CDevelopControlParent* page = Page(i);
    if (!page || i == m_page) continue;
    if (!page->ApplyPage(mode)) {
      ShowPage(i);
      return FALSE;
    }
  }
  return TRUE;
}

void CMethodOptimizationDlg::OnThrowEvent(long code, VARIANT* parameter) {
  if (code == kNotifyOptionsChanged) {  // the measurement page's alone
    if (m_measurement.m_hWnd) {
      m_measurement.UpdateMovingStageText();
      m_measurement.ReapplyPositionsMode();
    }
    return;
  }
  // The method is loaded before the pages are notified, so they find m_methodLoaded up to date. A
  // parameter that is no string loads an empty name.
  if (code == kNotifyMethodLoaded) {
    const CString name = parameter && parameter->vt == VT_BSTR
                             ? CString(yrel::com::BstrToUtf8(parameter->bstrVal).c_str())
                             : CString();
    m_methodLoaded = GetLink()->LoadMethod(name);
  }
  for (int i = kConfigurationPage; i <= kEvaluationPage; ++i)
    if (CDevelopControlParent* page = Page(i))
      if (page->m_hWnd) page->OnPageNotify(code, parameter);
}

void CMethodOptimizationDlg::OnThrowPropertyEvent(long, const char* objectName, long propertyNumber, VARIANT*) {
  if (!m_measurement.m_hWnd || !objectName) return;
  // Only the stage in use counts: with the key "StageP", an event from "Stage" is dropped.
  const CString object(objectName), key = m_measurement.CurrentStageKey();
  const bool stage = object.CompareNoCase("Stage") == 0 && key == "Stage";
  const bool piezo = object.CompareNoCase("StageP") == 0 && key == "StageP";
  if (!stage && !piezo) return;
  switch (propertyNumber) {
    case 1:
    case 2:
      if (stage) m_measurement.UpdateStagePosition();
      else m_measurement.UpdateStagePositionPiezo();
      break;
    case 6: m_measurement.LoadSpeed(); break;
    case 7: m_measurement.LoadStageStep(); break;
    default: break;
  }
}

void CMethodOptimizationDlg::RefreshSamplePage() {
  if (!m_measurement.m_hWnd) return;
  // The mode is set first because RefreshSample works on the page in that mode.
  m_measurement.SetImagePositionsMode(FcsCall(
      [&]() -> BOOL { return GetLink()->parameters.sampleCarrier.driver.get_KqvPositions() != 0; }));
  m_measurement.RefreshSample();
}

// ---- buttons ----

void CMethodOptimizationDlg::OnStart() {
  if (!ApplyAllPages(CDevelopControlParent::kApplyBeforeMeasure)) return;
  CFcsServerLink* link = GetLink();
  if (!link->EnsureScanStopped()) return;
  // -1 means none. A list position is passed only if image positions and the list are both on; the
  // chamber stays -1 if the stage position can't be read or the grid is empty.
  LONG position = -1, chamber = -1;
  if (m_measurement.ImagePositionsMode() && m_measurement.PositionListOn())
    position = m_measurement.SelectedPosition();
  double x = 0, y = 0;
  CCarrierGrid& grid = m_measurement.Grid();
  if (FcsCall([&]() -> BOOL { return link->corvisto.GetCurrentStagePosition(&x, &y) != 0; }) &&
      grid.CellCount() > 0)
    chamber = grid.NearestPosition(x * 1000, y * 1000);
  IDispatch* document =
      FcsCall([&] { return link->corvisto.StartMeasureOnePosition(position, chamber); });
  // The returned reference belongs to this caller and is not used further, so it is released at
  // once.
  if (document) document->Release();
}

void CMethodOptimizationDlg::OnStop() { FcsCall([&] { GetLink()->corvisto.StopMeasure(); }); }

void CMethodOptimizationDlg::OnCountRate() { GetLink()->ShowCountRateWindows(m_configuration.UsableChannels(), TRUE); }

BOOL CMethodOptimizationDlg::OnSave() {
  CKqvProxy<IFcsMeasureParameters>& parameters = GetLink()->parameters.driver;
  // Read before the pages are applied, so that a failed store can put the earlier name back.
  const CString kept = FcsCall([&] { return CString(parameters.get_MethodName()); });
  if (!ApplyAllPages(CDevelopControlParent::kApplyBeforeStore)) return FALSE;
  const BOOL stored = FcsCall([&]() -> BOOL { return GetLink()->corvisto.SaveMeasureParamsToMethodDb() != 0; });
  if (!stored) {
    FcsCall([&] { parameters.put_MethodName(kept); });
    return FALSE;
  }
  m_configuration.ReloadStoredMethodName();
  m_methodLoaded = TRUE;
  return TRUE;
}

void CMethodOptimizationDlg::OnScan() {
  CFcsServerLink* link = GetLink();
  if (FcsCall([&] { return link->corvisto.IsMeasureRunning(); }) != 0) return;
  if (!link->EnsureScanStopped() || !ApplyAllPages(CDevelopControlParent::kApplyBeforeMeasure)) return;
  FcsCall([&] { link->corvisto.__ZScanDialog(); });
}

// The parameters no longer claim a method the database does not hold. At
// the window's end: a failing call must not stop the rest of the end.
void CMethodOptimizationDlg::ForgetUnstoredMethod() {
  CFcsServerLink* link = GetLink();
  CKqvProxy<IFcsMeasureParameters>& parameters = link->parameters.driver;
  FcsCallQuietly([&] {
    if (!link->methodDatabase.driver.MethodMoveSilent(parameters.get_MethodName())) parameters.put_MethodName("");
  });
  // A call of its own, so that a failure in the database lookup above does not leave writing
  // allowed.
  FcsCallQuietly([&] { link->corvisto.SetWriteToMethodAllowed(static_cast<SHORT>(0)); });
}

void CMethodOptimizationDlg::Close() {
  ShowWindow(SW_HIDE);
  ForgetUnstoredMethod();
  if (m_measurement.m_hWnd) {
    m_measurement.SetImagePositionSelect(FALSE);
    m_measurement.SetCrosshair(FALSE);
    m_measurement.StoreStageStep();
  }
  GetLink()->CloseCountRateWindows();
}

BOOL CMethodOptimizationDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // The button ids run in page order: 1096 - 1095 = 1, the measurement page.
  if (id >= kFirstPageButton && id <= kLastPageButton) {
    ShowPage(id - kFirstPageButton);
    return TRUE;
  }
  if (id == kScan) return OnScan(), TRUE;
  if (id == kClose) return Close(), TRUE;
  return CHostedDialog::OnCommand(wParam, lParam);
}

LRESULT CMethodOptimizationDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, hence the mask. Returning 0
  // without the base class keeps the window from being destroyed.
  if (message == WM_CLOSE || (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)) {
    Close();
    return 0;
  }
  // A parent gets WM_DESTROY before its children are destroyed, so the measurement page can still
  // switch off its image tools here.
  if (message == WM_DESTROY && GetLink()) {
    ForgetUnstoredMethod();
    if (m_measurement.m_hWnd) {
      m_measurement.SetImagePositionSelect(FALSE);
      m_measurement.SetCrosshair(FALSE);
    }
    const LRESULT result = CHostedDialog::WindowProc(message, wParam, lParam);
    GetLink()->CloseCountRateWindows();
    return result;
  }
  return CHostedDialog::WindowProc(message, wParam, lParam);
}
