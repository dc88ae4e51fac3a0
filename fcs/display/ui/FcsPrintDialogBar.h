#pragma once
// CFcsPrintDialogBar: the "Print" bar of an FCS document window: print and
// printer set-up, the paper orientation, the report kind (compressed,
// standard, full; profile "FcsPrint" "ReportType") and which measurements
// are printed (all, selection, current; "Selection").
//
// Owner: the document's view manager. Threads: the main thread.
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "fcs/display/ui/FcsDialogBarWithPipes.h"

class CFcsPrintDialogBar : public CFcsDialogBarWithPipes {
  DECLARE_DYNCREATE(CFcsPrintDialogBar)
 public:
  BOOL InitBar() override;
  BOOL CreateBar(CWnd* parentFrame, DWORD style, UINT id) override;
  void CalcBarSize(SIZE& size, int proposedWidth, int proposedHeight) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  BOOL IsCompressedReport() const;
  BOOL IsStandardReport() const;
  BOOL IsFullReport() const;
  void EnableOrientation(BOOL enable);
  void SetLandscape(BOOL landscape);
  BOOL IsLandscape() const;
  BOOL IsPrintAll() const;
  BOOL IsPrintSelection() const;
  BOOL IsPrintCurrent() const;
  CKqvToolbarControl& Toolbar() { return m_toolbar; }

 private:
  CKqvToolbarControl m_toolbar;
};
