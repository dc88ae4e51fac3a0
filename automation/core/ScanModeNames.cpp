/*
 * Looks a scan mode's name up in a table indexed by the mode number, so the table's order must
 * follow the enum.
 */
#include "automation/core/ScanModeNames.h"

namespace kqv {

CString MakeScanModeName(LONG mode) {
  static const char* const kNames[] = {"Point", "Line", "LineSelect", "Plane", "Stack", "ZScan"};
  if (mode < 0 || mode >= static_cast<LONG>(sizeof(kNames) / sizeof(kNames[0]))) return CString();
  return CString(kNames[mode]);
}

}  // namespace kqv
