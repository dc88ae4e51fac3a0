#pragma once
// CNumericEdit: the edit subclass of a bound number. It lets only characters
// of a number through, reports Up, Down, Page Up and Page Down to its parent
// as message kMsgNumericEditKey, and handles Enter, Escape and Tab itself.
// Made and deleted by CDialogControlHelper; lives on the window thread.
#include "platform/afx/Edit.h"

inline constexpr UINT kMsgNumericEditKey = WM_USER + 1;  // wParam: edit id, lParam: key code
inline constexpr int kKeyUpDown = 22322, kKeyDownDown = 22323, kKeyPageUpDown = 22324, kKeyPageDownDown = 22325;
inline constexpr int kKeyUpUp = 22326, kKeyDownUp = 22327, kKeyPageUpUp = 22328, kKeyPageDownUp = 22329;

class CNumericEdit : public CEdit {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool ParentTakesKeys() const;
  bool ParentIsDialog() const;
};
