#pragma once
// The label text of a render device's DrawText: its lines (split at each
// line feed), the font they are drawn in and their extents on a DC.
// Free functions; any thread.
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/com/Bstr.h"
#include "platform/com/Guid.h"
#include "platform/win/gdi/GdiTypes.h"

std::vector<std::string> SplitTextLines(BSTR text);
// Normal weight, TrueType precision, proof quality, variable-pitch Swiss;
// no face: "Arial". Null when GDI refuses.
HFONT CreateLabelFont(LPCOLESTR face, LONG height);
// Each line's height (an empty line has a space's height and no width);
// widest is the largest width, total the sum of the heights. False when a
// measurement fails.
bool MeasureTextLines(HDC dc, const std::vector<std::string>& lines, LONG* widest, LONG* total,
                      std::vector<LONG>* heights);
