#pragma once
// CMainDialogBar: the data server's bar of session commands, two blocks of
// toolbar buttons (files and display; image operations) for the commands of
// the main frame's table. Each block is one column of up to ten rows; the
// first block sits at (4, 4), the second 7 pixels below it, both as wide as
// the wider one. Its buttons follow the availability the frame's command
// route answers.
//
// Owned by the main frame, which docks it at its left; it owns its two
// blocks. UI thread only.
#include "dataserver/dialogs/ExtendedDialogBar.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"

class CMainDialogBar : public CExtendedDialogBar {
  DECLARE_DYNCREATE(CMainDialogBar)
 public:
  // One button of a block: command, picture (bitmap resource, drawn when the
  // module has it), caption and style; command 0 is a separator.
  struct Button {
    int command, picture;
    const char* caption;
    int style;
  };
  static const Button kFirstBlock[];
  static const int kFirstBlockCount;
  static const Button kSecondBlock[];
  static const int kSecondBlockCount;

  ~CMainDialogBar() override;

  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int width, int height) override;
  // Enables each button as the target's command route answers.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CKqvToolbarControl& FirstBlock() { return m_first; }
  CKqvToolbarControl& SecondBlock() { return m_second; }
  const RECT& FirstBlockRect() const { return m_firstRect; }
  const RECT& SecondBlockRect() const { return m_secondRect; }

 private:
  CKqvToolbarControl m_first, m_second;
  RECT m_firstRect{}, m_secondRect{};
  SIZE m_firstSize{}, m_secondSize{};
};
