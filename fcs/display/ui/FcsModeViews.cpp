/*
 * Implements the report views, above all the preview, which lays out, shows and prints the report.
 * The preview owns the chosen printer as two global memory blocks (names and device mode) and a
 * device context made from them; that context sets the page layout on screen. Commands from the
 * bars change the printer or rebuild the report through a builder that is made on first use.
 * Automatic printing sends out finished pages as entries arrive and the rest at the end, and a
 * shared count of printed pages keeps a page from going out twice.
 */
#include "fcs/display/ui/FcsModeViews.h"

#include <algorithm>

#include "fcs/display/report/ReportEditor.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsCorrelationViews.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "fcs/display/ui/FcsPrintDialogBar.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "platform/afx/Document.h"
#include "platform/afx/PrintInfo.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/UiService.h"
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
  // At least 400 high, more if the bars need it: a bar height of 520 gives 520, a missing manager
  // 400.
  size = RECT{0, 0, 300, std::max(400, manager ? manager->GetBarHeight() : 0)};
  return TRUE;
}

void CFcsDocuEditView::OnEnterDisplayMode() {
  CFcsViewManager* manager = GetViewManager();
  if (!manager) return;
  UpdateModeButtons();
  manager->ShowBar(manager->GetViewSelectBar(), TRUE);
  manager->ShowBar(manager->GetCorrelationBar(), FALSE);
  manager->ShowBar(manager->GetTableBar(), FALSE);
  manager->ShowBar(manager->GetPrintBar(), FALSE);
  // This mode presses the preview button too, so the bar shows both report modes under one button.
  if (CFcsViewSelectDialogBar* select = manager->GetViewSelectBar()) select->PressModeButton(kFcsCmdPreviewMode);
}

void CFcsDocuEditView::OnDisplayModeActivated() {
  CFcsViewManager* manager = GetViewManager();
  // The printer belongs to the preview view, so the layout for this mode is set through it;
  // without a preview view the window is just repainted.
  if (auto* preview = manager ? dynamic_cast<CFcsPreviewView*>(manager->GetView(kFcsViewPreview)) : nullptr)
    preview->ApplyPrinter();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

CFcsPreviewView::CFcsPreviewView() { SetKind(kFcsViewPreview); }
CFcsPreviewView::~CFcsPreviewView() { FreePrinter(); }

void CFcsPreviewView::OnEnterDisplayMode() {
  CFcsViewManager* manager = GetViewManager();
  if (!manager) return;
  UpdateModeButtons();
  CFcsViewSelectDialogBar* select = manager->GetViewSelectBar();
  // Copying graphs and copying or saving the table are not offered in the preview.
  if (select)
    for (UINT command : {kFcsCmdCopyGraphs, kFcsCmdCopyTable, kFcsCmdSaveTable}) select->EnableCommand(command, FALSE);
  manager->ShowBar(select, TRUE);
  manager->ShowBar(manager->GetCorrelationBar(), FALSE);
  // The table bar follows the state of the columns button and stays hidden when there is no select
  // bar to ask.
  manager->ShowBar(manager->GetTableBar(), select && select->IsColumnsButtonDown());
  manager->ShowBar(manager->GetPrintBar(), TRUE);
  if (select) select->PressModeButton(kFcsCmdPreviewMode);
}

IFcsReport* CFcsPreviewView::GetReport() {
  // Made once and kept, because the builder holds entries between calls that ClearReport later
  // resets.
  if (!m_builder) m_builder = MakeFcsReport(*this);
  return m_builder.get();
}

BOOL CFcsPreviewView::RefreshReport() {
  IFcsReport* report = GetReport();
  const BOOL done = report && report->RefreshReport();
  // Repainted even after a failed refresh, so the window does not keep an outdated picture.
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return done;
}

void CFcsPreviewView::OnDisplayModeActivated() {
  // The printer comes first, since the page layout of the rebuilt report depends on it.
  ApplyPrinter();
  RefreshReport();
}

BOOL CFcsPreviewView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // A non-null handlerInfo means the framework only asks who would handle the command, so nothing
  // may be carried out then.
  if (code == CN_COMMAND && !handlerInfo) {
    switch (id) {
      // These commands share one action: the id is not passed on, the report is just built anew.
      case kFcsCmdStandardReport:
      case kFcsCmdFullReport:
      case kFcsCmdCompressedReport:
      case kFcsCmdPrintAll:
      case kFcsCmdPrintSelection:
      case kFcsCmdPrintCurrent:
        RefreshReport();
        return TRUE;
      case kFcsCmdLandscape:
      case kFcsCmdPortrait: {
        CFcsViewManager* manager = GetViewManager();
        CFcsPrintDialogBar* bar = manager ? manager->GetPrintBar() : nullptr;
        // The report is rebuilt only if the printer took the new orientation; the command counts
        // as handled in any case.
        if (bar && SetOrientation(bar->IsLandscape())) RefreshReport();
        return TRUE;
      }
      case kFcsCmdPrintSetup:
        PrinterSetup();
        return TRUE;
      case kFcsCmdPrint:
        PrintReport();
        return TRUE;
      case kFcsCmdColumnFlags:
      case kFcsCmdResultColumnFlags: {
        // The result table takes the bar's columns first: the compressed report prints them.
        CFcsViewManager* manager = GetViewManager();
        auto* correlation = manager ? dynamic_cast<CFcsCorrelationView*>(manager->GetView(kFcsViewCorrelation)) : nullptr;
        if (CFcsTableView* table = correlation ? correlation->GetTablePane() : nullptr) table->ApplyColumnVisibility();
        RefreshReport();
        return TRUE;
      }
      default:
        break;
    }
  }
  return CFcsReportView::OnCmdMsg(id, code, extra, handlerInfo);
}

