#pragma once
// CKqvDyeTreeControl: the child window that shows the folders and dyes of the
// spectra database as a tree, drawn by itself row by row (one row per
// visible node, the root first), and lets the user move, open and close
// folders and select several entries. It knows nothing of the database: the
// owner hands it a node tree (SetTree), reads the current node and the
// selection back, and reacts to the WM_COMMAND notifications it sends.
//
// Owned by its owner window's object, created with CreateEx and destroyed
// with the owner's window; the nodes are its own. Used on the window thread.
// Every paint, hit test and scroll-bar update walks the tree from the root.
#include "dataserver/databases/DyeTreeNode.h"
#include "platform/afx/Wnd.h"

// The control id both owners give it.
inline constexpr UINT kDyeTreeControlId = 2655;

// Notification codes (high word of WM_COMMAND's wParam).
enum DyeTreeNotification : UINT {
  kDyeTreeChanged = 1,      // current node, selection, an expanded flag or the size
  kDyeTreeContextMenu = 2,  // sent, not posted
  kDyeTreeCopy = 3,
  kDyeTreePaste = 4,
  kDyeTreeCut = 5,
  kDyeTreeDelete = 6,
};

// Bitmap resources of the control.
enum DyeTreeBitmap : UINT {
  kBitmapDye = 1067,
  kBitmapFolderClosed = 1068,
  kBitmapDyeGreyed = 1075,
  kBitmapFolderOpen = 1076,
  kBitmapMinus = 1077,
  kBitmapPlus = 1078,
  kBitmapFolderClosedGreyed = 1288,
  kBitmapFolderOpenGreyed = 1289,
  kBitmapDatabase = 1290,
};

class CKqvDyeTreeControl : public CWnd {
  DECLARE_DYNCREATE(CKqvDyeTreeControl)
 public:
  CKqvDyeTreeControl();
  ~CKqvDyeTreeControl() override;

  // The class both owners register ("KqvDyeTreeControl", with CS_DBLCLKS).
  static LPCSTR RegisterClass();
  // Creates the control as a child of `parent` with the id 2655.
  BOOL Create(CWnd* parent, const RECT& rect, UINT id = kDyeTreeControlId);

  CDyeTreeNode* GetRoot() { return &m_root; }
  CDyeTreeNode* GetCurrentNode() const { return m_pCurrent; }
  void SetCurrentNode(CDyeTreeNode* node);
  void SelectRow(int index);
  int GetVisibleRowCount();
  int GetRowOfNode(const CDyeTreeNode* node);
  int GetCurrentRow() { return GetRowOfNode(m_pCurrent); }
  CDyeTreeNode* GetNodeOfRow(int index);
  CDyeTreeNode* FindNode(const char* path) { return path && *path ? m_root.FindPath(path) : &m_root; }
  CDyeTreeNode* FindPath(CDyeTreeNode* start, const char* path) { return (start ? start : &m_root)->FindPath(path); }
  void ClearGreyed();
  void ClearSelection();
  BOOL HasSelection();
  // Replaces the shown tree by a copy of `tree`, keeping the open folders,
  // the selection, the greyed marks and the current node of equal paths.
  BOOL SetTree(const CDyeTreeNode& tree);
  // The entries an operation on the selection acts on, in three parallel
  // lists (folder of each entry, its folder relative to the top of its
  // selected branch, its dye name or empty for a folder), and a sentence
  // describing them (left unchanged when nothing is selected).
  BOOL GetSelection(std::vector<CSafeString>& folders, std::vector<CSafeString>& relativePaths,
                    std::vector<CSafeString>& names, CSafeString& description);

  virtual void ScrollUpDown(UINT code, UINT position);
  virtual void ScrollLeftRight(UINT code, UINT position);

  // Row height and cell width in pixels (0 when a bitmap is missing).
  int RowHeight();
  int CellWidth();
  int TopRow() const { return m_topRow; }
  int RowsPerPage() const { return m_rowsPerPage; }
  int HorizontalOffset() const { return m_horizontalOffset; }

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  void OnVScroll(UINT code, UINT position, CWnd* bar);
  void OnHScroll(UINT code, UINT position, CWnd* bar);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT, UINT, UINT) {}
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  LRESULT OnGetDlgCode(WPARAM, LPARAM) { return DLGC_WANTARROWS; }
  DECLARE_MESSAGE_MAP()

 private:
  struct Metrics {
    int width = 0, height = 0;  // union of the symbols and a "C"
    int rowHeight = 0, cellWidth = 0;
  };
  struct Cells {
    RECT expander, symbol, text;
  };
  enum HitPart { kHitExpander = 0, kHitSymbol = 1, kHitText = 2 };

  BOOL GetMetrics(Metrics& metrics);
  Cells CellsOf(const Metrics& metrics, int depth, int top);
  CDyeTreeNode* HitTest(CPoint point, int& part);
  BOOL UpdateScrollBars();
  void Notify(UINT code);
  void Paint(HDC dc, const RECT& client);
  // Closing a folder moves a current node inside it to the folder.
  void ToggleExpanded(CDyeTreeNode* folder);
  void SelectRows(int from, int to);
  int TextWidth(const char* text);

  CDyeTreeNode m_root;
  int m_topRow = 0;
  int m_rowsPerPage = 0;
  int m_horizontalOffset = 0;
  CDyeTreeNode* m_pCurrent = nullptr;
};
