#pragma once
// The progress text of a running scan, as the image window's status line
// shows it: "Scanning", the time point reached of a time series and the time
// left, or the repetition reached of a cycling scan.
#include "dataserver/foundation/SafeString.h"

struct ScanProgressState {
  BOOL cycleMode = FALSE;  // repetitions > 1: the cycle replaces time points
  LONG average = 0;        // repetition reached (from 0)
  LONG time = 0;           // time point reached (from 0)
  LONG timeCount = 1;      // time points of the scan
  BOOL timesKnown = FALSE; // the controller answered both times
  double remaining = 0;    // seconds
  double total = 0;        // seconds
};

// FALSE only when the text cannot be made.
BOOL ComposeScanProgressText(const ScanProgressState& state, CSafeString& text);
