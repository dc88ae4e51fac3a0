#pragma once
// CTimeStage: one phase of a time series with its interval and end
// condition (seconds; clock times as automation dates) and the bleach it
// runs (an index into the bleaches, -1 none). Plain value.
#include "interfaces/scan/ScanParameterTypes.h"

struct CTimeStage {
  int TimeStageUsed = 0;
  int TimeStageEndEvent = eTimeSeriesInvalid;
  double TimeStageTimeInterval = 0.0;
  double TimeStageDuration = 0.0;
  double TimeStageClockTime = 0.0;
  int TimeStageTimeCycles = 1;
  int TimeStageTriggerIn = 0;
  int TimeStageTriggerOut = 0;
  int TimeStageBleachIndex = -1;
  int TimeStageBleachOnly = 0;

  void Unset() {
    TimeStageUsed = -10000;
    TimeStageEndEvent = eTimeSeriesInvalid;
    TimeStageTimeInterval = TimeStageDuration = TimeStageClockTime = -10000.0;
    TimeStageTimeCycles = TimeStageTriggerIn = TimeStageTriggerOut = -10000;
    TimeStageBleachIndex = TimeStageBleachOnly = -10000;
  }
};
