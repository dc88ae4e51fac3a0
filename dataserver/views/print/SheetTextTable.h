#pragma once
// A table of texts as it stands on paper: transposed, each table line one
// paper column and each field one paper line (labels in line 0 and values
// in line 1 print as a label column and a value column). The table is
// measured, then stretched into any rectangle through its gaps.
#include "platform/base/WinTypes.h"

class CTextTable;

// The table's natural extent (0, 0, width, height) with the named font on
// `hdc` (the screen's when null); FALSE for an empty table.
BOOL CalcTableExtent(HDC hdc, RECT* out, const CTextTable& table, const char* fontName, int fontSize);
// Draws the table into `target`, black on a transparent background; FALSE
// for an empty target or table.
BOOL DrawTable(HDC hdc, const RECT* target, const CTextTable& table, const char* fontName, int fontSize);
