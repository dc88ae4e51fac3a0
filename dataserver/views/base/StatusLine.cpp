/*
 * Builds the status line by appending to one string, item by item in a fixed order, each behind
 * its switch in the options. The items composed here bring their own leading comma and trailing
 * blank, so leaving one out needs no repair of its neighbours; the palette and the mode text are
 * appended exactly as the caller wrote them.
 */
#include "dataserver/views/base/StatusLine.h"

#include <cstdarg>
#include <cstdio>

namespace {

void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* format, ...) {
  char buffer[96];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // vsnprintf returns the length of the untruncated text, so a longer result is limited to the 95
  // characters really in the buffer; an error (negative) appends nothing.
  if (n > 0) out.append(buffer, static_cast<size_t>(n < static_cast<int>(sizeof buffer) ? n : sizeof buffer - 1));
}

// Keeps about two digits that matter: 0.25 prints as 0.25, 0.05 as 0.050, 2.5 as 2.5 and 12 as 12.
int ZoomDecimals(double zoom) {
  if (zoom < 0.01) return 4;
  if (zoom < 0.1) return 3;
  if (zoom < 1) return 2;
  if (zoom < 10) return 1;
  return 0;
}

void AppendDimensions(std::string& line, const StatusLineImage& image) {
  if (image.zScan) {
    Append(line, ", z-Scan %ld x %ld ", image.samples, image.planes);
    return;
  }
  if (image.zScanTimeSeries) {
    Append(line, ", z-Scan %ld x %ld x %ld ", image.samples, image.planes, image.timePoints);
    return;
  }
  bool first = true;
  // Counts of 1 or less drop out: 512, 512, 1 and 10 give ", 512 x 512 x 10 ".
  for (long count : {image.samples, image.lines, image.planes, image.timePoints}) {
    if (count <= 1) continue;
    line += first ? ", " : "x ";
    first = false;
    Append(line, "%ld ", count);
  }
}

void AppendZoom(std::string& line, const StatusLineImage& image) {
  // Keeps an unknown zoom of 0 out of the division below. Unfitted, 0.25 shows as 1/4; fitted, as
  // 0.25.
  if (image.zoom <= 0.000001) return;
  if (image.fitted)
    Append(line, ", Display Zoom : %.*lf ", ZoomDecimals(image.zoom), image.zoom);
  else if (image.zoom >= 1)
    Append(line, ", Display Zoom : %.0lf ", image.zoom);
  else
    Append(line, ", Display Zoom : 1/%.0lf ", 1 / image.zoom);
}

}  // namespace

std::string ComposeReadyLine(const char* ready, const StatusLineImage& image, const IRecordingViewOptions* shown) {
  static const CRecordingViewOptions kDefaults;
  const IRecordingViewOptions& options = shown ? *shown : kDefaults;
  std::string line = ready ? ready : "";
  if (options.IsStatusItemShown(kStatusItemDimensions)) AppendDimensions(line, image);
  if (options.IsStatusItemShown(kStatusItemChannels)) {
    if (image.channels == 1) line += ", 1 channel ";
    else if (image.channels > 1) Append(line, ", %ld channels ", image.channels);
  }
  if (options.IsStatusItemShown(kStatusItemBitDepth) && (image.dataType == 1 || image.dataType == 2))
    Append(line, ", %ld bit ", image.dataType == 1 ? 8L : 12L);
  if (options.IsStatusItemShown(kStatusItemDataKind))
    line += image.animation ? ", Reconstruction " : ", Raw image data ";
  if (options.IsStatusItemShown(kStatusItemZoom)) AppendZoom(line, image);
  if (options.IsStatusItemShown(kStatusItemPalette)) line += image.palette;
  if (options.IsStatusItemShown(kStatusItemModeText)) line += image.modeText;
  return line;
}
