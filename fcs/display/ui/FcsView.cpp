/*
 * Gives the FCS views their common behaviour: commands, job display, report painting and
 * scrolling, fit limits and curve normalization. Messages enter through WindowProc and commands
 * through OnCmdMsg. A view that is not a pane runs a timer; each tick reads the document's first
 * job, passes its state to the status bar and repaints or updates buttons only on a change. Bars,
 * result table and mode switches are reached through m_manager, which OnInitialUpdate fetches from
 * the document and the frame's destroy command clears, so it is tested before use.
 */
#include "fcs/display/ui/FcsView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "fcs/display/data/FcsDataInterface.h"
#include "fcs/display/report/ReportEditor.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsFrameWindows.h"
#include "fcs/display/ui/FcsJobStatus.h"
#include "fcs/display/ui/FcsMethodInformationDialog.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsStatusBar.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "platform/afx/Dc.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/GlobalMemory.h"
#include "platform/afx/Document.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/Controls.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CFcsView, CView)

BOOL CFcsDocumentAccessor::GetCurrentDataSet(int& current, int& second) {
  return m_data.GetCurrentCorrelation(current, second);
}

IFcsRunParameters* CFcsDocumentAccessor::GetDataSetMeasureParameters(int dataSet) {
  return m_data.GetMeasureParameters(dataSet);
}

// While the view holds no manager the document is asked for it; the result is null when the
// document is not a frame document.
IFcsData* CFcsView::GetDataTarget() {
  if (m_manager) return m_manager;
  auto* document = dynamic_cast<IFcsFrameDocument*>(GetDocument());
  return document ? document->GetViewManager() : nullptr;
}

// The current entry's skip limits become the fit limits. Without a current entry the previous
// limits stay in force.
void CFcsView::UpdateCurrentEntry() {
  int g = -1, repeat = -1;
  if (!GetCurrentCorrelation(g, repeat) || g < 0) return;
  m_firstFitLimit = GetSkipStart(g, repeat);
  m_lastFitLimit = GetSkipEnd(g, repeat);
}

void CFcsView::SelectEntry(int record, int repetition) {
  if (record < 0 || repetition < 0) return;
  m_firstFitLimit = GetSkipStart(record, repetition);
  m_lastFitLimit = GetSkipEnd(record, repetition);
}

// Bit 2 of the mode runs first and shifts the curve so that the value at the second marker becomes
// 1. Bit 1 then stretches the curve around 1 until the value at the first marker is 2. The order
// matters because the scale is taken from the shifted values. A marker outside the curve leaves
// the values and both outputs untouched; factor and offset are written only when both are passed.
void CFcsView::NormalizeCurve(double* values, int count, double* factor, double* offset) const {
  if (!values || m_firstMarker < 0 || m_firstMarker >= count || m_secondMarker < 0 || m_secondMarker >= count) return;
  double shift = 0.0, scale = 1.0;
  if (m_normalizationMode & 2) {
    shift = values[m_secondMarker] - 1.0;
    for (int i = 0; i < count; ++i) values[i] -= shift;
  }
  if (m_normalizationMode & 1) {
    const int first = m_firstMarker;
    double v = values[first];
    // Inside the curve the mean of the marker and its two neighbours is used, which damps noise:
    // it is this mean that maps to 2, not the single point. At either end there is no neighbour on
    // one side, so the point counts alone.
    if (first > 0 && first + 1 < count) v = (values[first - 1] + values[first] + values[first + 1]) * 0.3333333333333333;
    // A value of 1 would divide by zero below; 1.00001 gives a factor of about 100000 instead.
    if (std::fabs(v - 1.0) < 1e-20) v = 1.00001;
    scale = 1.0 / (v - 1.0);
    for (int i = 0; i < count; ++i) values[i] = scale * (values[i] - 1.0) + 1.0;
  }
  if (factor && offset) {
    *factor = scale;
    *offset = shift;
  }
}

