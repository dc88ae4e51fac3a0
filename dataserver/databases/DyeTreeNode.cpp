/*
 * Builds, copies, searches and walks the tree of folders and dyes. Children are held by
 * unique_ptr, so nodes keep their address when the array grows, and each parent pointer is a plain
 * back link that the methods adding or moving children must set. Paths are built by climbing the
 * parent links and resolved by Walk, going down with FindChild. The iterator keeps its place
 * between calls to Next, so the tree must not be restructured during a walk.
 */
#include "dataserver/databases/DyeTreeNode.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

// Does not take the node out of its parent's array; a caller that clears a node still in a tree
// must put the parent link back, as CopyFrom does.
void CDyeTreeNode::Clear() {
  name.Empty();
  m_children.clear();
  expanded = selected = focus = greyed = isDye = FALSE;
  parent = nullptr;
}

BOOL CDyeTreeNode::SetChildCount(int count) {
  if (count < 0) return FALSE;
  const size_t old = m_children.size();
  if (static_cast<size_t>(count) <= old) {
    m_children.resize(count);
    return TRUE;
  }
  try {
    while (m_children.size() < static_cast<size_t>(count)) {
      m_children.push_back(std::make_unique<CDyeTreeNode>());
      m_children.back()->parent = this;
    }
  } catch (const std::bad_alloc&) {
    // Shrinking needs no memory, so the rollback cannot fail in turn.
    m_children.resize(old);
    return FALSE;
  }
  return TRUE;
}

CDyeTreeNode* CDyeTreeNode::AppendChild(const char* childName, BOOL dye) {
  if (!SetChildCount(GetChildCount() + 1)) return nullptr;
  CDyeTreeNode* child = m_children.back().get();
  if (!child->name.Assign(childName ? childName : "")) {
    SetChildCount(GetChildCount() - 1);
    return nullptr;
  }
  child->isDye = dye;
  return child;
}

// Source must not lie below this node, since Clear deletes the children before anything is read.
// Each child copies itself recursively and keeps the parent that SetChildCount gave it.
BOOL CDyeTreeNode::CopyFrom(const CDyeTreeNode* source) {
  CDyeTreeNode* keptParent = parent;
  if (source == this) return TRUE;
  Clear();
  parent = keptParent;
  if (!source) return TRUE;
  bool ok = name.Assign(source->name) && SetChildCount(source->GetChildCount());
  for (int i = 0; ok && i < source->GetChildCount(); ++i) ok = m_children[i]->CopyFrom(source->GetChild(i));
  if (!ok) {
    Clear();
    parent = keptParent;
    return FALSE;
  }
  expanded = source->expanded;
  selected = source->selected;
  focus = source->focus;
  greyed = source->greyed;
  isDye = source->isDye;
  return TRUE;
}

// This node's own parent stays. Neither node may lie below the other: the first assignment
// destroys the former children of this one.
void CDyeTreeNode::MoveFrom(CDyeTreeNode& source) {
  if (&source == this) return;
  m_children = std::move(source.m_children);
  for (auto& child : m_children) child->parent = this;
  name = source.name;
  expanded = source.expanded;
  selected = source.selected;
  focus = source.focus;
  greyed = source.greyed;
  isDye = source.isDye;
  source.Clear();
}

BOOL CDyeTreeNode::GetFullPath(CSafeString& out) const {
  std::string path;
  // The root has no parent, so the loop ends before adding its name.
  for (const CDyeTreeNode* node = this; node && node->parent; node = node->parent)
    path = std::string(static_cast<const char*>(node->name)) + (node->isDye ? "" : "\\") + path;
  return out.Assign(path.c_str());
}

// Dye D in folder B in folder A gives "A\B", and so does folder B itself. To look the result up
// with FindPath, append a backslash, or the last name is taken for a dye.
BOOL CDyeTreeNode::GetFolderPath(CSafeString& out) const {
  const CDyeTreeNode* folder = isDye ? parent : this;
  std::string path;
  for (const CDyeTreeNode* node = folder; node && node->parent; node = node->parent)
    path = path.empty() ? std::string(static_cast<const char*>(node->name))
                        : std::string(static_cast<const char*>(node->name)) + "\\" + path;
  return out.Assign(path.c_str());
}

