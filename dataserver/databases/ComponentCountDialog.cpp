/*
 * Runs a modal dialog around m_count, which the edit with its spin control and the quick buttons
 * both change. Choose sets the start value and the maximum before DoModal, because OnInitDialog
 * takes the range from m_maximum.
 */
#include "dataserver/databases/ComponentCountDialog.h"

#include "dataserver/databases/SpectralChoiceTemplates.h"

namespace {

constexpr int kCountEdit = 10047, kCountSpin = 10048;
constexpr int kFirstQuickButton = 10049, kLastQuickButton = 10054;  // "2" to "7"
constexpr int kFirstQuickValue = 2;

}  // namespace

CComponentCountDialog::CComponentCountDialog(CWnd* parent) : CExtendedDialog(kComponentCountTemplate, parent) {
  EnsureSpectralChoiceTemplates();
}

int CComponentCountDialog::Choose(const int* initial, int maximum) {
  // A null initial keeps the count of the previous run, or 2 at first.
  if (initial) m_count = *initial;
  m_maximum = maximum;
  return DoModal() == IDOK ? m_count : -1;
}

BOOL CComponentCountDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  AddIntControl(&m_count, kCountEdit, 0, kCountSpin, 1, 1, 2, m_maximum, 1, 1);
  // With a maximum of 5, buttons 10049 to 10052 ("2" to "5") are enabled, 10053 and 10054 are not.
  for (int id = kFirstQuickButton; id <= kLastQuickButton; ++id)
    EnableControl(id, id - kFirstQuickButton + kFirstQuickValue <= m_maximum);
  return TRUE;
}

BOOL CComponentCountDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  const int control = static_cast<int>(id);
  // A non-null handlerInfo only asks who would handle the command, so the count must not change
  // then.
  if (control >= kFirstQuickButton && control <= kLastQuickButton && code == BN_CLICKED && !handlerInfo) {
    m_count = control - kFirstQuickButton + kFirstQuickValue;
    RefreshBinding(kCountEdit);
    return TRUE;
  }
  return CExtendedDialog::OnCmdMsg(id, code, extra, handlerInfo);
}
