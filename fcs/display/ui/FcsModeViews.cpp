#include "fcs/display/ui/FcsModeViews.h"

#include <algorithm>

#include "fcs/display/report/ReportEditor.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsPrintDialogBar.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "platform/afx/PrintInfo.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CFcsCutView, CFcsView)
IMPLEMENT_DYNCREATE(CFcsCarrierView, CFcsView)
IMPLEMENT_DYNCREATE(CFcsKineticsView, CFcsView)
IMPLEMENT_DYNCREATE(CFcsDiagramsView, CFcsView)
IMPLEMENT_DYNCREATE(CFcsDocuEditView, CFcsView)
IMPLEMENT_DYNCREATE(CFcsPreviewView, CFcsView)

namespace {
constexpr char kReportTitle[] = "Cirvexon 2 Report";
}  // namespace

BOOL CFcsReportView::GetPreferredSize(RECT& size) {
  CFcsViewManager* manager = GetViewManager();
  size = RECT{0, 0, 300, std::max(400, manager ? manager->GetBarHeight() : 0)};
  return TRUE;
}

void CFcsPreviewView::OnEnterDisplayMode() {
  CFcsViewManager* manager = GetViewManager();
  if (!manager) return;
  manager->ShowBar(manager->GetViewSelectBar(), TRUE);
  manager->ShowBar(manager->GetPrintBar(), TRUE);
  if (CFcsViewSelectDialogBar* select = manager->GetViewSelectBar()) select->PressModeButton(kFcsCmdPreviewMode);
}

void CFcsPreviewView::OnLeaveDisplayMode() {
  if (CFcsViewManager* manager = GetViewManager())
    manager->ShowBar(manager->GetPrintBar(), FALSE);
}

int CFcsPreviewView::BeginReport() {
  CFcsViewManager* manager = GetViewManager();
  CReportEditor* report = GetReportDocument();
  if (!report || !manager || !manager->GetPrintInfo()) return 0;
  if (report->NewDocument() != kReportOk) return 0;
  m_printed = 0;
  return 1;
}

int CFcsPreviewView::PrintUpTo(int last) {
  CFcsViewManager* manager = GetViewManager();
  CReportEditor* report = GetReportDocument();
  CPrintInfo* info = manager ? manager->GetPrintInfo() : nullptr;
  if (!report || !info || !m_hWnd) return 0;
  last = std::min(last, report->GetPageCount());
  if (last <= m_printed) return 1;
  HDC printer = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
  if (!printer) return 0;
  int result = report->SetPrinter(m_hWnd, printer);
  if (result == kReportOk) {
    // Every run of pages goes to a file of its own: the output, then "-2", "-3" ...
    CString output = info->m_strOutput;
    if (m_printed > 0 && output.GetLength() > 4) {
      CString suffix;
      suffix.Format("-%d.pdf", m_printed + 1);
      output = output.Left(output.GetLength() - 4) + suffix;
    }
    report->SetPrintOutput(output);
    result = report->PrintPages(m_hWnd, printer, kReportTitle, m_printed, last);
  }
  DeleteDC(printer);
  if (result != kReportOk) return 0;
  m_printed = last;
  return 1;
}

int CFcsPreviewView::AddReportPages(int first, int last, int mode) {
  (void)first;
  CFcsViewManager* manager = GetViewManager();
  if (!GetReportDocument() || !manager || !manager->GetPrintInfo()) return 0;
  if (mode != 1 && mode != 2) return 1;
  return PrintUpTo(last);
}

int CFcsPreviewView::EndReport() {
  CReportEditor* report = GetReportDocument();
  CFcsViewManager* manager = GetViewManager();
  if (!report || !manager || !manager->GetPrintInfo()) return 0;
  return PrintUpTo(report->GetPageCount());
}