BOOL CDyeTreeNode::SameName(const char* a, const char* b) {
  if (!a || !b) return FALSE;
  return std::strlen(a) == std::strlen(b) && strcasecmp(a, b) == 0;
}

CDyeTreeNode* CDyeTreeNode::FindChild(const char* childName, BOOL dye) const {
  for (const auto& child : m_children)
    if (!child->isDye == !dye && SameName(child->name, childName)) return child.get();
  return nullptr;
}

// A component followed by a backslash must be a folder, a last one without it a dye. "A\B\" finds
// folders A and B and then ends on the empty rest; "A\B" looks for dye B in A. On a miss, deepest
// yields the last node matched, which is this node if the first component already fails.
CDyeTreeNode* CDyeTreeNode::Walk(const char* path, bool deepest) const {
  if (!path || !*path) return nullptr;
  const CDyeTreeNode* node = this;
  const char* rest = path;
  while (*rest) {
    const char* end = std::strchr(rest, '\\');
    const std::string component = end ? std::string(rest, end) : std::string(rest);
    CDyeTreeNode* next = node->FindChild(component.c_str(), end ? FALSE : TRUE);
    if (!next) return deepest ? const_cast<CDyeTreeNode*>(node) : nullptr;
    node = next;
    if (!end) break;
    rest = end + 1;
  }
  return const_cast<CDyeTreeNode*>(node);
}

CDyeTreeNode* CDyeTreeNode::FindPath(const char* path) const { return Walk(path, false); }

CDyeTreeNode* CDyeTreeNode::FindDeepest(const char* path) const { return Walk(path, true); }

int CDyeTreeNode::Depth() const {
  int deepest = 0;
  for (const auto& child : m_children) deepest = std::max(deepest, 1 + child->Depth());
  return deepest;
}

BOOL CDyeTreeNode::IsInsideSelected() const {
  for (const CDyeTreeNode* node = parent; node; node = node->parent)
    if (node->selected) return TRUE;
  return FALSE;
}

BOOL CDyeTreeIterator::Begin(CDyeTreeNode* start, bool visibleOnly) {
  m_start = start;
  m_current = nullptr;
  m_depth = 0;
  m_visibleOnly = visibleOnly;
  m_begun = false;
  m_stack.clear();
  try {
    // The stack holds one entry per level below the start, so with this reserve Next needs no
    // allocation while the tree gets no deeper.
    m_stack.reserve(start ? start->Depth() + 1 : 1);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

// The count runs on across both passes: for children dye X, folder F, dye Y, the positions 0, 1
// and 2 give F, X and Y. Null past the last child.
CDyeTreeNode* CDyeTreeIterator::OrderedChild(const CDyeTreeNode* node, int position) {
  int seen = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < node->GetChildCount(); ++i) {
      CDyeTreeNode* child = node->GetChild(i);
      if ((pass == 0) == !child->isDye && seen++ == position) return child;
    }
  return nullptr;
}

// The top of m_stack is the position of m_current among its ordered siblings. The start node has
// no entry, so its own siblings are not visited. For root R with folder F (holding dye D) and dye
// X, the stack is empty at R, then 0 at F, 0,0 at D and 1 at X.
CDyeTreeNode* CDyeTreeIterator::Next() {
  if (!m_begun) {
    m_begun = true;
    m_current = m_start;
    m_depth = 0;
    return m_current;
  }
  if (!m_current) return nullptr;
  // Down into the first child when the node may be entered.
  if (!m_current->isDye && (!m_visibleOnly || m_current->expanded) && m_current->GetChildCount() > 0) {
    m_stack.push_back(0);
    m_current = OrderedChild(m_current, 0);
    m_depth = static_cast<int>(m_stack.size());
    return m_current;
  }
  // Else to the next sibling, climbing up until there is one.
  while (!m_stack.empty()) {
    CDyeTreeNode* up = m_current->parent;
    const int position = ++m_stack.back();
    if (CDyeTreeNode* sibling = up ? OrderedChild(up, position) : nullptr) {
      m_current = sibling;
      m_depth = static_cast<int>(m_stack.size());
      return m_current;
    }
    m_stack.pop_back();
    m_current = up;
  }
  m_current = nullptr;
  return nullptr;
}
