/*
 * Keeps the control's node tree with its current node, selected flags and scroll position, and
 * translates between nodes and rows. Row numbers are not stored: they are counted by walking the
 * visible nodes from the root, so opening or closing a folder changes them. SelectRow makes a row
 * current and scrolls it into view. SetTree brings in new content and carries the old state over
 * by path, while GetSelection turns the flags into lists for the owner. Changes are announced to
 * the parent window through Notify.
 */
#include "dataserver/databases/KqvDyeTreeControl.h"

#include <new>
#include <string>
#include <utility>

IMPLEMENT_DYNCREATE(CKqvDyeTreeControl, CWnd)

BEGIN_MESSAGE_MAP(CKqvDyeTreeControl, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
END_MESSAGE_MAP()

namespace {

constexpr char kClassName[] = "KqvDyeTreeControl";

// The folder path of a node relative to the folder path of `anchor`.
std::string RelativeFolder(const CSafeString& folder, const CSafeString& anchorFolder) {
  // Only the length of the anchor's path is used, so the anchor must be an ancestor of the node or
  // the same folder. For "Blue\Cy" and anchor "Blue", four characters are cut, "\Cy" is left and
  // the result is "Cy". A path shorter than the anchor's gives an empty text.
  std::string path = static_cast<const char*>(folder);
  const size_t cut = anchorFolder.GetLength();
  path = path.size() >= cut ? path.substr(cut) : std::string();
  if (!path.empty() && path[0] == '\\') path.erase(0, 1);
  return path;
}

}  // namespace

// An open root lets its children count as visible rows.
CKqvDyeTreeControl::CKqvDyeTreeControl() { m_root.expanded = TRUE; }

CKqvDyeTreeControl::~CKqvDyeTreeControl() = default;

LPCSTR CKqvDyeTreeControl::RegisterClass() {
  WNDCLASSA existing{};
  // Registering a name twice fails, so a class that is already there is simply used. The
  // CS_DBLCLKS style below is what makes Windows send double-click messages to the control.
  if (!::GetClassInfoA(nullptr, kClassName, &existing)) {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = AfxWndProc;
    wc.lpszClassName = kClassName;
    if (!::RegisterClassA(&wc)) return nullptr;
  }
  return kClassName;
}

BOOL CKqvDyeTreeControl::Create(CWnd* parent, const RECT& rect, UINT id) {
  LPCSTR name = RegisterClass();
  return name && CreateEx(WS_EX_CLIENTEDGE, name, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, rect, parent,
                          id);
}

// Keeps the focus flag in step with m_pCurrent; setting the pointer directly would leave the flag
// on the old node. Null means no current node. Neither the scroll position nor the selected flags
// change.
void CKqvDyeTreeControl::SetCurrentNode(CDyeTreeNode* node) {
  if (m_pCurrent) m_pCurrent->focus = FALSE;
  m_pCurrent = node;
  if (m_pCurrent) m_pCurrent->focus = TRUE;
}

int CKqvDyeTreeControl::GetVisibleRowCount() {
  CDyeTreeIterator rows;
  if (!rows.BeginVisible(&m_root)) return 0;
  int count = 0;
  while (rows.Next()) ++count;
  return count;
}

// Returns -1 for null and for a node the visible walk does not reach, such as one inside a closed
// folder.
int CKqvDyeTreeControl::GetRowOfNode(const CDyeTreeNode* node) {
  CDyeTreeIterator rows;
  if (!node || !rows.BeginVisible(&m_root)) return -1;
  int row = 0;
  for (CDyeTreeNode* visited = rows.Next(); visited; visited = rows.Next(), ++row)
    if (visited == node) return row;
  return -1;
}

// Each call walks from the root again, so the cost grows with the row number. An index outside the
// visible rows gives null.
CDyeTreeNode* CKqvDyeTreeControl::GetNodeOfRow(int index) {
  CDyeTreeIterator rows;
  if (index < 0 || !rows.BeginVisible(&m_root)) return nullptr;
  int row = 0;
  for (CDyeTreeNode* visited = rows.Next(); visited; visited = rows.Next(), ++row)
    if (row == index) return visited;
  return nullptr;
}

void CKqvDyeTreeControl::SelectRow(int index) {
  const int count = GetVisibleRowCount();
  // Callers rely on this clamping: INT_MAX lands on the last row and -1 on row 0.
  if (index >= count) index = count - 1;
  if (index < 0) index = 0;
  SetCurrentNode(GetNodeOfRow(index));
  // Scrolls just far enough to show the row. With the top row at 0 and 10 rows per page, row 12
  // gives 12 - 10 + 1 = 3, so rows 3 to 12 are shown.
  if (index < m_topRow) m_topRow = index;
  else if (index >= m_topRow + m_rowsPerPage) m_topRow = index - m_rowsPerPage + 1;
  Notify(kDyeTreeChanged);
  UpdateScrollBars();
  if (m_hWnd) Invalidate(FALSE);
}

void CKqvDyeTreeControl::ClearGreyed() {
  CDyeTreeIterator all;
  if (!all.BeginAll(&m_root)) return;
  while (CDyeTreeNode* node = all.Next()) node->greyed = FALSE;
}

void CKqvDyeTreeControl::ClearSelection() {
  CDyeTreeIterator all;
  if (!all.BeginAll(&m_root)) return;
  while (CDyeTreeNode* node = all.Next()) node->selected = FALSE;
}

BOOL CKqvDyeTreeControl::HasSelection() {
  CDyeTreeIterator all;
  if (!all.BeginAll(&m_root)) return FALSE;
  while (CDyeTreeNode* node = all.Next())
    if (node->selected) return TRUE;
  return FALSE;
}

// Adds the rows to the selection, with both ends included and in either order; entries selected
// before stay selected.
void CKqvDyeTreeControl::SelectRows(int from, int to) {
  if (from > to) std::swap(from, to);
  for (int row = from; row <= to; ++row)
    if (CDyeTreeNode* node = GetNodeOfRow(row)) node->SetSelected(TRUE);
}

void CKqvDyeTreeControl::ToggleExpanded(CDyeTreeNode* folder) {
  folder->expanded = !folder->expanded;
  if (folder->expanded) return;
  // After closing, a current node below this folder would have no row. The walk up the parents
  // finds out whether the current node lies in the folder, which then becomes current itself.
  for (CDyeTreeNode* node = m_pCurrent; node; node = node->parent)
    if (node == folder) {
      SetCurrentNode(folder);
      return;
    }
}

void CKqvDyeTreeControl::Notify(UINT code) {
  if (!m_hWnd) return;
  CWnd* parent = GetParent();
  if (!parent) return;
  const WPARAM wParam = MAKEWPARAM(GetDlgCtrlID(), code);
  const LPARAM lParam = reinterpret_cast<LPARAM>(m_hWnd);
  // The context menu code is sent, so the parent has handled it when this returns. The others are
  // posted and handled after the control's own handler has finished. A change posted just before a
  // context menu may therefore reach the parent after it.
  if (code == kDyeTreeContextMenu) parent->SendMessage(WM_COMMAND, wParam, lParam);
  else parent->PostMessage(WM_COMMAND, wParam, lParam);
}

BOOL CKqvDyeTreeControl::SetTree(const CDyeTreeNode& tree) {
  CSafeString currentPath;
  // The current node is remembered as a path, because its pointer means nothing once the tree is
  // replaced.
  if (m_pCurrent && !m_pCurrent->GetFullPath(currentPath)) return FALSE;
  CDyeTreeNode copy;
  // All work is done on a copy while m_root still holds the old tree, so the old flags can be
  // looked up by path during the walk.
  if (!copy.CopyFrom(&tree)) return FALSE;
  SetCurrentNode(nullptr);
  CDyeTreeIterator all;
  if (!all.BeginAll(&copy)) return FALSE;
  CDyeTreeNode* focused = nullptr;
  while (CDyeTreeNode* node = all.Next()) {
    CSafeString path;
    if (!node->GetFullPath(path)) return FALSE;
    const CDyeTreeNode* old = node == &copy ? &m_root : FindNode(path);
    if (old) {
      node->expanded = old->expanded;
      node->selected = old->selected;
      node->greyed = old->greyed;
      node->focus = old->focus;
      if (node->focus) {
        if (focused) focused->focus = FALSE;
        focused = node;
      }
    } else {
      // A path the old tree did not have, such as that of a renamed folder, starts closed and
      // unselected.
      node->expanded = node->selected = node->focus = node->greyed = FALSE;
    }
  }
  if (focused) focused->focus = FALSE;
  m_root.MoveFrom(copy);
  m_root.parent = nullptr;
  // The root comes out of a replacement unselected and open, whatever its old flags were.
  m_root.selected = FALSE;
  m_root.expanded = TRUE;
  m_pCurrent = nullptr;
  SetCurrentNode(currentPath.IsEmpty() ? nullptr : m_root.FindDeepest(currentPath));
  const int row = GetCurrentRow();
  // Without a remembered path, or when the node found has no visible row, the root's row becomes
  // current.
  SelectRow(row < 0 ? 0 : row);
  Notify(kDyeTreeChanged);
  return UpdateScrollBars();
}

BOOL CKqvDyeTreeControl::GetSelection(std::vector<CSafeString>& folders, std::vector<CSafeString>& relativePaths,
                                      std::vector<CSafeString>& names, CSafeString& description) {
  folders.clear();
  names.clear();
  long topFolders = 0, subFolders = 0, dyesInFolders = 0, separateDyes = 0;
  CSafeString firstDye, firstDyeFolder;
  // Adds one entry to the three lists and counts it for the sentence. The counts separate entries
  // chosen themselves from those that come along inside a chosen folder.
  auto add = [&](CDyeTreeNode* node, const CDyeTreeNode* anchor, bool top) -> bool {
    CSafeString folder, anchorFolder;
    if (!node->GetFolderPath(folder) || !anchor->GetFolderPath(anchorFolder)) return false;
    const std::string relative = RelativeFolder(folder, anchorFolder);
    CSafeString relativeText, nameText;
    if (!relativeText.Assign(relative.c_str()) || !nameText.Assign(node->isDye ? node->name : "")) return false;
    folders.push_back(folder);
    relativePaths.push_back(relativeText);
    names.push_back(nameText);
    if (node->isDye) {
      if (top) {
        // The first separate dye is remembered because the sentence names it when it is the only
        // one.
        if (separateDyes++ == 0) {
          firstDye = node->name;
          firstDyeFolder = folder;
        }
      } else {
        ++dyesInFolders;
      }
    } else {
      ++(top ? topFolders : subFolders);
    }
    return true;
  };
  try {
    CDyeTreeIterator all;
    if (!all.BeginAll(&m_root)) return FALSE;
    for (CDyeTreeNode* node = all.Next(); node; node = all.Next()) {
      if (node == &m_root) continue;
      CDyeTreeNode* chosen = nullptr;
      // A node takes part when it or any folder above it is selected; the nearest selected one is
      // taken.
      for (CDyeTreeNode* up = node; up && !chosen; up = up->parent)
        if (up->selected) chosen = up;
      if (!chosen) continue;
      // Climbs past selected parents to the first unselected folder, or the root. If "X\A" and
      // "X\A\B" are both selected but "X" is not, the anchor for both is "X" and the relative
      // folders are "A" and "A\B". Of the two, only "X\A" counts as a top folder.
      CDyeTreeNode* anchor = chosen->parent;
      while (anchor && anchor->selected && anchor->parent) anchor = anchor->parent;
      const bool top = node == chosen && !(node->parent && node->parent->selected);
      if (!add(node, anchor ? anchor : &m_root, top)) return FALSE;
    }
    // With nothing selected, the current node and everything below it are taken instead. A current
    // root gives empty results.
    if (folders.empty() && m_pCurrent && m_pCurrent != &m_root) {
      CDyeTreeIterator below;
      if (!below.BeginAll(m_pCurrent)) return FALSE;
      for (CDyeTreeNode* node = below.Next(); node; node = below.Next())
        if (!add(node, m_pCurrent->parent, node == m_pCurrent)) return FALSE;
    }
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  if (folders.empty()) return TRUE;

  CSafeString text;
  bool ok = true;
  if (topFolders == 1) ok = text.Format("Folder \"%s\"", static_cast<const char*>(folders.front()));
  else if (topFolders > 1) ok = text.Format("%ld folders", topFolders);
  // A chosen folder holding two sub folders and one dye reads: Folder "X\A" with 2 sub folders and
  // one dye.
  if (ok && topFolders > 0) {
    if (subFolders > 0 || dyesInFolders > 0) {
      ok = text.Append(" with");
      if (ok && subFolders > 0) {
        ok = subFolders == 1 ? text.Append(" one sub folder") : text.AppendFormat(" %ld sub folders", subFolders);
        if (ok && dyesInFolders > 0) ok = text.Append(" and");
      }
      if (ok && dyesInFolders > 0)
        ok = dyesInFolders == 1 ? text.Append(" one dye") : text.AppendFormat(" %ld dyes", dyesInFolders);
    }
    if (ok && separateDyes > 0)
      ok = separateDyes == 1 ? text.Append(" and one dye in an other folder")
                             : text.AppendFormat(" and %ld dyes in other folders", separateDyes);
  } else if (ok) {
    ok = separateDyes == 1 ? text.Format("Dye \"%s\" in folder \"%s\"", static_cast<const char*>(firstDye),
                                         static_cast<const char*>(firstDyeFolder))
                           : text.Format("%ld dyes", separateDyes + dyesInFolders);
  }
  // The sentence is built in a local text, so a failed formatting step leaves the caller's
  // description as it was.
  return ok && description.Assign(text) ? TRUE : FALSE;
}