// Repeats on another curve what NormalizeCurve did, from the factor and offset it returned. With
// factor 2.5 and offset 0.1 a value of 1.5 becomes 2.5 * 0.4 + 1 = 2.
void CFcsView::ApplyNormalization(double* values, int count, double factor, double offset) {
  for (int i = 0; values && i < count; ++i) values[i] = factor * (values[i] - offset - 1.0) + 1.0;
}

BOOL CFcsView::HasDefaultPrinter() {
  PRINTDLGA dialog{};
  dialog.lStructSize = sizeof(dialog);
  // With this flag no dialog appears: the call only fills in the default printer's two handles,
  // which then belong to the caller and are freed below.
  dialog.Flags = PD_RETURNDEFAULT;
  const BOOL found = ::PrintDlgA(&dialog) && dialog.hDevNames && dialog.hDevMode;
  if (dialog.hDevNames) ::GlobalFree(dialog.hDevNames);
  if (dialog.hDevMode) ::GlobalFree(dialog.hDevMode);
  return found;
}

// The client area as it would be without scroll bars: Windows leaves shown bars out of the client
// rectangle, so their sizes are added back. With a border one pixel less is added, so a 17 pixel
// bar turns a width of 300 into 316. TRUE only if the result is larger than a bar in both
// directions.
BOOL CFcsView::GetClientRectWithScrollBars(RECT& rect) const {
  rect = RECT{};
  if (!m_hWnd || !::GetClientRect(m_hWnd, &rect)) return FALSE;
  const LONG style = GetWindowLong(m_hWnd, GWL_STYLE);
  const int less = (style & WS_BORDER) ? 1 : 0;
  const int width = ::GetSystemMetrics(SM_CXVSCROLL) - less, height = ::GetSystemMetrics(SM_CYHSCROLL) - less;
  if (style & WS_VSCROLL) rect.right += width;
  if (style & WS_HSCROLL) rect.bottom += height;
  return rect.right - rect.left > width && rect.bottom - rect.top > height;
}

// The preview scrolls by whole pages, the documentation by rows. The report must exist; WindowProc
// tests it before calling.
void CFcsView::ScrollReport(int code, int position) {
  if (m_kind == kFcsViewPreview) {
    int page = m_report->GetPreviewPage();
    if (code == SB_LINEUP || code == SB_PAGEUP) --page;
    else if (code == SB_LINEDOWN || code == SB_PAGEDOWN) ++page;
    else if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) page = position;
    m_report->SetPreviewPage(page);
    m_report->UpdatePreviewScrollBar(m_hWnd);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return;
  }
  const int rows = m_report->GetVisibleRows();
  int top = m_report->m_topRow;
  if (code == SB_LINEUP) --top;
  else if (code == SB_LINEDOWN) ++top;
  else if (code == SB_PAGEUP) top -= std::max(rows, 1);
  else if (code == SB_PAGEDOWN) top += std::max(rows, 1);
  else if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) top = position;
  // The last row may become the top row; an empty report stays at 0.
  top = std::clamp(top, 0, std::max(m_report->GetRowCount() - 1, 0));
  // At either end a further step changes nothing, so neither the cells nor the bars are touched.
  if (top == m_report->m_topRow) return;
  const int change = top - m_report->m_topRow;
  m_report->m_topRow = top;
  m_report->ScrollCells(m_hWnd, nullptr, 0, change, nullptr);
  m_report->UpdateScrollBars(m_hWnd);
}

void CFcsView::ShowMethodInformation() {
  CFcsMethodInformationDialog dialog(this);
  // The link is set before DoModal because the dialog lives only inside that call and reads the
  // document through the view's accessor.
  dialog.m_accessor.SetParentLink(&m_accessor);
  dialog.DoModal();
}

// The base only asks for a repaint. OnJobTimer calls this on each tick while an unfinished job
// wants polling; views with more to follow override it.
int CFcsView::OnMeasureProgress(IFcsJobStatus* job) {
  (void)job;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return 1;
}

