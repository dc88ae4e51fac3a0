/*
 * Sends message boxes and questions through Show, which uses the application's services or,
 * without them, a plain box with no owner. Information windows have no such fallback.
 */
#include "automation/core/HostMessages.h"

#include <string>

#include "automation/core/KqvModuleState.h"
#include "automation/core/KqvServices.h"
#include "platform/win/MessageBox.h"

namespace {

int Show(LPCSTR text, UINT style) {
  if (!text) return IDNO;
  CKqvServices* services = KqvServices();
  return services ? services->ShowHostMessageBox(text, style) : ::MessageBoxA(nullptr, text, "Vobrin", style);
}

}  // namespace

void ShowInfoDialog(LPCSTR text) {
  std::string line = text ? text : "";
  // A null or empty text becomes a single line feed, not a reason to return.
  if (line.empty() || line.back() != '\n') line += '\n';
  CKqvServices* services = KqvServices();
  if (!services) return;
  const LONG setting = services->GetInformationWindowSetting();
  if (setting >= 1 && setting <= 19) services->ShowInformationWindow(line.c_str());
}

void ShowInformationMessage(LPCSTR text) { Show(text, MB_ICONINFORMATION); }

void ShowErrorMessage(LPCSTR text) { Show(text, MB_ICONERROR); }

int AskYesNoQuestion(LPCSTR text) { return Show(text, MB_YESNO | MB_ICONQUESTION); }

// IDNO is neither button's value here, so only a comparison with IDOK treats a null text as not
// confirmed.
int AskOkCancelQuestion(LPCSTR text) { return text ? Show(text, MB_OKCANCEL | MB_ICONQUESTION) : IDNO; }
