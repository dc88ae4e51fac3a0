#pragma once
// The print dialog as a real dialog window on a desktop, in its two forms:
// "Print" (the printer, the PDF file the print goes to, the page range and
// the number of copies) and, with PD_PRINTSETUP, "Print Setup" (the
// printer, the paper size and the orientation). The one printer is "PDF".
// The choice goes into the record: the page range, copies and flags, the
// device settings (paper and orientation) and the printer's names, whose
// output names the PDF file. Headless, the UI service answers the dialog
// instead (CommonDialogs.h).
#include <string>

#include "platform/win/CommonDialogs.h"

// Controls of the print dialog.
#define rad1 0x0420   // all pages; portrait (setup)
#define rad2 0x0421   // landscape (setup)
#define rad3 0x0422   // pages from, to
#define edt2 0x0481   // from page
#define edt3 0x0482   // to page
#define edt4 0x0483   // copies
#define edt5 0x0484   // the PDF file
#define cmb4 0x0473   // printer name

namespace yrel::platform::win {

// Runs the dialog modally on the calling (main) thread over the record's
// device settings and names (both present): TRUE after OK with the record
// filled; FALSE after Cancel or a failure, `error` then holding the
// CommDlgExtendedError code (0 for Cancel).
BOOL RunPrintDialog(LPPRINTDLGA pd, DWORD& error);

// The printer names with the output (the PDF file, or empty) as the print
// dialog hands them over: a new movable block.
HGLOBAL NewPrinterNames(const std::string& output);
// The output of printer names (empty without one).
std::string PrinterOutput(HGLOBAL names);

}  // namespace yrel::platform::win
