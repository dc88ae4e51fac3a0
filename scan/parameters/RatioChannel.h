#pragma once
// CRatioChannel: an image channel computed from two sources. Source s is
// (RatioTrackSource[s], RatioChannelSource[s]), a track and a detector of
// it; a negative track source makes the channel source the index of another
// ratio channel. Constants 0..31 are the ratio or unmixing coefficients,
// 32 and 33 the unmixing gain and offset. Plain value, copied by bytes.
#include "interfaces/scan/ScanParameterTypes.h"

struct CRatioChannel {
  static constexpr int kConstants = 34;

  int RatioUsed = 0;
  int RatioType = eRatioDivide;
  double Constants[kConstants] = {0.0, 0.0, 1.0};
  int RatioChannelSource[2] = {0, 0};
  int RatioTrackSource[2] = {0, 0};
  int RatioFirstImages[2] = {0, 0};

  void Unset() {
    RatioUsed = -10000;
    RatioType = eRatioInvalid;
    for (double& constant : Constants) constant = -10000.0;
    for (int s = 0; s < 2; ++s) RatioChannelSource[s] = RatioTrackSource[s] = RatioFirstImages[s] = -1;
  }
};
