/*
 * Keeps one button object per row and turns the objects into child windows in a second step, so
 * Resize has to run before CreateWindows has anything to create.
 */
#include "fcs/display/ui/CheckBoxColumn.h"

#include <new>

#include "platform/afx/Button.h"
#include "platform/win/WinUser.h"

CCheckBoxColumn::CCheckBoxColumn() = default;

CCheckBoxColumn::~CCheckBoxColumn() { Clear(); }

void CCheckBoxColumn::Clear() {
  for (auto& button : m_buttons) {
    // GetSafeHwnd is null for a button that has not become a window; such a button is just
    // deleted.
    if (button && button->GetSafeHwnd()) button->DestroyWindow();
  }
  m_buttons.clear();
}

BOOL CCheckBoxColumn::Resize(int rows) {
  Clear();
  if (rows < 0) return FALSE;
  try {
    m_buttons.resize(static_cast<size_t>(rows));
  } catch (...) {
    return FALSE;
  }
  for (auto& button : m_buttons) {
    button.reset(new (std::nothrow) CButton);
    if (!button) {
      Clear();
      return FALSE;
    }
  }
  return TRUE;
}

CButton* CCheckBoxColumn::GetButton(int row) const {
  return row >= 0 && row < GetCount() ? m_buttons[static_cast<size_t>(row)].get() : nullptr;
}

BOOL CCheckBoxColumn::CreateWindows(CWnd* parent, int top, int rowHeight, int width) {
  if (!parent || !parent->GetSafeHwnd()) return FALSE;
  for (int row = 0; row < GetCount(); ++row) {
    const RECT cell{0, top + row * rowHeight, width, top + (row + 1) * rowHeight};
    // The boxes share one command id, so a click's id does not tell the row. On failure the boxes
    // already made stay until Clear.
    if (!m_buttons[static_cast<size_t>(row)]->Create("", WS_VISIBLE | BS_AUTOCHECKBOX, cell, parent, kCommand)) {
      return FALSE;
    }
  }
  return TRUE;
}