void CFcsView::RefreshDisplay() {
  OnEnterDisplayMode();
  OnDisplayModeActivated();
  // Posted rather than sent, so the redraw runs after the message now being handled.
  if (m_hWnd) ::PostMessageA(m_hWnd, WM_COMMAND, kRedrawCommand, 0);
}

// Only the height is given, that of the manager's bars; the width stays 0.
BOOL CFcsView::GetPreferredSize(RECT& size) {
  size = RECT{0, 0, 0, m_manager ? m_manager->GetBarHeight() : 0};
  return TRUE;
}

int CFcsView::SetCorrelationDiagrams(BOOL countRate, BOOL correlation, BOOL countRateHistogram,
                                     BOOL pulseDensityHistogram) {
  CFcsCorrelationDialogBar* bar = m_manager ? m_manager->GetCorrelationBar() : nullptr;
  if (!bar) return 0;
  // The position in the array is the diagram's index in the bar, so this order must match the one
  // in GetCorrelationDiagrams.
  const BOOL shown[4] = {countRate, correlation, countRateHistogram, pulseDensityHistogram};
  for (int i = 0; i < 4; ++i)
    if (!bar->ShowDiagram(i, shown[i])) return 0;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return 1;
}

int CFcsView::GetCorrelationDiagrams(BOOL* countRate, BOOL* correlation, BOOL* countRateHistogram,
                                     BOOL* pulseDensityHistogram) const {
  CFcsCorrelationDialogBar* bar = m_manager ? m_manager->GetCorrelationBar() : nullptr;
  BOOL* shown[4] = {countRate, correlation, countRateHistogram, pulseDensityHistogram};
  if (!bar) return 0;
  // All four pointers are required: the first null one, or the first diagram the bar cannot
  // report, ends the call with 0.
  for (int i = 0; i < 4; ++i)
    if (!shown[i] || !bar->GetDiagramShown(i, shown[i])) return 0;
  return 1;
}

BOOL CFcsView::IsDiagramShown(int diagram) const {
  CFcsCorrelationDialogBar* bar = m_manager ? m_manager->GetCorrelationBar() : nullptr;
  return bar && bar->IsDiagramShown(diagram);
}

