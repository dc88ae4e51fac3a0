#pragma once
// The views of the display modes that have no panes: the reserved cut,
// sample carrier, kinetics and diagrams kinds (a white page each), the
// report preview (9) and the notes editor (10). The preview runs the
// document's report: it starts it empty, prints pages as they are added
// and the rest at the end, into the file of the window set's print
// information.
//
// Owner: their frame. Threads: the main thread.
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

class CFcsDocuEditView : public CFcsReportView {
  DECLARE_DYNCREATE(CFcsDocuEditView)
 public:
  CFcsDocuEditView() { SetKind(kFcsViewDocumentation); }
};

class CFcsPreviewView : public CFcsReportView {
  DECLARE_DYNCREATE(CFcsPreviewView)
 public:
  CFcsPreviewView() { SetKind(kFcsViewPreview); }
  void OnEnterDisplayMode() override;
  void OnLeaveDisplayMode() override;

  // Each 0 without the report document or the print information, or when
  // printing fails. Modes 1 and 2 print the pages up to `last`.
  int BeginReport();
  int AddReportPages(int first, int last, int mode);
  int EndReport();
  int GetPrintedPages() const { return m_printed; }

 private:
  int PrintUpTo(int last);
  int m_printed = 0;
};
