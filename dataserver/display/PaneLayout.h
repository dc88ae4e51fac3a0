#pragma once
// CPaneLayout: the pane tree of a multi-pane view. Every inner node splits
// its rectangle into columns (orientation 0, vertical splitter bars) or rows
// (orientation 1, horizontal bars); every leaf holds one child window. The
// tree lays the windows out from relative weights, fixed sizes and splitter
// gaps (pixels), draws the bars, finds the bar under the mouse, XOR-draws the
// tracking bar of a drag and turns a finished drag into new weights.
//
// Panes are addressed by index paths: a depth d followed by d indices. A bad
// path reports 3282 (or the message the tree's library gives) and the
// operation answers 0.
//
// Ownership: a node owns its child nodes; the root belongs to the view. The
// windows are the view's: the tree never deletes them (DestroyWindows only
// destroys their system windows). Main thread only.
#include <cstdarg>
#include <vector>

#include "platform/afx/Wnd.h"

class CPaneLayout {
 public:
  // What a library reports for a bad path and for a split without memory;
  // 0 means the data server's own messages. Child nodes share them.
  struct Messages {
    DWORD badPath = 0;
    DWORD lowMemory = 0;
  };
  CPaneLayout() = default;
  explicit CPaneLayout(const Messages& messages) : m_messages(messages) {}
  ~CPaneLayout();
  CPaneLayout(const CPaneLayout&) = delete;
  CPaneLayout& operator=(const CPaneLayout&) = delete;

  int SplitIntoColumns(int count, int depth, ...);
  int SplitIntoRows(int count, int depth, ...);
  int SetPaneWindow(CWnd* window, int depth, ...);
  int GetPaneWindow(CWnd** window, int depth, ...);
  int IsPaneVisible(int* visible, int depth, ...);
  int ShowPane(int visible, int depth, ...);
  int SetPaneWeight(double weight, int depth, ...);
  int GetPaneWeight(double* weight, int depth, ...);
  int SetPaneFixedSize(int width, int height, int depth, ...);
  // Fails silently on a bad path.
  int GetSplitterGap(int* gap, int depth, ...);

  // The n-th leaf window in depth-first order, counting only leaves with a
  // window; null when there are fewer.
  CWnd* GetWindowByIndex(int n);
  void MoveWindows(const RECT& rect, BOOL show);
  void DestroyWindows();
  void DrawSplitters(const RECT& rect, HDC dc);
  // The child node whose following bar holds the point, or null; a null
  // rectangle means the window's client rectangle (so for the ones below).
  CPaneLayout* HitTestSplitter(CWnd* window, POINT point, const RECT* rect);
  // The tracking bar for the bar after `child`: the current bar without a
  // point, else a gap-wide bar centred on it, kept inside the node.
  int GetTrackRect(CWnd* window, CPaneLayout* child, RECT* out, const POINT* point, const RECT* rect);
  int InvertTrackRect(CWnd* window, const RECT& rect);
  int ApplySplitterDrag(CWnd* window, CPaneLayout* child, POINT point, const RECT* rect);
  int GetParentOrientation(int* orientation, CPaneLayout* child);

  int m_horizontalGap = 8;
  int m_verticalGap = 8;

 private:
  struct Pane {
    double weight = 1.0;
    int visible = 0;
    RECT fixed{0, 0, 0, 0};  // {0, 0, width, height}
    CPaneLayout* node = nullptr;
  };

  int Split(int orientation, int count, int depth, va_list args);
  int ReportBadPath() const;
  int ReportLowMemory() const;
  // The node `depth` indices below this one; null (reported unless silent) on a bad path.
  CPaneLayout* Descend(const std::vector<int>& path, size_t depth, bool silent);
  // The node holding the last index of the path and that index.
  Pane* Entry(int depth, va_list args);
  int GetChildCount() const { return static_cast<int>(m_panes.size()); }
  int Gap() const { return m_orientation == 0 ? m_horizontalGap : m_verticalGap; }
  bool IsInner() const { return m_inner; }
  int IsChildVisible(int i) const;
  int VisibleCount() const;
  BOOL GetFixedExtent(int i, int* width, int* height) const;
  // The child's size along this node's axis when it has one (> 0), else 0.
  int FixedAlong(int i) const;
  // Visible weights summed, reset to 1.0 each when all are about zero.
  double VisibleWeightSum();
  int GetChildRect(int i, const RECT& parent, RECT* out);
  int GetSplitterRect(int i, const RECT& parent, RECT* out);
  int NextVisible(int i) const;
  // Finds the node that holds `child` (searching with laid-out rectangles).
  bool FindHolder(CPaneLayout* child, const RECT& rect, CPaneLayout** holder, RECT* holderRect, int* index);
  void CollectWindows(std::vector<CWnd*>& out);
  void DrawBar(HDC dc, const RECT& bar) const;
  static RECT ClientRect(CWnd* window, const RECT* rect);

  Messages m_messages;
  int m_orientation = 0;
  bool m_inner = false;
  std::vector<Pane> m_panes;
  CWnd* m_window = nullptr;  // leaves only; not owned
};
