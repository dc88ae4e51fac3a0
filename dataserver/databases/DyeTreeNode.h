#pragma once
// CDyeTreeNode: one node of the tree of folders and dyes the dye tree control
// shows. A node owns its children; a dye (isDye) is a leaf, every other node
// a folder; the root has no parent and no name. Paths join names with a
// backslash, a folder's name followed by one, so "A\B\" is folder B in A and
// "A\B" is dye B in A. Names compare ignoring (ASCII) case, at equal length.
// CDyeTreeIterator walks a tree in pre-order, in every folder first its
// sub-folders, then its dyes, each in array order. Used on one thread.
#include <memory>
#include <vector>

#include "dataserver/foundation/SafeString.h"

class CDyeTreeNode {
 public:
  CDyeTreeNode() = default;
  CDyeTreeNode(const CDyeTreeNode&) = delete;
  CDyeTreeNode& operator=(const CDyeTreeNode&) = delete;

  CSafeString name;
  BOOL expanded = FALSE;
  BOOL selected = FALSE;
  BOOL focus = FALSE;
  BOOL greyed = FALSE;
  BOOL isDye = FALSE;
  CDyeTreeNode* parent = nullptr;

  int GetChildCount() const { return static_cast<int>(m_children.size()); }
  CDyeTreeNode* GetChild(int index) const {
    return index >= 0 && index < GetChildCount() ? m_children[index].get() : nullptr;
  }
  // Empties the name, deletes the children, clears the flags and the parent.
  void Clear();
  // Appends empty children parented here, or deletes the surplus from the
  // end; FALSE (count unchanged) when memory runs out.
  BOOL SetChildCount(int count);
  // A new last child (parented here) named `childName`; null when memory runs out.
  CDyeTreeNode* AppendChild(const char* childName, BOOL dye);
  // Deep copy of source's name, flags and children (the parent stays); a
  // null source clears. On failure the node is cleared and FALSE returned.
  BOOL CopyFrom(const CDyeTreeNode* source);
  // Takes over source's children, name and flags; source is cleared.
  void MoveFrom(CDyeTreeNode& source);

  BOOL GetFullPath(CSafeString& out) const;
  // The folder that holds a dye, or a folder itself, without the trailing
  // backslash; empty for the root and what lies directly below it.
  BOOL GetFolderPath(CSafeString& out) const;
  // The node the path names from here; null for a null or empty path or
  // any component that does not match.
  CDyeTreeNode* FindPath(const char* path) const;
  // The same walk, stopping at the deepest node that exists.
  CDyeTreeNode* FindDeepest(const char* path) const;
  void SetSelected(BOOL flag) { selected = parent ? flag : FALSE; }
  // The folder child (or dye child) of that name, null when none.
  CDyeTreeNode* FindChild(const char* childName, BOOL dye) const;
  // Number of levels below this node (0 without children).
  int Depth() const;
  // Whether an ancestor (not the node itself) is selected.
  BOOL IsInsideSelected() const;

  static BOOL SameName(const char* a, const char* b);

 private:
  CDyeTreeNode* Walk(const char* path, bool deepest) const;

  std::vector<std::unique_ptr<CDyeTreeNode>> m_children;
};

class CDyeTreeIterator {
 public:
  // Visible: descends only into expanded folders. FALSE when memory runs out.
  BOOL BeginVisible(CDyeTreeNode* start) { return Begin(start, true); }
  BOOL BeginAll(CDyeTreeNode* start) { return Begin(start, false); }
  // The start node first, then the next node in order; null at the end.
  CDyeTreeNode* Next();
  // Depth of the node last returned below the start node (0 for it).
  int GetDepth() const { return m_depth; }

 private:
  BOOL Begin(CDyeTreeNode* start, bool visibleOnly);
  // Order of the children: sub-folders first, then dyes.
  static CDyeTreeNode* OrderedChild(const CDyeTreeNode* node, int position);

  CDyeTreeNode* m_start = nullptr;
  CDyeTreeNode* m_current = nullptr;
  std::vector<int> m_stack;  // position in the ordered children, per level
  int m_depth = 0;
  bool m_visibleOnly = false;
  bool m_begun = false;
};
