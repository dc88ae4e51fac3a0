#pragma once
// CFcsViewSelectDialogBar: the "Display" bar of an FCS document window: a
// column of buttons for closing, the display modes (one radio group), the
// file and clipboard actions, the "Columns" toggle, "Reuse" (hidden until
// a view shows it), "Info" and "Reload". Its commands go on to the frame.
//
// Owner: the document's view manager. Threads: the main thread.
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "fcs/display/ui/FcsDialogBarWithPipes.h"

class CFcsViewSelectDialogBar : public CFcsDialogBarWithPipes {
  DECLARE_DYNCREATE(CFcsViewSelectDialogBar)
 public:
  BOOL InitBar() override;
  BOOL CreateBar(CWnd* parentFrame, DWORD style, UINT id) override;
  void CalcBarSize(SIZE& size, int proposedWidth, int proposedHeight) override;

  // One radio button of the mode group.
  BOOL PressModeButton(UINT command);
  BOOL EnableCommand(UINT command, BOOL enable);
  BOOL ShowCommand(UINT command, BOOL show);
  BOOL IsColumnsButtonDown() const;
  CKqvToolbarControl& Toolbar() { return m_toolbar; }

 private:
  CKqvToolbarControl m_toolbar;
};
