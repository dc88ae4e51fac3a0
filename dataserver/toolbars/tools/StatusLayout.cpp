/*
 * Turns one snapshot of figures and a set of on/off options into positioned, formatted cells,
 * without touching a window. The layout walks the options in a fixed order, and each shown row
 * pushes its cells and moves a running y down, so the order of the statements is the order on
 * screen. The average, next-scan and mode texts come from helpers that depend on their arguments
 * alone. SetMemoryFigures has to fill the RAM and page-file figures of the snapshot before the
 * layout runs, or their bars keep the figures already there, 0 MB in a new snapshot.
 */
#include "dataserver/toolbars/tools/StatusLayout.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <strings.h>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/SafeString.h"

namespace {

// Formatted with the system's printf rules.
std::string Format(const char* format, ...) {
  CSafeString text;
  va_list args;
  va_start(args, format);
  text.FormatV(format, args);
  va_end(args);
  // The characters are copied into the result here, before text is destroyed on return.
  return std::string(static_cast<const char*>(text));
}

bool SameNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

}  // namespace

StatusOptions StatusOptions::FromProfile() {
  StatusOptions o;
  auto flag = [](const char* key, bool fallback) {
    // The member's own initial value is handed in as the fallback, so the defaults are stated
    // once, in the struct's declaration.
    return GetProfileLong("ScanInformationFlags", key, fallback ? 1 : 0, 0, 1) != 0;
  };
  o.objective = flag("ScanInformationObjective", o.objective);
  o.pixelDepth = flag("ScanInformationPixelDepth", o.pixelDepth);
  o.stackSize = flag("ScanInformationStackSize", o.stackSize);
  o.scaling = flag("ScanInformationScaling", o.scaling);
  o.scanTime = flag("ScanInformationScanTime", o.scanTime);
  o.laser = flag("ScanInformationLaser", o.laser);
  o.wavelength = flag("ScanInformationWavelength", o.wavelength);
  o.position = flag("ScanInformationPosition", o.position);
  o.average = flag("ScanInformationAverage", o.average);
  o.memoryNextScan = flag("ScanInformationMemoryNextScan", o.memoryNextScan);
  o.freeRam = flag("ScanInformationFreeRam", o.freeRam);
  o.freePageFile = flag("ScanInformationFreePageFile", o.freePageFile);
  o.freeHarddisk = flag("ScanInformationFreeHarddisk", o.freeHarddisk);
  o.memoryType = flag("ScanInformationMemoryType", o.memoryType);
  return o;
}

// The texts have a precedence: frame sum first, then, when no frame averaging is set, line sum and
// line, and last the frame average. A line track with number 4 beside a frame track with number 2
// (neither a sum) therefore gives "Frame 2", and the line count is not shown.
std::string StatusAverageText(const std::vector<StatusTrackSampling>& tracks) {
  // Each count is the number of the last matching track; 1 when none matches.
  long frameSum = 1, frame = 1, lineSum = 1, line = 1;
  bool frameSumContinuous = false, frameContinuous = false;
  for (const StatusTrackSampling& t : tracks) {
    if (t.mode == 2 && t.method == 2) {
      // For frames a number below 1 means continuous. The count is then put back to 1, and the
      // flag alone carries the meaning.
      frameSumContinuous = t.number < 1;
      frameSum = t.number < 1 ? 1 : t.number;
    } else if (t.mode == 2) {
      frameContinuous = t.number < 1;
      frame = t.number < 1 ? 1 : t.number;
    }
    // A line sum track sets both counts, which is why lineSum has to be tested before line below.
    // A number below 1 becomes -1, which fails both tests and ends as "1", as there is no
    // continuous text for lines.
    if (t.mode == 1 && t.method == 2) lineSum = t.number < 1 ? -1 : t.number;
    if (t.mode == 1) line = t.number < 1 ? -1 : t.number;
  }
  if (frameSumContinuous) return "Frame sum continuous";
  if (frameSum >= 2) return Format("Frame sum %ld", frameSum);
  if (!frameContinuous && frame < 2) {
    if (lineSum >= 2) return Format("Line sum %ld", lineSum);
    if (line < 2) return "1";
    return Format("Line %ld", line);
  }
  if (frameContinuous) return "Frame continuous";
  return Format("Frame %ld", frame);
}

