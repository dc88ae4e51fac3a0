// The service-password gate of the tool functions.
#include "automation/core/KqvModuleState.h"
#include "automation/core/KqvServices.h"
#include "automation/data/KqvDarvo.h"
#include "automation/dialogs/PasswordDlg.h"
#include "automation/dialogs/ScannerCalibDlg.h"
#include "automation/tools/Tools.h"
#include "platform/win/MessageBox.h"

namespace {
// The grant of the run: set once the password was accepted with "Don't ask
// for Password again" ticked; never stored.
BOOL grantedForRun = FALSE;
}  // namespace

BOOL CTools::DoPasswordCheckDialog() {
  if (GetRegLongValue(GetUiKey(), "DisableServicePassword") != 0) return TRUE;
  if (grantedForRun) return TRUE;
  CKqvServices* application = KqvServices();
  if (!application) return FALSE;
  CPasswordDlg dialog(application->GetParentWindowHandle());
  const INT_PTR result = dialog.DoModal();
  grantedForRun = dialog.IsDontAskAgainGranted();
  return result == IDOK;
}

void CTools::ForgetServicePasswordGrant() { grantedForRun = FALSE; }

BOOL CTools::ShowScannerCalibDialog() {
  CKqvServices* application = KqvServices();
  if (!application) return FALSE;
  if (darvo_ && darvo_->Document().IsFcsKqv() && !darvo_->Document().FcsStopMeasureAndWait()) return FALSE;
  CScannerCalibDlg dialog(application->GetParentWindowHandle(), *this);
  return dialog.DoModal() == IDOK;
}
