#pragma once
// CSelectBackgroundDialog: asks which spectrum is the background
// ("Background"), with a given entry preselected.
#include "dataserver/databases/ListChoiceDialog.h"

class CSelectBackgroundDialog : public CListChoiceDialog {
 public:
  explicit CSelectBackgroundDialog(CWnd* parent = nullptr);
  // `preselected` at or beyond the list's end preselects the first text.
  int Choose(const std::vector<CSafeString>& texts, int preselected);
};
