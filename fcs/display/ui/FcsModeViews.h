#pragma once
// The views of the display modes that have no panes: the reserved cut,
// sample carrier, kinetics and diagrams kinds (a white page each), the
// report preview (9) and the notes editor (10). The preview runs the
// document's report: it starts it empty, prints pages as they are added
// and the rest at the end, into the file of the window set's print
// information.
//
// Owner: their frame. Threads: the main thread.
#include <memory>

#include "fcs/display/ui/FcsReportLink.h"
#include "fcs/display/ui/FcsView.h"

class CFcsCutView : public CFcsView {
  DECLARE_DYNCREATE(CFcsCutView)
 public:
  CFcsCutView() { SetKind(kFcsViewCut); }
};

class CFcsCarrierView : public CFcsView {
  DECLARE_DYNCREATE(CFcsCarrierView)
 public:
  CFcsCarrierView() { SetKind(kFcsViewSampleCarrier); }
};

class CFcsKineticsView : public CFcsView {
  DECLARE_DYNCREATE(CFcsKineticsView)
 public:
  CFcsKineticsView() { SetKind(kFcsViewKinetics); }
};

class CFcsDiagramsView : public CFcsView {
  DECLARE_DYNCREATE(CFcsDiagramsView)
 public:
  CFcsDiagramsView() { SetKind(kFcsViewDiagrams); }
};

// 300 wide, at least 400 and the bars' height high.
class CFcsReportView : public CFcsView {
 public:
  BOOL GetPreferredSize(RECT& size) override;
};

// Shown: the display bar alone, the preview's button down.
class CFcsDocuEditView : public CFcsReportView {
  DECLARE_DYNCREATE(CFcsDocuEditView)
 public:
  CFcsDocuEditView() { SetKind(kFcsViewDocumentation); }
  void OnEnterDisplayMode() override;
  // The pages laid out for the preview's printer again.
  void OnDisplayModeActivated() override;
};

// Shown: the display bar without its copy and table buttons, the table bar
// while "Columns" is down, and the print bar. Each refresh and each choice
// of the print bar (kind, entries) or of the table bar's columns writes
// the report again through the report link.
class CFcsPreviewView : public CFcsReportView {
  DECLARE_DYNCREATE(CFcsPreviewView)
 public:
  CFcsPreviewView();
  ~CFcsPreviewView() override;
  void OnEnterDisplayMode() override;
  void OnLeaveDisplayMode() override;
  void OnDisplayModeActivated() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  // The report builder (null without the views library's maker).
  IFcsReport* GetReport();
  BOOL RefreshReport();

  // Automatic printing while measurements run: the report emptied; one
  // entry appended (kinds 1 full and 2 standard; 3 compressed waits for
  // the end) and its finished pages printed, the last page kept open; at
  // the end the compressed report built and the rest printed. Each FALSE
  // without the report, the print information or when printing fails.
  BOOL ClearReport();
  BOOL AutoPrintEntry(int record, int repetition, int kind);
  BOOL FinishAutoPrint();
  int GetAutoPrintKind() const { return m_autoPrintKind; }

  // The printer of the print dialog: the default printer's names and
  // settings, taken on first use. FALSE without a default printer or a
  // printer that has no orientation setting.
  BOOL GetOrientation(BOOL& landscape);
  // The driver takes the orientation and the report is laid out for it.
  BOOL SetOrientation(BOOL landscape);
  // 1210: the print dialog as printer set-up, then the report for its choice.
  BOOL PrinterSetup();
  // 1209 "Start printing": every page as one job into the file the print
  // dialog names, on the chosen printer's settings.
  BOOL PrintReport();
  // The report document laid out for the printer's page (the notes use it
  // too), and the bar's orientation buttons.
  void ApplyPrinter();

  // Each 0 without the report document or the print information, or when
  // printing fails. Modes 1 and 2 print the pages up to `last`.
  int BeginReport();
  int AddReportPages(int first, int last, int mode);
  int EndReport();
  int GetPrintedPages() const { return m_printed; }

 private:
  int PrintUpTo(int last);
  BOOL TakeDefaultPrinter();
  void FreePrinter();
  // A context of the chosen printer with its settings; null without one.
  HDC CreatePrinterDC();
  HGLOBAL m_devNames = nullptr;
  HGLOBAL m_devMode = nullptr;
  HDC m_printer = nullptr;  // the one the report is laid out for
  int m_printed = 0;
  int m_autoPrintKind = 0;
  std::unique_ptr<IFcsReport> m_builder;
};
