#pragma once
// The status line of a view without a running job: "Ready" followed by the
// image's counts, channels, bit depth and display zoom.
#include <string>

struct StatusLineImage {
  long samples = 0, lines = 0, planes = 0, timePoints = 0, channels = 0;
  int dataType = 0;  // 1: 8 bit, 2: 12 bit, others show no depth
  double zoom = 0;   // display zoom; 0 when unknown
  bool fitted = false;
};

std::string ComposeReadyLine(const char* ready, const StatusLineImage& image);
