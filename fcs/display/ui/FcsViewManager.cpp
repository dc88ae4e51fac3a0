#include "fcs/display/ui/FcsViewManager.h"

#include <new>

#include <algorithm>
#include <cmath>
#include <memory>

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/data/FcsDataInterface.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/ui/FcsFrameWindows.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "platform/afx/CreateContext.h"
#include "platform/afx/Document.h"
#include "platform/afx/MdiChildWnd.h"
#include "platform/afx/MdiFrameWnd.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

CRuntimeClass* ViewClassOf(int kind) {
  switch (kind) {
    case kFcsViewCorrelation: return RUNTIME_CLASS(CFcsCorrelationView);
    case kFcsViewFit: return RUNTIME_CLASS(CFcsFitView);
    case kFcsViewCoincidence: return RUNTIME_CLASS(CFcsCoincidenceView);
    default: return RUNTIME_CLASS(CFcsView);
  }
}

}  // namespace

CFcsViewManager::~CFcsViewManager() {
  EndPrint();
  DestroyWindows();
}

BOOL CFcsViewManager::CreateDisplayFrame(int kind, FrameKind frameKind, CWnd* owner, CMDIFrameWnd* mdiFrame) {
  if (kind < kFcsViewCorrelation || kind > kFcsViewDocumentation) {
    ReportMessage(kMsgInvalidViewKind);
    return FALSE;
  }
  CCreateContext context;
  context.m_pNewViewClass = ViewClassOf(kind);
  context.m_pCurrentDoc = m_document;
  const char* title = m_document ? static_cast<LPCSTR>(m_document->GetTitle()) : "";
  CFrameWnd* frame = nullptr;
  BOOL made = FALSE;
  if (frameKind == kMdiChild) {
    auto* child = mdiFrame ? new CFcsMdiChildWindow : nullptr;
    frame = child;
    made = child && child->Create(nullptr, title, WS_CHILD | WS_OVERLAPPEDWINDOW, RECT{0, 0, 640, 480}, mdiFrame,
                                  &context);
  } else {
    frame = new CFcsVbFrameWindow;
    made = frame->Create(nullptr, title, WS_OVERLAPPEDWINDOW, RECT{0, 0, 640, 480}, owner, nullptr, 0, &context);
  }
  // A frame whose creation failed was deleted with its window.
  if (!made) {
    ReportMessage(kMsgCannotCreateView);
    return FALSE;
  }
  // Modes without their own view class open in the correlation mode first.
  if (!SwitchDisplayMode(kind, TRUE, FALSE)) {
    frame->DestroyWindow();
    ReportMessage(kMsgCannotCreateView);
    return FALSE;
  }
  frame->InitialUpdateFrame(m_document, TRUE);
  return TRUE;
}

BOOL CFcsViewManager::AttachFrame(CFrameWnd* frame, int mode) {
  if (!frame || !::IsWindow(frame->GetSafeHwnd()) || !m_document) return FALSE;
  m_frame = frame->GetSafeHwnd();
  DetachFrame(frame);  // views left from an earlier frame
  if (SwitchDisplayMode(mode, TRUE, FALSE)) return TRUE;
  DetachFrame(frame);
  m_frame = nullptr;
  return FALSE;
}

void CFcsViewManager::DetachFrame(CFrameWnd* frame) {
  if (!frame || !::IsWindow(frame->GetSafeHwnd())) return;
  frame->SetActiveView(nullptr);
  for (int mode : {2, 3, 4, 5, 6, 7, 8, 10, 9}) {
    CFcsView*& view = m_views[mode - kFcsViewCorrelation];
    if (view && ::IsWindow(view->GetSafeHwnd())) view->DestroyWindow();
    view = nullptr;
  }
  m_mode = kFcsViewNone;
}

CFcsView* CFcsViewManager::GetView(int mode) const {
  return mode >= kFcsViewCorrelation && mode <= kFcsViewDocumentation ? m_views[mode - kFcsViewCorrelation] : nullptr;
}

