/*
 * Edits the default positions of two collimators on a single tab page. RunSettings registers the
 * page and then runs the dialog, whose initialisation binds the public position members to their
 * controls, so the caller must fill names, positions and ranges beforehand.
 */
#include "fcs/display/ui/FcsHardwareSettingsDialog.h"

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/data/FcsMessages.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int kTab = 9527;
// The name field comes first in each row, then the three controls bound to the position.
constexpr int kRow1[4] = {2012, 2016, 2015, 2017}, kRow2[4] = {2018, 2019, 2025, 2022};

}  // namespace

CFcsHardwareSettingsDialog::CFcsHardwareSettingsDialog(CWnd* parent)
    : CExtendedDialog(IDD_FCS_HARDWARE_SETTINGS, parent) {}

BOOL CFcsHardwareSettingsDialog::RunSettings() {
  CFcsModuleResources resources;
  Helper().Reset(IDD_FCS_HARDWARE_SETTINGS);
  if (!AddTabPage(kTab, IDD_FCS_PAGE_COLLIMATOR)) return FALSE;
  return DoModal() == IDOK;
}

BOOL CFcsHardwareSettingsDialog::OnInitDialog() {
  bool ok = CExtendedDialog::OnInitDialog() != FALSE;
  if (ok) {
    CSafeString title;
    if (title.LoadString(IDS_FCS_HARDWARE_SETTINGS_TITLE)) ::SetWindowTextA(m_hWnd, title);
    ::SetDlgItemTextA(m_hWnd, 2012, m_name1);
    ::SetDlgItemTextA(m_hWnd, 2018, m_name2);
    ok = AddIntControl(&m_position1, 2016, 2015, 2017, 1.0, 1.0, m_minimum1, m_maximum1, 1.0, 10.0) &&
         AddIntControl(&m_position2, 2019, 2025, 2022, 1.0, 1.0, m_minimum2, m_maximum2, 1.0, 10.0);
  }
  if (ok) {
    for (int id : kRow1) {
      // A row without a name is disabled as well as hidden, so it cannot take input.
      SetTabPageControlVisible(kTab, id, !m_name1.IsEmpty());
      SetTabPageControlEnabled(kTab, id, !m_name1.IsEmpty());
    }
    for (int id : kRow2) {
      SetTabPageControlVisible(kTab, id, !m_name2.IsEmpty());
      SetTabPageControlEnabled(kTab, id, !m_name2.IsEmpty());
    }
    ok = ShowTabPage(kTab) != FALSE;
  }
  // Ending with 0 rather than IDOK makes RunSettings return FALSE.
  if (!ok) {
    ReportMessage(kMsgDialogInitFailed);
    EndDialog(0);
  }
  return TRUE;
}

void CFcsHardwareSettingsDialog::OnOK() {
  // A failed validation keeps the dialog open.
  if (!Helper().ValidateAll(this)) return;
  CExtendedDialog::OnOK();
}