std::string StatusNextScanText(const std::string& scanMode, long bytesPerPixel, long width, long height, long planes,
                               long stacks) {
  const double mb = 1.0 / (1024.0 * 1024.0);
  // Negative sizes become 0 before the cast, since a negative long turned unsigned would be a huge
  // factor. Example: 2 bytes, 1024 x 1024 pixels, 10 planes and 5 stacks in "Stack" mode give 20.0
  // MByte and, over time, 100.0 MByte.
  const uint64_t b = static_cast<uint64_t>(std::max(0L, bytesPerPixel));
  const uint64_t w = static_cast<uint64_t>(std::max(0L, width)), h = static_cast<uint64_t>(std::max(0L, height));
  const uint64_t p = static_cast<uint64_t>(std::max(0L, planes)), t = static_cast<uint64_t>(std::max(0L, stacks));
  // A line scan leaves out height and planes, so only width, bytes and, for the time figure,
  // stacks count.
  if (SameNoCase(scanMode, "Line"))
    return Format("Line %0.1lf MByte     Time %0.1lf MByte     ", double(w * b) * mb, double(w * b * t) * mb);
  if (SameNoCase(scanMode, "ZScan"))
    return Format("Z-Scan %0.1lf MByte     Time %0.1lf MByte     ", double(w * p * b) * mb,
                  double(w * p * b * t) * mb);
  if (SameNoCase(scanMode, "Stack"))
    return Format("Stack %0.1lf MByte     Time %0.1lf MByte ", double(w * h * p * b) * mb,
                  double(w * h * p * b * t) * mb);
  // Any other mode text, an empty one included, is counted as a single plane, so planes is ignored
  // here.
  return Format("Plane %0.1lf MByte     Time %0.1lf MByte     ", double(w * h * b) * mb, double(w * h * b * t) * mb);
}

// The texts are string literals, so callers need not free them. An unknown code gives a single
// space.
const char* StatusModeText(int mode) {
  switch (mode) {
    case 0: return "VIS";
    case 1: return "TV";
    case 2: return "KQV";
    case 3: return "FCM";
    default: return " ";
  }
}

// The system numbers its states differently from the mode codes: state 3 becomes code 0, shown as
// "VIS", and state 1 becomes code 2, shown as "KQV". No answer and an unknown state both end as 4,
// the blank mode.
int StatusModeOfSystemState(BOOL answered, LONG state) {
  if (!answered) return 4;
  switch (state) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 0;
    case 4: return 1;
    default: return 4;
  }
}

