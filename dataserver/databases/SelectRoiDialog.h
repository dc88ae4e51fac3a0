#pragma once
// CSelectRoiDialog: asks which region's spectrum is saved to the spectra
// database ("Save to Spectra Database"). The stored selection is preselected.
#include "dataserver/databases/ListChoiceDialog.h"

class CSelectRoiDialog : public CListChoiceDialog {
 public:
  explicit CSelectRoiDialog(CWnd* parent = nullptr);
  // The chosen index, -1 for an empty list, cancel or failure.
  int Choose(const std::vector<CSafeString>& texts) { return ChooseFrom(texts); }
};
