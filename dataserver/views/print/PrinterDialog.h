#pragma once
// The printer of a print sheet or print preview: its settings and device
// context in a print dialog record, which keeps the settings (the device
// mode) while the device context is made again.
#include "platform/win/CommonDialogs.h"

namespace print_sheet {

// A new device context for the record's settings (PD_RETURNDEFAULT: the
// default printer's); FALSE when there is none.
BOOL PreparePrinter(PRINTDLGA& dialog, HWND owner, DWORD flags);
void ReleasePrinter(PRINTDLGA& dialog);
// The device context and the settings, when the record's owner goes.
void FreePrinter(PRINTDLGA& dialog);

}  // namespace print_sheet
