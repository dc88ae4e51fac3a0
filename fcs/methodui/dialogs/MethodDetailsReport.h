#pragma once
// The plain-text report of one method of the FCS method database: its
// identification, beam path, excitation, times, kinetics and fixed fit
// values, one labelled line each ("\r\n" ends every line; values start at
// column 38, the fit columns 15 apart).
//
// Threads: the host's main thread (it reads the database through the link).
#include "fcs/methodui/link/FcsServerLink.h"

// The method's row as the selection dialog lists it.
struct MethodListRow {
  CString name, category, user, beamPath;
  DATE modified = 0;
};

class CMethodDetailsReport {
 public:
  static constexpr int kValueColumn = 38;
  static constexpr int kFitColumnWidth = 15;

  // Moves the database to the method and its beam path and composes the
  // report; FALSE with the string id of the failure (1054, 1024).
  static BOOL Compose(CFcsServerLink& link, const MethodListRow& row, CString& text, UINT& failure);
};