// Clears the members after freeing, so a repeated call finds nothing to free and the next use
// fetches the default printer again.
void CFcsPreviewView::FreePrinter() {
  if (m_printer) DeleteDC(m_printer);
  if (m_devNames) ::GlobalFree(m_devNames);
  if (m_devMode) ::GlobalFree(m_devMode);
  m_printer = nullptr;
  m_devNames = m_devMode = nullptr;
}

// Fetches the system's default printer without showing a dialog, unless one is held already. The
// two blocks are kept only as a pair: if just one arrives it is freed and the call fails. After
// success this view owns both and frees them in FreePrinter.
BOOL CFcsPreviewView::TakeDefaultPrinter() {
  if (m_devNames && m_devMode) return TRUE;
  PRINTDLGA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = m_hWnd;
  dialog.Flags = PD_RETURNDEFAULT;
  if (!::PrintDlgA(&dialog) || !dialog.hDevNames || !dialog.hDevMode) {
    if (dialog.hDevNames) ::GlobalFree(dialog.hDevNames);
    if (dialog.hDevMode) ::GlobalFree(dialog.hDevMode);
    return FALSE;
  }
  m_devNames = dialog.hDevNames;
  m_devMode = dialog.hDevMode;
  return TRUE;
}

// Makes a new device context from the held settings, including the orientation in the device mode.
// The caller owns it and must delete it. Null means there is no default printer, or the context
// could not be made.
HDC CFcsPreviewView::CreatePrinterDC() {
  if (!TakeDefaultPrinter()) return nullptr;
  auto* names = static_cast<DEVNAMES*>(::GlobalLock(m_devNames));
  auto* mode = static_cast<DEVMODEA*>(::GlobalLock(m_devMode));
  // The block stores its strings as offsets from its own start: a device offset of 40 means the
  // name begins 40 characters into the block.
  HDC dc = names && mode ? CreateDCA(reinterpret_cast<const char*>(names) + names->wDriverOffset,
                                     reinterpret_cast<const char*>(names) + names->wDeviceOffset, nullptr, mode)
                         : nullptr;
  ::GlobalUnlock(m_devMode);
  ::GlobalUnlock(m_devNames);
  return dc;
}

BOOL CFcsPreviewView::GetOrientation(BOOL& landscape) {
  if (!TakeDefaultPrinter()) return FALSE;
  auto* mode = static_cast<DEVMODEA*>(::GlobalLock(m_devMode));
  // The orientation field is meaningful only when the driver sets its flag; otherwise the caller's
  // value is left unchanged.
  const BOOL known = mode && (mode->dmFields & DM_ORIENTATION);
  if (known) landscape = mode->dmOrientation == DMORIENT_LANDSCAPE;
  ::GlobalUnlock(m_devMode);
  return known;
}