CFcsView* CFcsViewManager::MakeView(int mode) {
  CFcsView*& view = m_views[mode - kFcsViewCorrelation];
  if (view) return view;
  auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(m_frame));
  CCreateContext context;
  context.m_pNewViewClass = ViewClassOf(mode);
  context.m_pCurrentDoc = m_document;
  auto* made = frame ? dynamic_cast<CFcsView*>(frame->CreateView(&context, 0)) : nullptr;
  if (!made) {
    ReportMessage(kMsgCannotCreateWindow);
    return nullptr;
  }
  // Out of sight until its mode is shown.
  made->SetKind(mode);
  if (mode == kFcsViewPreview || mode == kFcsViewDocumentation) made->SetReportDocument(GetReportDocument());
  ::ShowWindow(made->GetSafeHwnd(), SW_HIDE);
  ::MoveWindow(made->GetSafeHwnd(), 0, 0, 0, 0, FALSE);
  made->OnInitialUpdate();
  view = made;
  return view;
}

BOOL CFcsViewManager::SwitchDisplayMode(int mode, BOOL adjustFrame, BOOL keepFocus) {
  (void)adjustFrame;
  if (mode == m_mode) return TRUE;
  auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(m_frame));
  if (!frame || !::IsWindow(m_frame) || mode < kFcsViewCorrelation || mode > kFcsViewDocumentation) return FALSE;
  CFcsView* old = GetCurrentView();
  RECT target{};
  if (old) {
    ::GetWindowRect(old->GetSafeHwnd(), &target);
    ::MapWindowPoints(nullptr, m_frame, reinterpret_cast<POINT*>(&target), 2);
  } else {
    frame->RecalcLayout();
    ::GetClientRect(m_frame, &target);
  }
  std::vector<int> needed{mode};
  if (mode == kFcsViewCorrelation) needed = {kFcsViewCorrelation, kFcsViewDocumentation, kFcsViewPreview};
  if (mode == kFcsViewPreview) {
    if (!old) return FALSE;
    needed = {kFcsViewDocumentation, kFcsViewPreview};
  }
  for (int each : needed)
    if (!MakeView(each)) return FALSE;
  CFcsView* view = GetView(mode);
  if (old) ::SetWindowLongPtrA(old->GetSafeHwnd(), GWLP_ID, 0);
  m_mode = mode;
  frame->SetActiveView(view);
  ::SetWindowLongPtrA(view->GetSafeHwnd(), GWLP_ID, AFX_IDW_PANE_FIRST);
  ::SetWindowPos(view->GetSafeHwnd(), nullptr, target.left, target.top, target.right - target.left,
                 target.bottom - target.top, SWP_NOZORDER | SWP_SHOWWINDOW);
  if (!keepFocus) ::SetFocus(view->GetSafeHwnd());
  if (old) ::ShowWindow(old->GetSafeHwnd(), SW_HIDE);
  frame->RecalcLayout();
  return TRUE;
}

std::vector<CFrameWnd*> CFcsViewManager::GetFrames() const {
  std::vector<CFrameWnd*> frames;
  if (::IsWindow(m_frame))
    if (auto* window = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(m_frame))) frames.push_back(window);
  return frames;
}

int CFcsViewManager::UpdateMeasurement(IFcsJobStatus* job) {
  CFcsView* view = GetCurrentView();
  return view && IsWindow(view->GetSafeHwnd()) ? view->UpdateMeasurement(job) : 0;
}

void CFcsViewManager::ShowDiagrams(BOOL countRate, BOOL correlation, BOOL countRateHistogram,
                                   BOOL pulseDensityHistogram) {
  if (CFcsView* view = GetView(kFcsViewCorrelation))
    view->ShowDiagrams(countRate, correlation, countRateHistogram, pulseDensityHistogram);
}

