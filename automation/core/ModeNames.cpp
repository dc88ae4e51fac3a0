#include "automation/core/ModeNames.h"

#include <cmath>

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"

namespace kqv {

CString MakeScanModeName(LONG mode) {
  static const char* const kNames[] = {"Point", "Line", "LineSelect", "Plane", "Stack", "ZScan"};
  if (mode < 0 || mode > 5) return CString();
  return KqvLoadString(IDS_SCAN_MODE_POINT + mode, kNames[mode]);
}

CString MakeSpecialScanModeName(LONG mode) {
  static const char* const kNames[] = {"NoSpecialMode", "FocusStep", "OnTheFly", "ZScanner", "ZScanner"};
  if (mode < 0 || mode > 4) return CString();
  return kNames[mode];
}

LONG WavelengthToColor(LONG nanometres) {
  if (nanometres < 101 || nanometres > 1199) return 0;
  // Outside the visible band the ends' colours, dimmed.
  const double w = nanometres < 380 ? 380.0 : nanometres > 780 ? 780.0 : static_cast<double>(nanometres);
  double r = 0.0, g = 0.0, b = 0.0;
  if (w < 440) r = (440 - w) / 60, b = 1.0;
  else if (w < 490) g = (w - 440) / 50, b = 1.0;
  else if (w < 510) g = 1.0, b = (510 - w) / 20;
  else if (w < 580) r = (w - 510) / 70, g = 1.0;
  else if (w < 645) r = 1.0, g = (645 - w) / 65;
  else r = 1.0;
  // The eye's sensitivity falls off at the band's ends.
  double factor = w < 420 ? 0.3 + 0.7 * (w - 380) / 40 : w > 700 ? 0.3 + 0.7 * (780 - w) / 80 : 1.0;
  if (nanometres < 380 || nanometres > 780) factor = 0.3;
  auto level = [&](double c) { return static_cast<LONG>(std::lround(255.0 * std::pow(c * factor, 0.8))); };
  return level(r) | (level(g) << 8) | (level(b) << 16);
}

}  // namespace kqv