BOOL CFcsPreviewView::SetOrientation(BOOL landscape) {
  if (!TakeDefaultPrinter()) return FALSE;
  auto* names = static_cast<DEVNAMES*>(::GlobalLock(m_devNames));
  auto* mode = static_cast<DEVMODEA*>(::GlobalLock(m_devMode));
  BOOL done = FALSE;
  if (names && mode && (mode->dmFields & DM_ORIENTATION)) {
    mode->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    char* device = reinterpret_cast<char*>(names) + names->wDeviceOffset;
    // The same block serves as input and output, so the driver can check the change and bring its
    // other settings into line with it.
    done = DocumentPropertiesA(m_hWnd, nullptr, device, mode, mode, DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK;
  }
  ::GlobalUnlock(m_devMode);
  ::GlobalUnlock(m_devNames);
  if (!done) return FALSE;
  HDC printer = CreatePrinterDC();
  if (!printer) return FALSE;
  // The old context is dropped only once the new one exists, so a failure leaves the preview with
  // a usable printer.
  if (m_printer) DeleteDC(m_printer);
  m_printer = printer;
  ApplyPrinter();
  return TRUE;
}

// Brings the report layout and the print bar into line with the held printer, making the context
// on first use. The bar shows the orientation found in the device mode rather than the one last
// clicked, and its choice is disabled when the driver reports none.
void CFcsPreviewView::ApplyPrinter() {
  if (!m_printer) m_printer = CreatePrinterDC();
  if (CReportEditor* report = GetReportDocument(); report && m_printer) report->SetPrinter(m_hWnd, m_printer);
  CFcsViewManager* manager = GetViewManager();
  if (CFcsPrintDialogBar* bar = manager ? manager->GetPrintBar() : nullptr) {
    BOOL landscape = FALSE;
    const BOOL known = GetOrientation(landscape);
    bar->EnableOrientation(known);
    if (known) bar->SetLandscape(landscape);
  }
}

BOOL CFcsPreviewView::PrinterSetup() {
  PRINTDLGA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = m_hWnd;
  dialog.Flags = PD_PRINTSETUP;
  // Lets the dialog open on the printer in use. If there is no default, the blocks stay null and
  // the dialog picks its own start.
  TakeDefaultPrinter();
  dialog.hDevNames = m_devNames;
  dialog.hDevMode = m_devMode;
  if (!::PrintDlgA(&dialog)) return FALSE;
  // The dialog may free or replace the blocks it was given, so the handles it returns must take
  // the place of the old ones.
  m_devNames = dialog.hDevNames;
  m_devMode = dialog.hDevMode;
  if (m_printer) DeleteDC(m_printer);
  m_printer = CreatePrinterDC();
  ApplyPrinter();
  return RefreshReport();
}

BOOL CFcsPreviewView::PrintReport() {
  CReportEditor* report = GetReportDocument();
  if (!report) return FALSE;
  yrel::platform::UiCall call;
  call.kind = yrel::platform::UiKind::PrintSetup;
  call.owner = m_hWnd;
  call.caption = "Print";
  call.text = GetDocument() ? GetDocument()->GetTitle().str() : "";
  const yrel::platform::UiAnswer answer = yrel::platform::AskUi(call);
  if (!answer.result || answer.text.empty()) return FALSE;
  // Printing uses a context of its own, so the one that sets the screen layout is not consumed by
  // the job; the PDF printer steps in when no default can be had.
  HDC printer = CreatePrinterDC();
  if (!printer) printer = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
  if (!printer) return ReportEditorError(kReportPrinterInit), FALSE;
  // The report is laid out for the printing context before the output name is set and the pages go
  // out.
  int result = report->SetPrinter(m_hWnd, printer);
  if (result == kReportOk) {
    report->SetPrintOutput(answer.text.c_str());
    result = report->PrintAll(m_hWnd, printer, kReportTitle);
  }
  DeleteDC(printer);
  // The screen layout stays the one of the chosen printer.
  if (m_printer) report->SetPrinter(m_hWnd, m_printer);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return ReportEditorError(result) != 0;
}

BOOL CFcsPreviewView::ClearReport() {
  CReportEditor* report = GetReportDocument();
  if (!report) return FALSE;
  report->Select(m_hWnd, -1, -1, 0, 0, FALSE);
  report->InsertText(m_hWnd, "", 0, FALSE);
  // The counters must be reset along with the text: with 3 left in m_printed, PrintUpTo would skip
  // the first three pages of the next report.
  m_printed = 0;
  m_autoPrintKind = 0;
  if (IFcsReport* builder = GetReport()) builder->ResetEntries();
  return TRUE;
}

// Adds one measured entry to the running report and prints the pages it completes. Kinds 1 and 2
// are built entry by entry; another kind is only remembered, and kind 3 is built as a whole in
// FinishAutoPrint. Needs the manager's print info, which holds the output name.
BOOL CFcsPreviewView::AutoPrintEntry(int record, int repetition, int kind) {
  CFcsViewManager* manager = GetViewManager();
  CReportEditor* report = GetReportDocument();
  IFcsReport* builder = GetReport();
  if (!report || !builder || !manager || !manager->GetPrintInfo()) return FALSE;
  m_autoPrintKind = kind;
  if (kind != 1 && kind != 2) return TRUE;
  if (!builder->BuildReport(record, repetition, kind, TRUE)) return FALSE;
  // The last page may still grow: only the pages before it go out.
  const int pages = report->GetPageCount();
  // With 4 pages and 2 already printed, page 3 goes out and page 4 waits; with 3 printed there is
  // nothing to do yet, which counts as success.
  return m_printed < pages - 1 ? PrintUpTo(pages - 1) : TRUE;
}

BOOL CFcsPreviewView::FinishAutoPrint() {
  CFcsViewManager* manager = GetViewManager();
  CReportEditor* report = GetReportDocument();
  IFcsReport* builder = GetReport();
  if (!report || !builder || !manager || !manager->GetPrintInfo()) return FALSE;
  // Kind 3 has built nothing so far, so its report is made here before the remaining pages, the
  // last one included, are printed.
  if (m_autoPrintKind == 3 && !builder->BuildReport(-1, -1, 3, TRUE)) return FALSE;
  return PrintUpTo(report->GetPageCount());
}

void CFcsPreviewView::OnLeaveDisplayMode() {
  if (CFcsViewManager* manager = GetViewManager())
    manager->ShowBar(manager->GetPrintBar(), FALSE);
}

// Starts an empty report with no page counted as printed. It returns 1 on success and 0 on
// failure, as do the other report steps below.
int CFcsPreviewView::BeginReport() {
  CFcsViewManager* manager = GetViewManager();
  CReportEditor* report = GetReportDocument();
  if (!report || !manager || !manager->GetPrintInfo()) return 0;
  if (report->NewDocument() != kReportOk) return 0;
  m_printed = 0;
  return 1;
}

// Prints the pages after the m_printed already sent, up to the given page. The limit is cut to the
// pages that exist, and a call with nothing new succeeds without opening a printer.
int CFcsPreviewView::PrintUpTo(int last) {
  CFcsViewManager* manager = GetViewManager();
  CReportEditor* report = GetReportDocument();
  CPrintInfo* info = manager ? manager->GetPrintInfo() : nullptr;
  if (!report || !info || !m_hWnd) return 0;
  last = std::min(last, report->GetPageCount());
  if (last <= m_printed) return 1;
  // The chosen printer's settings (orientation); the PDF printer without a default.
  HDC printer = CreatePrinterDC();
  if (!printer) printer = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
  if (!printer) return 0;
  int result = report->SetPrinter(m_hWnd, printer);
  if (result == kReportOk) {
    // Every run of pages goes to a file of its own: the output, then "-2", "-3" ...
    CString output = info->m_strOutput;
    // The number is that of the first page in the run, so names cannot repeat: with 2 pages
    // printed, "run.pdf" becomes "run-3.pdf". The last four characters are taken for the
    // extension, and a name too short to have one is left as it is.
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
  // Moved on only after success, so pages of a failed run are still due at the next call.
  m_printed = last;
  return 1;
}

int CFcsPreviewView::AddReportPages(int first, int last, int mode) {
  (void)first;
  CFcsViewManager* manager = GetViewManager();
  if (!GetReportDocument() || !manager || !manager->GetPrintInfo()) return 0;
  // Other modes print nothing while pages are added; EndReport sends them all at once. The first
  // page is not needed, as m_printed tells where to go on.
  if (mode != 1 && mode != 2) return 1;
  return PrintUpTo(last);
}

int CFcsPreviewView::EndReport() {
  CReportEditor* report = GetReportDocument();
  CFcsViewManager* manager = GetViewManager();
  if (!report || !manager || !manager->GetPrintInfo()) return 0;
  // Prints whatever has not gone out yet, including the last page.
  return PrintUpTo(report->GetPageCount());
}
