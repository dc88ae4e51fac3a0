/*
 * Settles which entry is preselected and leaves showing the list to the shared choice dialog.
 */
#include "dataserver/databases/SelectBackgroundDialog.h"

#include "dataserver/databases/SpectralChoiceTemplates.h"

namespace {
constexpr int kBackgroundList = 10074;
}  // namespace

CSelectBackgroundDialog::CSelectBackgroundDialog(CWnd* parent)
    : CListChoiceDialog(kSelectBackgroundTemplate, kBackgroundList, parent) {}

int CSelectBackgroundDialog::Choose(const std::vector<CSafeString>& texts, int preselected) {
  // A negative index falls back to 0 as well: with 3 texts, 2 stays 2, while 3 and -1 become 0.
  m_selection = preselected >= 0 && preselected < static_cast<int>(texts.size()) ? preselected : 0;
  return ChooseFrom(texts);
}
