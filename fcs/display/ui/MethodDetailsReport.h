#pragma once
// The method details report: a plain, fixed-column text (lines end in
// CR LF) of a measurement method: identity, beam path, light settings,
// bleaching, times, kinetics and the fit settings of every correlation.
// Labels are padded to 38 characters, fit cells to 15.
//
// Threads: the thread that owns the measure parameters.
#include <string>

class CFcsMeasureParameters;

// Appends indent blanks and the value; continuation lines of a value that
// spans lines (CR, LF, CR LF or LF CR) start under its first line; the
// value's last line is padded with blanks to width. Throws std::bad_alloc.
void AppendReportField(std::string& text, int indent, const char* value, int width);

// The report of the parameters (bound ones are read from their method
// first). Throws std::bad_alloc.
std::string BuildMethodDetailsText(CFcsMeasureParameters& parameters);
