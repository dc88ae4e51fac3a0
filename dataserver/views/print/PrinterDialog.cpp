/*
 * Wraps the common print dialog around a caller's record: preparing deletes the old device context
 * before asking for another, while the settings handles last until the final free.
 */
#include "dataserver/views/print/PrinterDialog.h"

#include "platform/win/GlobalMemory.h"
#include "platform/win/gdi/WinGdi.h"

namespace print_sheet {

BOOL PreparePrinter(PRINTDLGA& dialog, HWND owner, DWORD flags) {
  ReleasePrinter(dialog);
  dialog.lStructSize = sizeof(PRINTDLGA);
  dialog.hwndOwner = owner;
  dialog.Flags = flags | PD_RETURNDC | PD_PRINTSETUP;
  return PrintDlgA(&dialog) && dialog.hDC;
}

void ReleasePrinter(PRINTDLGA& dialog) {
  if (dialog.hDC) DeleteDC(dialog.hDC);
  dialog.hDC = nullptr;
}

void FreePrinter(PRINTDLGA& dialog) {
  ReleasePrinter(dialog);
  if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
  if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
  // With the handles nulled, a second call frees nothing.
  dialog.hDevMode = dialog.hDevNames = nullptr;
}

}  // namespace print_sheet
