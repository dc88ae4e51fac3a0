#pragma once
// CFcsMultiPaneView: an FCS view whose client area is split into panes by
// splitter bars. A pane tree (CPaneLayout) holds the pane windows with
// their weights and visibility; the derived view builds it in CreatePanes.
// The view lays the panes out, lets the user drag the bars, passes keys to
// the pane that had the focus last, offers its commands and the view
// manager's calls to every pane, and copies the visible diagram panes to
// the clipboard as one picture (command 1373).
//
// Owner: its frame (the framework deletes it with its window); it owns the
// tree, the panes are its child windows. Threads: the main thread.
#include <memory>
#include <vector>

#include "fcs/display/ui/FcsView.h"

class CPaneLayout;
struct CCreateContext;

class CFcsMultiPaneView : public CFcsView {
 public:
  static constexpr UINT kCopyPanesCommand = 1373;

  CFcsMultiPaneView();
  ~CFcsMultiPaneView() override;

  // Builds the tree and the pane windows; FALSE fails the window.
  virtual BOOL CreatePanes() { return FALSE; }
  // Sets the panes' visibility, lays them out and redraws.
  virtual BOOL ApplyPaneVisibility() { return TRUE; }
  // After the user moved a splitter.
  virtual void OnPaneLayoutChanged() {}

  CPaneLayout* GetPaneLayout() const { return m_layout.get(); }
  // The pane windows of the tree in tree order.
  std::vector<CWnd*> GetPanes() const;
  CFcsView* GetFocusedPane() const { return m_focused; }
  void OnPaneFocus(CFcsView* pane) override { m_focused = pane; }
  // The tree laid out in the client area, the visible panes shown.
  void LayOutPanes();

  // The visible diagram panes as one Windows picture on the clipboard;
  // FALSE when there is nothing to copy or it fails (reported).
  BOOL CopyPanesAsPicture();

  // Every pane that is an FCS view takes the same call.
  // Panes made before the view had its window set get it now.
  void OnInitialUpdate() override;
  void OnDisplayModeActivated() override;
  void UpdateDisplayMode() override;
  int OnMeasureProgress(IFcsJobStatus* job) override;
  BOOL GetMarkedRange(double& from, double& to) const override;
  // Running: the correlation mode, the panes' input off and the bars'
  // buttons off; stopped: all on again and the count-rate pane shown.
  void SetMeasureRunning(BOOL running, COLORREF value, const double* ranges, int count) override;

  void OnDraw(CDC* dc) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The pane views of the tree that are FCS views.
  std::vector<CFcsView*> GetFcsPanes() const;
  // Creates a pane view (made by the creator) as the creators do; FALSE
  // destroys what was made.
  using PaneCreator = BOOL (*)(CView*&, CWnd*, CCreateContext*);
  CView* CreatePane(PaneCreator creator);
  // Destroys the pane windows and starts an empty tree; FALSE without memory.
  BOOL ResetPaneLayout();

 private:
  void OnButtonDown(POINT point);
  void OnMove(POINT point, BOOL button);
  void OnButtonUp(POINT point);

  std::unique_ptr<CPaneLayout> m_layout;
  CPaneLayout* m_tracked = nullptr;  // the node whose splitter is dragged
  RECT m_track{0, 0, 0, 0};
  CFcsView* m_focused = nullptr;
};