std::vector<StatusCellSpec> LayoutStatusCells(const StatusOptions& o, const StatusFigures& f, SIZE selectorSize,
                                              RECT* client, const StatusGeometry& g) {
  std::vector<StatusCellSpec> cells;
  const int labelLeft = g.margin, labelRight = g.margin + g.labelWidth;
  // With the default geometry labels span x 9 to 114 and values 115 to 345.
  const int valueLeft = labelRight + g.gap, valueRight = valueLeft + g.valueWidth;
  int y = 0;
  // Holds y by reference, so each call places its two cells and then moves the next row down, by
  // 18 pixels with the default geometry.
  auto row = [&](const std::string& label, const std::string& value, int height = 0) {
    const int h = std::max(height, g.rowHeight);
    cells.push_back({StatusCellKind::kLabel, label, RECT{labelLeft, y, labelRight, y + h}, true, true, 0, 0});
    cells.push_back({StatusCellKind::kValue, value, RECT{valueLeft, y, valueRight, y + h}, false, true, 0, 0});
    y += h + g.gap;
  };
  // The text tells what is free while the fraction tells what is used, so the two run in opposite
  // directions.
  auto bar = [&](const std::string& label, const StatusFreeSpace& space, COLORREF colour) {
    cells.push_back({StatusCellKind::kLabel, label, RECT{labelLeft, y, labelRight, y + g.rowHeight}, true, true, 0, 0});
    cells.push_back({StatusCellKind::kBar, Format("%2.0lf MB free", space.freeMb),
                     RECT{valueLeft, y, valueRight, y + g.rowHeight}, false, true, colour, space.usedFraction});
    y += g.rowHeight + g.gap;
  };
  // A group moves down only when it shows a row: no lasers, no fixed drives, no row.
  const bool firstGroup = o.objective || o.pixelDepth || o.stackSize || o.scaling || o.scanTime ||
                          (o.laser && !f.lasers.empty()) || o.wavelength || o.position || o.average;
  if (firstGroup) y += g.margin;
  if (o.objective) row("Objective", f.objective);
  if (o.pixelDepth) row("Pixel Depth", Format("%ld bit", static_cast<long>(f.pixelDepth)));
  // From two planes on, both the size and the scaling rows gain a third dimension.
  const bool stack = f.planes >= 2;
  if (o.stackSize) {
    const double w = f.samplesPerLine * f.sampleSpacing, h = f.linesPerPlane * f.lineSpacing;
    if (stack) {
      // The depth counts the gaps between planes: 10 planes 0.5 apart give 4.50. The bytes C2 B5
      // are the micro sign in UTF-8, and the escape ends before the m because m is no hex digit.
      row("Stack Size [\xC2\xB5m]", Format("%0.2lf \xC2\xB5m  x  %0.2lf \xC2\xB5m  x  %0.2lf \xC2\xB5m", w, h,
                                           (f.planes - 1) * f.planeSpacing));
      row("              [Pixel]", Format("%0ld  x  %0ld  x  %0ld", f.samplesPerLine, f.linesPerPlane, f.planes));
    } else {
      row("Stack Size [\xC2\xB5m]", Format("%0.2lf \xC2\xB5m  x  %0.2lf \xC2\xB5m", w, h));
      row("              [Pixel]", Format("%0ld  x  %0ld", f.samplesPerLine, f.linesPerPlane));
    }
  }
  if (o.scaling) {
    row("Scaling", stack ? Format("%0.2lf \xC2\xB5m  x  %0.2lf \xC2\xB5m  x  %0.2lf \xC2\xB5m", f.sampleSpacing,
                                  f.lineSpacing, f.planeSpacing)
                         : Format("%0.2lf \xC2\xB5m  x  %0.2lf \xC2\xB5m", f.sampleSpacing, f.lineSpacing));
  }
  // An unknown time keeps its row with a blank value, so the rows below do not move when it
  // becomes known.
  if (o.scanTime) row("Scan Time", f.scanTimeKnown ? Format("%0.6lf s", f.scanTime) : std::string(" "));
  if (o.laser) {
    // Only the first laser carries the label; the further ones get a blank label under it.
    bool first = true;
    for (const StatusLaser& l : f.lasers) {
      row(first ? "Laser Units" : " ", Format(l.on ? "%s - %.2lf mW  On" : "%s - %.2lf mW  Off", l.name.c_str(), l.power));
      first = false;
    }
  }
  if (o.wavelength) {
    bool first = true;
    for (const StatusIllumination& c : f.illumination) {
      // From 1e-9 metres (1 nm) on, the entry is named by its wavelength, so 488e-9 reads "488
      // nm". Below that, as with the default 0, its name stands instead.
      std::string value =
          c.wavelength >= 1e-9
              ? Format(c.on ? "%.0lf nm (%5.1lf %% Power )   On" : "%.0lf nm (%5.1lf %% Power )   Off",
                       c.wavelength * 1e9, c.power)
              : Format(c.on ? "%s (%5.1lf %% Power )   On" : "%s (%5.1lf %% Power )   Off", c.name.c_str(), c.power);
      row(first ? "Wavelength" : " ", value);
      first = false;
    }
    // Still true only when the list was empty. Unlike the laser rows, this option thus always
    // shows at least one row.
    if (first) row("Wavelength", "No active wavelength");
  }
  if (o.position)
    row("Stage Position", Format("X: %.2lf \xC2\xB5m,  Y: %.2lf \xC2\xB5m,  Z: %.3lf \xC2\xB5m  ", f.stageX, f.stageY,
                                 f.focusZ));
  if (o.average) row("Average", StatusAverageText(f.sampling));
  // This test has to name the same options as the rows below, or the gap and the rows would
  // disagree.
  const bool secondGroup =
      o.memoryNextScan || o.freeRam || o.freePageFile || (o.freeHarddisk && !f.drives.empty()) || o.memoryType;
  // The last row has already added one gap, so taking it off leaves exactly one margin between the
  // groups: 8 + 1 = 9 by default.
  if (secondGroup) y += g.margin - g.gap;
  if (o.memoryNextScan)
    row("Next Scan", StatusNextScanText(f.scanMode, f.imageBytesPerPixel, f.frameWidth, f.frameHeight, f.storedPlanes,
                                        f.stacks));
  if (o.freeRam) bar("RAM", f.ram, RGB(255, 0, 0));
  if (o.freePageFile) bar("Pagefile", f.pageFile, RGB(0, 0, 255));
  if (o.freeHarddisk)
    for (const StatusFreeSpace& d : f.drives) bar(d.label, d, RGB(0, 127, 0));
  if (o.memoryType) {
    const int h = std::max(static_cast<int>(selectorSize.cy), g.rowHeight);
    cells.push_back({StatusCellKind::kLabel, "Image Memory", RECT{labelLeft, y, labelRight, y + h}, true, true, 0, 0});
    // The selector takes its width from selectorSize rather than from the value column, and it is
    // the one cell without an edge.
    cells.push_back({StatusCellKind::kSelector, "", RECT{valueLeft, y, valueLeft + selectorSize.cx, y + h}, false,
                     false, 0, 0});
    y += h + g.gap;
  }
  // The bottom line: mode, date and clock cells.
  const int width = valueRight + g.margin;
  // This line is laid out from the right edge. By default the width is 354, so the clock spans 297
  // to 352, the date 241 to 296, and the mode cell takes what is left, 2 to 240.
  const int top = y + g.margin, bottom = top + g.rowHeight;
  const RECT clock{width - 2 - g.clockWidth, top, width - 2, bottom};
  const RECT date{clock.left - g.gap - g.clockWidth, top, clock.left - g.gap, bottom};
  cells.push_back({StatusCellKind::kMode, StatusModeText(f.mode), RECT{2, top, date.left - g.gap, bottom}, false, true, 0, 0});
  // Date and time share one cell kind, so only their order, date first, tells them apart.
  cells.push_back({StatusCellKind::kClock, f.date.empty() ? " " : f.date, date, false, true, 0, 0});
  cells.push_back({StatusCellKind::kClock, f.time.empty() ? " " : f.time, clock, false, true, 0, 0});
  if (client) *client = RECT{0, 0, width, bottom + 2};
  return cells;
}

// Example: 8 GB of RAM with 3 free and a commit limit of 12 GB with 5 free leave a page file of 4
// GB with 2 free, thus 2048 MB and a used fraction of 0.5.
void SetMemoryFigures(StatusFigures& f, unsigned long long totalRam, unsigned long long freeRam,
                      unsigned long long totalCommit, unsigned long long freeCommit) {
  constexpr double kMb = 1.0 / (1024.0 * 1024.0);
  f.ram.freeMb = double(freeRam) * kMb;
  f.ram.usedFraction = totalRam ? 1.0 - double(freeRam) / double(totalRam) : 0;
  // The values are unsigned, so each difference is taken only when it is positive; otherwise it
  // would wrap to a huge number.
  const unsigned long long totalPage = totalCommit > totalRam ? totalCommit - totalRam : 0;
  // Capping the free part at the total keeps the used fraction from falling below 0.
  const unsigned long long freePage = std::min(totalPage, freeCommit > freeRam ? freeCommit - freeRam : 0);
  f.pageFile.freeMb = double(freePage) * kMb;
  f.pageFile.usedFraction = totalPage ? 1.0 - double(freePage) / double(totalPage) : 0;
}
