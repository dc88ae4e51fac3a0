#pragma once
// A frame: the top-level window around a view, with control bars docked at
// its edges. Commands go first to the active view (and its document), then
// to the frame, then to the application.
//
// LoadFrame gives the frame the menu (top-level frames) and the accelerator
// table of its resource number; the frame translates the table's keys for
// the messages of its windows into commands.
//
// Ownership: made by a document template or the program; it deletes itself
// when its window is destroyed. Destroying the application's main frame
// ends the message loop.
#include <vector>

#include "platform/afx/CreateContext.h"
#include "platform/afx/Rect.h"
#include "platform/afx/Wnd.h"

// The status bar's text while no menu is open (string resource; "Ready" without one).
#define AFX_IDS_IDLEMESSAGE 0xE001

class CControlBar;
class CDocument;
class COleFrameHook;
class CView;

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  CFrameWnd() = default;
  ~CFrameWnd() override;

  // Makes the window titled by the document template's or the frame's title,
  // with the menu and the keys of resource `resourceId` where there are such.
  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr,
                         CCreateContext* context = nullptr);
  BOOL Create(LPCSTR className, LPCSTR title, DWORD style = WS_OVERLAPPEDWINDOW, const RECT& rect = RECT{0, 0, 640, 480},
              CWnd* parent = nullptr, LPCSTR menuName = nullptr, DWORD exStyle = 0, CCreateContext* context = nullptr);
  virtual BOOL OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context);
  CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* view, BOOL notify = TRUE);
  virtual CDocument* GetActiveDocument();
  virtual void RecalcLayout(BOOL notify = TRUE);
  void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
  // Shows the frame (-1: the default show command) and, inside an MDI
  // client, makes it the active child.
  virtual void ActivateFrame(int nCmdShow = -1);
  virtual void OnUpdateFrameTitle(BOOL addToTitle);
  // Brings the command state of the bars up to date (the idle loop calls it).
  void OnIdleUpdateCmdUI();

  void AddControlBar(CControlBar* bar);
  void RemoveControlBar(CControlBar* bar);
  void EnableDocking(DWORD dockStyle) { m_dwDockStyle = dockStyle; }
  // Docks a bar at a side (CBRS_ALIGN_TOP ...; 0: where the bar asks).
  void DockControlBar(CControlBar* bar, DWORD side = 0);
  void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);

  // The prompt of command `id`: its string up to the line feed (empty
  // without one); for AFX_IDS_IDLEMESSAGE the idle text.
  virtual CString MessageString(UINT id) const;
  // Shows a text in the first pane of the frame's status bar (none: nothing).
  void SetMessageText(LPCSTR text);

  // The frame that is no child window: this one or the first such ancestor.
  CFrameWnd* GetTopLevelFrame();
  // Border space for an object active in place: borderGet gives the
  // rectangle left by the frame's own bars, borderRequest whether widths
  // fit in it, borderSet takes them (null: none) and lays the frame out.
  enum BorderCmd { borderGet = 1, borderRequest = 2, borderSet = 3 };
  virtual BOOL NegotiateBorderSpace(UINT borderCmd, LPRECT border);

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* handlerInfo) override;
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  // A key of the accelerator table becomes the frame's WM_COMMAND; while an
  // item is active in place the object and the in-place keys come first.
  BOOL PreTranslateMessage(MSG* msg) override;

  CString m_strTitle;
  // The frame's own menu and keys from LoadFrame (null without); the frame destroys them.
  HMENU m_hMenuDefault = nullptr;
  HACCEL m_hAccelTable = nullptr;
  // Whether the frame deletes itself when its window is gone.
  BOOL m_bAutoDelete = TRUE;
  // Whether the top-level frame was made at the desktop's corner and not
  // shown since: its first ActivateFrame places it clear of the other
  // windows when it still stands there.
  BOOL m_bFrameworkPlace = FALSE;
  // The hook of an item active in place in one of the frame's views (null without).
  COleFrameHook* m_pNotifyHook = nullptr;

 protected:
  // The menu and the keys of the resource number.
  void LoadMenuAndKeys(UINT resourceId);
  // Places the visible bars at their edges of `rest`; what they leave.
  CRect LayoutControlBars(CRect rest);
  int OnCreate(LPCREATESTRUCTA cs);
  void OnSize(UINT type, int cx, int cy);
  void OnClose();
  void OnDestroy();
  // A highlighted menu item shows its prompt; a closed menu the idle text.
  LRESULT OnMenuSelect(WPARAM wParam, LPARAM lParam);
  void PostNcDestroy() override {
    if (m_bAutoDelete) delete this;
  }

  CView* m_pViewActive = nullptr;
  std::vector<CControlBar*> m_listControlBars;
  DWORD m_dwDockStyle = 0;
  CRect m_rectBorder;  // border widths held by an object active in place
  CRect m_rectFree;    // what the frame's own bars left at the last layout
  DECLARE_MESSAGE_MAP()
};

// A frame with a small caption, for floating tool windows.
class CMiniFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMiniFrameWnd)
 public:
  BOOL Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent = nullptr, UINT id = 0);
};