// Each range is a start and an end, and at most 10 are kept: a count of 12 copies 20 values. Null
// pairs keep the stored ranges and change only whether they are shown.
void CFcsView::ShowSelectionRanges(const double* pairs, int count, BOOL enable) {
  if (pairs) std::copy(pairs, pairs + 2 * std::clamp(count, 0, 10), m_ranges);
  m_showRanges = enable;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CFcsView::SetMarkedRange(double start, double end) {
  m_marked[0] = start;
  m_marked[1] = end;
  m_hasMarked = TRUE;
}

// While no range is marked the outputs are left as they were.
BOOL CFcsView::GetMarkedRange(double& start, double& end) const {
  if (!m_hasMarked) return FALSE;
  start = m_marked[0];
  end = m_marked[1];
  return TRUE;
}

// Derives each button's state from a few facts: whether the result table shows rows, whether a job
// is running, whether the first method has a name and whether the data came from a raw data file.
// It must be called again when one of them changes; OnJobTimer does so when a job starts or ends.
void CFcsView::UpdateModeButtons() {
  CFcsViewSelectDialogBar* select = m_manager ? m_manager->GetViewSelectBar() : nullptr;
  if (!select) return;
  CFcsResultTable* table = m_manager->GetResultTable();
  const bool rows = table && table->GetShownRowCount() > 0;
  bool running = false;
  if (auto* source = dynamic_cast<IFcsJobSource*>(GetDocument())) {
    if (IFcsJobStatus* job = source->AcquireFirstJobStatus()) {
      running = !job->IsDone();
      // The job was acquired above and has to be given back, so its state is read before this.
      source->ReleaseJobStatus(job);
    }
  }
  CSafeString method;
  const bool named = GetMethodName(0, method) && !method.IsEmpty();
  auto* document = dynamic_cast<IFcsFrameDocument*>(GetDocument());
  const bool fromRawData = document && document->GetOrigin() == kFcsOriginRawDataFile;
  const struct {
    UINT command;
    bool enabled;
  } buttons[] = {{kFcsCmdCorrelationMode, true},
                 {kFcsCmdFitMode, rows && !running},
                 {kFcsCmdCoincidenceMode, rows && !running},
                 {kFcsCmdReuse, named && !running},
                 {kFcsCmdCutMode, false},
                 {kFcsCmdCarrierMode, false},
                 {kFcsCmdKineticsMode, false},
                 {kFcsCmdDiagramsMode, false},
                 {kFcsCmdPreviewMode, rows && !running},
                 {kFcsCmdCopyGraphs, rows && !running},
                 {kFcsCmdSaveData, rows && !running},
                 {kFcsCmdExport, rows && !running},
                 {kFcsCmdCopyTable, rows && !running},
                 {kFcsCmdSaveTable, rows && !running},
                 {kFcsCmdColumns, rows},
                 {kFcsCmdInfo, rows},
                 {kFcsCmdReload, rows && fromRawData}};
  for (const auto& button : buttons) {
    // Buttons are hidden by command number: a new one numbered between the cut and diagrams modes
    // would disappear too.
    const bool reserved = button.command >= kFcsCmdCutMode && button.command <= kFcsCmdDiagramsMode;
    select->ShowCommand(button.command, !reserved);
    select->EnableCommand(button.command, button.enabled);
  }
}

// One tick: reads the job, shows it, releases it, then acts on what was read. Without a job, or on
// a document that has none to offer, the status is cleared by the same path.
void CFcsView::OnJobTimer() {
  auto* source = dynamic_cast<IFcsJobSource*>(GetDocument());
  IFcsJobStatus* job = source ? source->AcquireFirstJobStatus() : nullptr;
  CSafeString line;
  if (job) {
    CSafeString free;
    if (job->GetStatusTextId()) line.LoadString(static_cast<UINT>(job->GetStatusTextId()));
    if (job->GetFreeStatusText(free) && !free.IsEmpty()) {
      if (!line.IsEmpty()) line.Append(" ");
      line.Append(free);
    }
    // Adding 0.5 rounds to the nearest percent: a progress of 0.426 gives 43.1 and shows as 43 %.
    line.AppendFormat(" %d %%", static_cast<int>(job->GetProgress() * 100 + 0.5));
    ShowJobStatus(job);
    if (!job->IsDone() && job->IsViewPolling()) OnMeasureProgress(job);
  } else {
    ShowJobStatus(nullptr);
  }
  // The buttons a running job locks are enabled again once it has ended.
  const bool running = job && !job->IsDone();
  // After the release the pointer serves only as a test for null; what the rest needs is already
  // in running and line.
  if (job) source->ReleaseJobStatus(job);
  // A job that has ended leaves the document, which then refreshes its views.
  if (job && !running) source->DropFinishedJobs();
  // Only a change of state updates the buttons, not every tick. A hidden view leaves its
  // remembered state alone, so it catches up on its first tick after being shown.
  if (m_manager && m_manager->GetCurrentView() == this && running != m_jobRunning) {
    m_jobRunning = running;
    UpdateModeButtons();
  }
  // Repainting only for a new text keeps the window from flickering at the timer's pace.
  if (line.Compare(m_status) != 0) {
    m_status = line;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  }
}

void CFcsView::ShowJobStatus(IFcsJobStatus* job) {
  // The shown view speaks for the window; hidden views and panes keep still.
  if (!m_manager || m_manager->GetCurrentView() != this) return;
  CFcsStatusBar* bar = m_manager->GetStatusBar();
  if (!bar || !::IsWindow(bar->GetSafeHwnd())) return;
  FcsStatusRecord status;
  status.job = job;
  CSafeString extra;
  // The stop button, progress and texts are filled in only for an unfinished job; otherwise the
  // record keeps its initial values for them.
  if (job && !job->IsDone()) {
    status.stop = 1;
    status.progressShown = 1;
    status.progress = job->GetProgress();
    if (job->GetStatusTextId()) status.messageId = job->GetStatusTextId();
    if (job->GetFreeStatusText(extra)) status.extraText = extra;
  }
  bar->SetStatus(status);
}

// The manager has to be found first: both the button update and the first job tick do nothing
// without it.
void CFcsView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (!m_manager)
    if (auto* document = dynamic_cast<IFcsFrameDocument*>(GetDocument())) m_manager = document->GetViewManager();
  UpdateModeButtons();
  // A pane of a multi-pane view follows the job through its parent's timer.
  if (m_hWnd && !IsPane()) {
    ::SetTimer(m_hWnd, kFcsViewTimer, kFcsViewTimerPeriodMs, nullptr);
    // The job's state shows at once, not only from the first tick on.
    OnJobTimer();
  }
  if (m_report && m_hWnd && m_kind == kFcsViewPreview) {
    // The preview is laid out for the PDF printer.
    if (!m_layoutPrinter) m_layoutPrinter = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
    // The view owns this device context and deletes it on WM_DESTROY; the report uses it until
    // then.
    m_report->SetPrinter(m_hWnd, m_layoutPrinter);
  }
}

