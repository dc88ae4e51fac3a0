#pragma once
// FcsRawDataOptions: the "Raw Data" options with which a raw photon file is
// correlated again (channels, dust filter, thresholds, pulse-density
// integration time, average rule). A document made from a raw photon file
// keeps the ones it was correlated with, so that it can be reloaded.
#include "platform/base/WinTypes.h"

struct FcsRawDataOptions {
  BOOL channel1 = TRUE, channel2 = FALSE;
  double integrationTime = 2e-4;  // pulse-density integration, seconds
  int dustFilter = 2;             // 0 automatic cut, 1 user cut, 2 none
  double thresholdHigh = 70, thresholdLow = 70;  // per cent
  LONG averageType = 0;
  double cutSections[20] = {};  // ten (start, end) pairs, seconds
};
