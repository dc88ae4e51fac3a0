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
#include <vector>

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

 protected:
  // One row of the bar's stack: a window (a toolbar, a text or a check
  // box) and, beside it to the right, an optional second one; the gap
  // below it in pixels.
  struct StackRow {
    HWND window = nullptr;
    HWND beside = nullptr;
    int gapAfter = 4;
    bool fillHeight = false;  // takes the height left over
    bool emptyRowAfter = false;  // one more row of its height and gap left empty below
  };
  // A static text or an auto check box as a child of the bar (the check
  // box with its command id), its size measured with the bar's font.
  HWND AddText(UINT stringId);
  HWND AddCheckBox(const char* caption, UINT command, BOOL checked);
  // Lays the rows out top to bottom from a 4-pixel margin, each centred
  // (a run of check boxes as one column, their boxes aligned):
  // width = widest row + 8, at least the proposed width; height at least
  // the proposed height.
  void LayOutStack(SIZE& size, int proposedWidth, int proposedHeight);
  // The size a row's window needs: a toolbar its buttons, a text or check
  // box its caption (a check box with the box in front).
  SIZE NeededSize(HWND window) const;
  static bool IsCheckBox(HWND window);

  std::vector<StackRow> m_stack;

 private:
  IFcsOptionQuery m_settings;
  CFcsAccessLink m_access;
};
