#pragma once
// The depth coding's scale bar: a colour bar of the depth palette framed in
// white with white ticks and depth labels in micrometres, drawn below the
// coded image into each colour channel with that channel's palette. Text
// goes through the window system's fonts into an off-screen bitmap whose
// black pixels become white in the plane; nothing is written outside it.
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

// The legend's font size and margin for an image `width` samples wide.
int ScaleBarFontSize(int width);
int ScaleBarMargin(int width);

// A tick step (µm), count and decimals whose labels fit in `width`; FALSE
// without one (a depth below 1e-10 or labels too wide even for 3 ticks).
BOOL ChooseScaleBarTicks(double& step, int& count, int& decimals, double totalDepth, int width, const char* fontName,
                         int fontSize);

// A legend plane of width x lines samples (one channel), row by row.
struct LegendPlane {
  int width = 0, lines = 0;
  int white = 255;
  std::vector<int> samples;
  int& At(int x, int y) { return samples[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < lines; }
};
// Sets the plane's pixels under the text's glyphs (top left at x, y) white;
// FALSE when the text could not be measured or drawn.
BOOL DrawTextIntoPlane(LegendPlane& plane, const char* text, int x, int y, const char* fontName, int fontSize);
// The legend from line `first` of the plane: bar, frame, ticks, labels and unit.
BOOL DrawDepthScaleBar(LegendPlane& plane, const std::vector<int>& palette, int first, double totalDepth, double step,
                       int count, int decimals, const char* fontName, int fontSize, int margin);
// The text's width and height in the font; FALSE when it cannot be measured.
BOOL MeasureLegendText(const std::string& text, const char* fontName, int fontSize, int& width, int& height);