void CFcsView::OnActivateView(BOOL activate, CView* activated, CView* deactivated) {
  CView::OnActivateView(activate, activated, deactivated);
  if (!m_hWnd) return;
  auto* parent = dynamic_cast<CView*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
  CFrameWnd* frame = parent ? GetParentFrame() : nullptr;
  // Commands start at the frame's active view, so a pane leaves that role to its parent view.
  // FALSE keeps the change from calling OnActivateView once more.
  if (frame && frame->GetActiveView() != parent) frame->SetActiveView(parent, FALSE);
}

// TRUE also when there is nothing to attach. After a failure the report pointer is dropped, which
// switches off the report branches in OnDraw and WindowProc and leaves the plain white view.
BOOL CFcsView::AttachReportDocument() {
  if (!m_report || !m_hWnd || m_kind != kFcsViewDocumentation) return TRUE;
  if (ReportEditorError(m_report->Attach(m_hWnd))) return TRUE;
  m_report = nullptr;
  return FALSE;
}

// A report that paints successfully is the whole picture. In every other case the view falls
// through to a white area with the job's status line at the bottom.
void CFcsView::OnDraw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  if (m_report && m_kind == kFcsViewDocumentation && m_report->Paint(m_hWnd, dc->GetSafeHdc()) == kReportOk) return;
  if (m_report && m_kind == kFcsViewPreview) {
    // No columns means the pages have not been laid out yet, so the printer is set once more
    // before painting.
    if (m_report->GetPageLayout().columns == 0) m_report->SetPrinter(m_hWnd, m_layoutPrinter);
    m_report->UpdatePreviewScrollBar(m_hWnd);
    if (m_report->PaintPreview(m_hWnd, dc->GetSafeHdc()) == kReportOk) return;
  }
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  HDC hdc = dc->GetSafeHdc();
  FillRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (!m_status.IsEmpty()) {
    RECT line = client;
    // In a window lower than the 18 pixel strip the line starts at the top edge: a height of 10
    // gives 0, not -8.
    line.top = std::max(client.top, client.bottom - 18);
    DrawTextA(hdc, m_status, -1, &line, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  }
}

