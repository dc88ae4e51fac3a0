#pragma once
// The bar of text panes at the bottom of a frame. Each indicator id's pane
// shows the string of that id (ID_SEPARATOR: an empty pane that takes the
// width the others leave); in idle time every pane asks its command's
// update handler for its text, and a disabled pane shows none.
//
// Ownership: the frame's member; its window is a child of the frame.
#include <string>
#include <vector>

#include "platform/afx/ControlBar.h"

#define ID_SEPARATOR 0
#define AFX_IDW_STATUS_BAR 0xE801
#define SBPS_NORMAL 0x0000u
#define SBPS_NOBORDERS 0x0100u
#define SBPS_POPOUT 0x0200u
#define SBPS_DISABLED 0x0400u
#define SBPS_STRETCH 0x0800u

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)
 public:
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
  // FALSE when an id's string is missing (the pane stays, empty).
  BOOL SetIndicators(const UINT* ids, int count);

  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  void GetItemRect(int index, LPRECT rect) const;
  BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);
  CString GetPaneText(int index) const;
  void SetPaneInfo(int index, UINT id, UINT style, int width);
  void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
  UINT GetPaneStyle(int index) const;
  void SetPaneStyle(int index, UINT style);
  int GetCount() const { return static_cast<int>(m_panes.size()); }

  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

 protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  struct Pane {
    UINT id;
    UINT style;
    int width;  // of the text area
    std::string text;
  };
  int TextWidth(const std::string& text) const;
  std::vector<Pane> m_panes;
};
