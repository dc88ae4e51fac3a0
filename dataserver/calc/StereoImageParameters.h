#pragma once
// CStereoImageParameters: stereo pairs of a stack: the transparency part, a
// red/green image or split images, the basic angle of the first pair, the
// right-left angle between the views, the difference angle and number of
// pairs (degrees), the source channel, the single time index and its
// 1-based time index. Section "StereoImage"; a plain value.
#include "dataserver/calc/TransparencyParameters.h"

class CStereoImageParameters {
 public:
  static constexpr const char* kSection = "StereoImage";

  CStereoImageParameters() { LoadFromProfile(); }
  void LoadFromProfile();
  int SaveToProfile() const;

  CTransparencyParameters m_transparency;
  int m_split = 0;
  double m_basicAngle = 0;
  double m_rightLeftAngle = 4;
  double m_differenceAngle = 10;
  int m_numberAngles = 1;
  int m_channel = 0;
  int m_singleTimeIndex = 1;
  int m_timeIndex = 1;
  int m_previewTime = 0;  // 0-based
};
