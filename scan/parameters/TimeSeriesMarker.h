#pragma once
// CTimeSeriesMarker: a marker the user fires during a time series, with its
// trigger lines (0 none, 1..4). Plain value.
struct CTimeSeriesMarker {
  int MarkerTriggerIn = 0;
  int MarkerTriggerOut = 0;

  void Unset() { MarkerTriggerIn = MarkerTriggerOut = -10000; }
};
