#pragma once
// CTimeSeriesTimer: a timer of a time series with its trigger lines (0 none,
// 1..4) and its interval in seconds. Plain value.
struct CTimeSeriesTimer {
  int TimerTriggerIn = 0;
  int TimerTriggerOut = 0;
  double TimerTimeInterval = 1.0;

  void Unset() {
    TimerTriggerIn = TimerTriggerOut = -1;
    TimerTimeInterval = -1.0;
  }
};
