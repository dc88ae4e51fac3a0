#pragma once
// The height colour legend of the topography image pane: one row per step
// of the displayed height range (the height thresholds' span), a framed
// box in the height map's palette colour and its height in µm, the highest
// row on top. UI thread.
#include <string>

#include "platform/win/gdi/WinGdi.h"

struct LegendSteps {
  double step = 0;   // µm between rows
  int count = 0;     // rows
  int decimals = 0;  // of the labels
  int width = 0;     // field width of the labels
};

// The steps of a range in µm; FALSE below 1e-10.
BOOL ChooseLegendStep(double rangeMicrometres, LegendSteps* steps);
// The label of row i: i x step in the steps' width and decimals, " µm"
// (the micro sign in the texts' encoding, as the parameter tables write it).
std::string LegendLabel(const LegendSteps& steps, int i);

// What a legend shows: metres per level h, the height thresholds (8-bit
// levels) and the height map's palette (256 colours).
struct LegendSource {
  double metresPerLevel = 0;
  int lower = 0, upper = 255;
  const COLORREF* palette = nullptr;
  COLORREF background = 0xFFFFFF;
};

// The range in µm the thresholds span (at least one level).
double LegendRange(const LegendSource& source);
// The legend's size at the scale (negative: the screen) from (0, 0);
// FALSE when nothing can be shown (h below 1e-20, an empty range).
BOOL MeasureLegend(const LegendSource& source, double scale, RECT* rect);
// Draws the legend into rect (enhanced metafiles directly, others through an
// off-screen bitmap filled with the background first).
BOOL DrawLegend(HDC dc, const RECT& rect, const LegendSource& source, double scale);