// A handlerInfo that is not null only asks who would handle the command, so the view carries out
// its own commands just when it is null. Whatever is not consumed here goes on along the usual
// route.
BOOL CFcsView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  if (code == CN_COMMAND && !handlerInfo && id == kFrameDestroyCommand) {
    // The frame goes: no more bars, tables or report of its window set.
    if (m_hWnd) ::KillTimer(m_hWnd, kFcsViewTimer);
    m_manager = nullptr;
    return TRUE;
  }
  if (code == CN_COMMAND && !handlerInfo && id == kWriteToMethodCommand) {
    RefreshDisplay();
    return TRUE;
  }
  if (code == CN_COMMAND && !handlerInfo && id == kFcsCmdReload) {
    if (auto* document = dynamic_cast<IFcsFrameDocument*>(GetDocument())) document->ReloadRawData();
    return TRUE;
  }
  // Mode switches and the column bar belong to the outer view; a pane passes these commands on.
  if (code == CN_COMMAND && !handlerInfo && !IsPane()) {
    if (const int kind = ViewKindOfCommand(id)) {
      if (m_manager) m_manager->SwitchDisplayMode(kind, TRUE, FALSE);
      return TRUE;
    }
    if (id == kFcsCmdColumns) {
      if (m_manager) {
        CFcsViewSelectDialogBar* select = m_manager->GetViewSelectBar();
        // The table bar follows the columns button; without a view select bar it is hidden.
        m_manager->ShowBar(m_manager->GetTableBar(), select && select->IsColumnsButtonDown());
      }
      return TRUE;
    }
  }
  // A pane's commands reach the document through its multi-pane view, once.
  if (IsPane()) return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
  return CView::OnCmdMsg(id, code, extra, handlerInfo);
}

// Returns 0 for a command that is no mode switch, which OnCmdMsg takes as "not mine"; a view kind
// must therefore never be 0.
int CFcsView::ViewKindOfCommand(UINT id) {
  switch (id) {
    case kFcsCmdCorrelationMode: return kFcsViewCorrelation;
    case kFcsCmdFitMode: return kFcsViewFit;
    case kFcsCmdCoincidenceMode: return kFcsViewCoincidence;
    case kFcsCmdCutMode: return kFcsViewCut;
    case kFcsCmdCarrierMode: return kFcsViewSampleCarrier;
    case kFcsCmdKineticsMode: return kFcsViewKinetics;
    case kFcsCmdDiagramsMode: return kFcsViewDiagrams;
    case kFcsCmdPreviewMode: return kFcsViewPreview;
    default: return 0;
  }
}

// Decided by the window's parent, so the answer is false before the window exists. The permanent
// lookup finds only windows that already have an object and creates no temporary one.
bool CFcsView::IsPane() const {
  return m_hWnd && dynamic_cast<CFcsView*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

LRESULT CFcsView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Runs a callable for the sender and returns its result. It is not freed here, so it must stay
  // alive until the call returns.
  if (message == kFcsRunOnViewThreadMessage)
    return lParam ? (*reinterpret_cast<const std::function<LRESULT()>*>(lParam))() : 0;
  if (message == WM_TIMER && wParam == kFcsViewTimer) {
    OnJobTimer();
    return 0;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == kFcsCmdInfo) {
    ShowMethodInformation();
    return 0;
  }
  // The report learns the new size first, then the message continues to the base class.
  if (m_report && message == WM_SIZE && m_kind == kFcsViewDocumentation) {
    RECT client{0, 0, LOWORD(lParam), HIWORD(lParam)};
    m_report->SetClientSize(m_hWnd, client);
  }
  if (m_report && message == WM_VSCROLL) {
    // The thumb position arrives as 16 signed bits, so it reaches 32767 at most.
    ScrollReport(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
    return 0;
  }
  if (message == WM_SETFOCUS) {
    // The base class handles the focus first; only then does a multi-pane parent learn which pane
    // has it.
    const LRESULT result = CView::WindowProc(message, wParam, lParam);
    if (auto* parent = dynamic_cast<CFcsView*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)))) parent->OnPaneFocus(this);
    return result;
  }
  if (message == WM_DESTROY) {
    ::KillTimer(m_hWnd, kFcsViewTimer);
    if (m_layoutPrinter) DeleteDC(m_layoutPrinter);
    m_layoutPrinter = nullptr;
  }
  return CView::WindowProc(message, wParam, lParam);
}