void CFcsViewManager::RefreshProgressDisplay() {
  if (CFcsView* view = GetCurrentView(); view && IsWindow(view->GetSafeHwnd())) view->OnJobTimer();
}

CFcsView* CFcsViewManager::GetDiagramWindow() const {
  if (CFcsView* diagrams = GetView(kFcsViewDiagrams)) return diagrams;
  return GetCurrentView();
}

BOOL CFcsViewManager::BeginPrint(const char* pdfPath) {
  if (m_printer || !pdfPath || !*pdfPath) return FALSE;
  HDC printer = CreateDCA("PDF", nullptr, nullptr, nullptr);
  if (!printer) return FALSE;
  DOCINFOA info{};
  info.cbSize = sizeof info;
  info.lpszDocName = m_document ? static_cast<LPCSTR>(m_document->GetTitle()) : "";
  info.lpszOutput = pdfPath;
  if (StartDocA(printer, &info) <= 0) {
    DeleteDC(printer);
    return FALSE;
  }
  m_printer = printer;
  m_pages = 0;
  return TRUE;
}

BOOL CFcsViewManager::PrintElement(int g, int repeat, int autoPrintMode) {
  (void)autoPrintMode;
  if (!m_printer || !m_data || StartPage(m_printer) <= 0) return FALSE;
  const int width = GetDeviceCaps(m_printer, HORZRES), height = GetDeviceCaps(m_printer, VERTRES);
  CSafeString name, title;
  m_data->GetCorrelationName(g, name);
  title.Format("%s  (%d)", static_cast<const char*>(name), repeat);
  RECT heading{width / 20, height / 30, width - width / 20, height / 10};
  DrawTextA(m_printer, title, -1, &heading, DT_LEFT | DT_SINGLELINE);
  // The correlation curve over the logarithm of its lag times.
  double *values = nullptr, *lags = nullptr;
  const int n = m_data->GetCorrelation(g, repeat, &values, &lags);
  if (n > 1) {
    double low = values[0], high = values[0];
    for (int i = 0; i < n; ++i) low = std::min(low, values[i]), high = std::max(high, values[i]);
    const double first = std::log10(std::max(lags[0], 1e-12)), last = std::log10(std::max(lags[n - 1], 1e-12));
    const RECT plot{width / 10, height / 8, width - width / 10, height / 2};
    Rectangle(m_printer, plot.left, plot.top, plot.right, plot.bottom);
    std::vector<POINT> points;
    for (int i = 0; i < n; ++i) {
      const double x = last > first ? (std::log10(std::max(lags[i], 1e-12)) - first) / (last - first) : 0;
      const double y = high > low ? (values[i] - low) / (high - low) : 0.5;
      points.push_back(POINT{plot.left + static_cast<LONG>(x * (plot.right - plot.left)),
                             plot.bottom - static_cast<LONG>(y * (plot.bottom - plot.top))});
    }
    Polyline(m_printer, points.data(), static_cast<int>(points.size()));
  }
  delete[] values;
  delete[] lags;
  const BOOL ended = EndPage(m_printer) > 0;
  if (ended) ++m_pages;
  return ended;
}

BOOL CFcsViewManager::EndPrint() {
  if (!m_printer) return FALSE;
  const BOOL done = m_pages > 0 ? EndDoc(m_printer) > 0 : AbortDoc(m_printer) > 0;
  DeleteDC(m_printer);
  m_printer = nullptr;
  return done;
}

CReportEditor* CFcsViewManager::GetReportDocument() {
  if (!m_report) {
    m_report.reset(new (std::nothrow) CReportEditor);
    if (m_report && m_report->NewDocument() != kReportOk) m_report.reset();
  }
  return m_report.get();
}

void CFcsViewManager::DestroyWindows() {
  if (IsWindow(m_frame)) DestroyWindow(m_frame);
  m_frame = nullptr;
}
