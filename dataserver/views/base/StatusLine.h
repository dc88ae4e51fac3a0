#pragma once
// The status line of a view without a running job: "Ready" followed by the
// items of the image's description the options switch on: its counts, its
// channels, bit depth, data kind, display zoom, the shown palette and the
// view's own text (the intensity under the mouse, for one).
#include <string>

#include "dataserver/document/RecordingViewOptions.h"

struct StatusLineImage {
  long samples = 0, lines = 0, planes = 0, timePoints = 0, channels = 0;
  int dataType = 0;  // 1: 8 bit, 2: 12 bit, others show no depth
  bool zScan = false;            // written ", z-Scan samples x planes "
  bool zScanTimeSeries = false;  // ", z-Scan samples x planes x time points "
  bool animation = false;        // "Reconstruction" in place of "Raw image data"
  double zoom = 0;               // display zoom; 0 when unknown
  bool fitted = false;
  std::string palette;   // name of the palette shown, or empty
  std::string modeText;  // what the view adds
};

// shown: one switch per RecordingStatusItem; null shows the defaults of
// CRecordingViewOptions.
std::string ComposeReadyLine(const char* ready, const StatusLineImage& image,
                             const IRecordingViewOptions* shown = nullptr);
