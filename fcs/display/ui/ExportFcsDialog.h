#pragma once
// The export file dialog of an FCS document: the save-file dialog with a
// child template of three radio buttons, which rows of the result table to
// export: the selected rows, the current row, or all. The choice is kept in
// the profile section "ExportFcs" ("Selected", "Current").
//
// Threads: the main thread.
#include "dataserver/foundation/SafeString.h"

// The file name in and the chosen path out; TRUE when the user confirmed.
// selected and current are 1 for their choice (both 0: all rows).
BOOL RunExportDialog(CSafeString& fileName, int& selected, int& current);
