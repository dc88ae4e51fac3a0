// The dye tree control's mouse and keyboard handling.
#include <climits>

#include "dataserver/databases/KqvDyeTreeControl.h"
#include "platform/win/VirtualKeys.h"

namespace {

// The high byte tells whether the key is down. The lowest bit is the toggle state, so a value of
// 1, toggled but not held, gives false.
bool Pressed(int key) { return (::GetKeyState(key) & 0xFF00) != 0; }

}  // namespace

void CKqvDyeTreeControl::OnLButtonDown(UINT flags, CPoint point) {
  SetFocus();
  int part = -1;
  CDyeTreeNode* hit = HitTest(point, part);
  if (!hit) return;
  if (part == kHitExpander) {
    // A click on the expander opens or closes the folder without making it current or touching the
    // selection, except that ToggleExpanded may move the current node.
    ToggleExpanded(hit);
  } else {
    if (flags & MK_CONTROL) {
      // The first Ctrl+click also takes in the current node, so that it and the clicked entry end
      // up selected together.
      if (m_pCurrent && !HasSelection()) m_pCurrent->SetSelected(TRUE);
      hit->SetSelected(!hit->selected);
    } else if (flags & MK_SHIFT) {
      // The range starts at the old current node, so it must be read before SetCurrentNode below
      // replaces it.
      const int from = m_pCurrent ? GetCurrentRow() : 0;
      const int to = GetRowOfNode(hit);
      // Nothing is selected from or to the root.
      if (!(m_pCurrent && from == 0) && to != 0) SelectRows(from, to);
    } else {
      ClearSelection();
    }
    SetCurrentNode(hit);
  }
  Notify(kDyeTreeChanged);
  UpdateScrollBars();
  Invalidate(FALSE);
}

void CKqvDyeTreeControl::OnLButtonDblClk(UINT flags, CPoint point) {
  SetFocus();
  int part = -1;
  if (CDyeTreeNode* hit = HitTest(point, part)) {
    if (part == kHitExpander) SetCurrentNode(hit);
    else if (!hit->isDye && hit->GetChildCount() > 0) ToggleExpanded(hit);
    Notify(kDyeTreeChanged);
    UpdateScrollBars();
    Invalidate(FALSE);
  }
  // Windows sends the double-click message in place of the second button-down, so that click is
  // handled here as a normal one. For an expander this is where the second toggle happens: a
  // double-click leaves the folder as it was.
  OnLButtonDown(flags, point);
}

void CKqvDyeTreeControl::OnRButtonDown(UINT, CPoint point) {
  SetFocus();
  int part = -1;
  CDyeTreeNode* hit = HitTest(point, part);
  if (!hit || part == kHitExpander) return;
  const bool selection = HasSelection();
  // A right click inside the selection keeps it, so the menu applies to all selected entries.
  // Elsewhere the selection is dropped and the clicked entry becomes current.
  if (!selection || !hit->selected) {
    if (selection) ClearSelection();
    SetCurrentNode(hit);
    Notify(kDyeTreeChanged);
    UpdateScrollBars();
    Invalidate(FALSE);
    // Paints the new state at once, before the parent is told to show the menu.
    UpdateWindow();
  }
  Notify(kDyeTreeContextMenu);
}

void CKqvDyeTreeControl::OnKeyDown(UINT key, UINT, UINT) {
  const bool control = Pressed(VK_CONTROL), shift = Pressed(VK_SHIFT);
  const bool navigation = key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME || key == VK_UP ||
                          key == VK_DOWN;
  int remembered = -1;
  if (navigation) {
    // The row is remembered before the move because Shift selects from here to the new row.
    // Shift+Down on row 3 moves to row 4 and selects rows 3 and 4. Ctrl alone moves without
    // changing the selection.
    remembered = GetCurrentRow();
    if (!control && !shift) ClearSelection();
  }
  const int current = GetCurrentRow();
  switch (key) {
    case VK_BACK:
      if (m_pCurrent && m_pCurrent->parent) SetCurrentNode(m_pCurrent->parent);
      SelectRow(GetCurrentRow());
      return;
    case VK_SPACE:
      if (control && m_pCurrent) {
        m_pCurrent->SetSelected(!m_pCurrent->selected);
        Notify(kDyeTreeChanged);
        Invalidate(FALSE);
      }
      return;
    // Targets beyond either end are left to SelectRow to clamp. Without a current node, current is
    // -1, so Up and Down both lead to row 0.
    case VK_PRIOR: SelectRow(m_pCurrent ? current - m_rowsPerPage : 0); break;
    case VK_NEXT: SelectRow(m_pCurrent ? current + m_rowsPerPage : 0); break;
    case VK_HOME: SelectRow(0); break;
    case VK_END: SelectRow(INT_MAX); break;
    case VK_UP: SelectRow(current - 1); break;
    case VK_DOWN: SelectRow(current + 1); break;
    case VK_INSERT:
      if (control) Notify(kDyeTreeCopy);
      else if (shift) Notify(kDyeTreePaste);
      return;
    case VK_DELETE:
      Notify(shift ? kDyeTreeCut : kDyeTreeDelete);
      return;
    case 'A':
      // Works on the branch of the current node's parent, not on the whole tree. The walk does not
      // enter closed folders, and a current root does nothing.
      if (control && m_pCurrent && m_pCurrent->parent) {
        CDyeTreeIterator branch;
        if (branch.BeginVisible(m_pCurrent->parent))
          while (CDyeTreeNode* node = branch.Next()) node->SetSelected(TRUE);
        Invalidate(FALSE);
      }
      return;
    case 'C':
      if (control) Notify(kDyeTreeCopy);
      return;
    case 'V':
      if (control) Notify(kDyeTreePaste);
      return;
    case 'X':
      if (control) Notify(kDyeTreeCut);
      return;
    case VK_ADD:
      // Only a closed folder with children reacts, so a dye or an empty folder causes no
      // notification.
      if (m_pCurrent && !m_pCurrent->isDye && !m_pCurrent->expanded && m_pCurrent->GetChildCount() > 0) {
        m_pCurrent->expanded = TRUE;
        Notify(kDyeTreeChanged);
        UpdateScrollBars();
        Invalidate(FALSE);
      }
      return;
    case VK_SUBTRACT:
      if (m_pCurrent && !m_pCurrent->isDye && m_pCurrent->expanded) {
        // The folder being closed is itself the current node, so its row stays valid and no
        // current node has to be moved out of it.
        m_pCurrent->expanded = FALSE;
        SelectRow(GetCurrentRow());
        Notify(kDyeTreeChanged);
        UpdateScrollBars();
        Invalidate(FALSE);
      }
      return;
    default:
      return;
  }
  // Reached by the navigation keys alone, as the other keys return above.
  if (navigation && shift && remembered >= 0) {
    SelectRows(remembered, GetCurrentRow());
    Notify(kDyeTreeChanged);
  }
}
