#pragma once
// CCheckBoxColumn: the column of check boxes of a table view, one button
// object per visible row. Resize makes the objects (not yet windows);
// CreateWindows makes each an automatic check box at the left edge of its
// row; Clear destroys them.
//
// Owner: the table view. Threads: the main thread.
#include <memory>
#include <vector>

#include "platform/base/WinTypes.h"

class CButton;
class CWnd;

class CCheckBoxColumn {
 public:
  static constexpr UINT kCommand = 1569;
  CCheckBoxColumn();
  ~CCheckBoxColumn();
  CCheckBoxColumn(const CCheckBoxColumn&) = delete;
  CCheckBoxColumn& operator=(const CCheckBoxColumn&) = delete;

  // rows button objects (the old ones destroyed); FALSE when one cannot be made.
  BOOL Resize(int rows);
  void Clear();
  int GetCount() const { return static_cast<int>(m_buttons.size()); }
  CButton* GetButton(int row) const;
  // The boxes as windows of the parent: rows of rowHeight pixels from top.
  BOOL CreateWindows(CWnd* parent, int top, int rowHeight, int width);

 private:
  std::vector<std::unique_ptr<CButton>> m_buttons;
};
