#include "automation/tools/KqvMessageBox.h"

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"
#include "platform/win/MessageBox.h"

int CKqvMessageBox::DoModal() {
  const CString caption = KqvLoadString(AFX_IDS_APP_TITLE, "Vobrin");
  return ::MessageBoxA(parent_, text_, caption, style_);
}
