/*
 * Moves eight flags between the dialog's members and its controls. Initialisation shows the
 * members; each click then writes straight back to them, so nothing is gathered on OK and nothing
 * here restores the old values on Cancel. Three radio buttons share two of the flags, and the
 * check boxes map to one flag each.
 */
#include "dataserver/databases/UnmixPropertiesDialog.h"

#include "dataserver/databases/SpectralChoiceTemplates.h"

namespace {

constexpr int kUnmixAutoscale = 10069, kResiduals = 10070, kAdvanced = 10074, kAskBackground = 10075;
constexpr int kIgnoreOverexposed = 10076, kIgnoreUnderexposed = 10077;
constexpr int kMean = 10071, kSum = 10072, kExtractAutoscale = 10073;

}  // namespace

CUnmixPropertiesDialog::CUnmixPropertiesDialog(CWnd* parent) : CExtendedDialog(kUnmixPropertiesTemplate, parent) {
  EnsureSpectralChoiceTemplates();
}

// The one mapping used for both showing and storing a check box; null marks a control that is not
// one of them.
BOOL* CUnmixPropertiesDialog::FlagOfCheckBox(int id) {
  switch (id) {
    case kUnmixAutoscale: return &m_unmixAutoscale;
    case kResiduals: return &m_residuals;
    case kAdvanced: return &m_advanced;
    case kAskBackground: return &m_askBackground;
    case kIgnoreUnderexposed: return &m_ignoreUnderexposed;
    case kIgnoreOverexposed: return &m_ignoreOverexposed;
    default: return nullptr;
  }
}

BOOL CUnmixPropertiesDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  ::CheckDlgButton(m_hWnd, kMean, !m_extractSum && !m_extractAutoscale ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(m_hWnd, kSum, m_extractSum && !m_extractAutoscale ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(m_hWnd, kExtractAutoscale, m_extractAutoscale ? BST_CHECKED : BST_UNCHECKED);
  // The result is dereferenced unchecked, so each id listed here needs its case in FlagOfCheckBox.
  for (int id : {kUnmixAutoscale, kResiduals, kAdvanced, kAskBackground, kIgnoreOverexposed, kIgnoreUnderexposed})
    ::CheckDlgButton(m_hWnd, id, *FlagOfCheckBox(id) ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

BOOL CUnmixPropertiesDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  const int control = static_cast<int>(id);
  // A non-null handlerInfo only asks whether a handler exists, so it must not change a flag.
  if (code == BN_CLICKED && !handlerInfo) {
    switch (control) {
      case kMean:
        // Mean has no flag of its own: it is the state with both cleared. If a caller sets both,
        // autoscale is the one shown.
        m_extractSum = m_extractAutoscale = FALSE;
        return TRUE;
      case kSum:
        m_extractSum = TRUE;
        m_extractAutoscale = FALSE;
        return TRUE;
      case kExtractAutoscale:
        m_extractSum = FALSE;
        m_extractAutoscale = TRUE;
        return TRUE;
      default:
        if (BOOL* flag = FlagOfCheckBox(control)) {
          *flag = ::IsDlgButtonChecked(m_hWnd, control) == BST_CHECKED;
          return TRUE;
        }
    }
  }
  return CExtendedDialog::OnCmdMsg(id, code, extra, handlerInfo);
}
