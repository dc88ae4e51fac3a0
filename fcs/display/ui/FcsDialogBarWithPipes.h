#pragma once
// CFcsDialogBarWithPipes: the base of the dialog bars and the status bar
// of an FCS document window: an extended dialog bar that is also a link of
// the document's settings chain (the option queries) and of its access
// chain, so the views reach the bars, and the bars the document, the same
// way as every other part of the window. The view manager sets both next
// links, runs InitBar once, then creates the window with CreateBar.
//
// Owner: the document's view manager; its window is a child of the
// document frame. Threads: the main thread.
#include "dataserver/dialogs/ExtendedDialogBar.h"
#include "fcs/display/data/FcsOptionQuery.h"
#include "fcs/display/ui/FcsAccessLink.h"

class CFcsDialogBarWithPipes : public CExtendedDialogBar {
  DECLARE_DYNCREATE(CFcsDialogBarWithPipes)
 public:
  CFcsDialogBarWithPipes() = default;

  // The size the bar needs for the proposed width and height.
  virtual void CalcBarSize(SIZE& size, int proposedWidth, int proposedHeight);
  // Creates the window and its controls (the base: the empty bar).
  virtual BOOL CreateBar(CWnd* parentFrame, DWORD style, UINT id);
  // Fills the controls' state; FALSE stops the frame's attach.
  virtual BOOL InitBar() { return TRUE; }

  CSize CalcLayout(int width, int height) override;

  void SetNextSettingsLink(IFcsOptionQuery* next) { m_settings.SetParentLink(next); }
  void SetNextAccessLink(CFcsAccessLink* next) { m_access.SetParentLink(next); }
  IFcsOptionQuery& Settings() { return m_settings; }
  CFcsAccessLink& Access() { return m_access; }

 private:
  IFcsOptionQuery m_settings;
  CFcsAccessLink m_access;
};
