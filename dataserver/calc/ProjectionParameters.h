#pragma once
// CProjectionParameters: projections of a stack around one turning axis,
// one image per angle: the transparency part, the axis ('X', 'Y', 'Z'), the
// first and difference angle (degrees), the number of angles, the single
// time index flag and its 1-based time index, and the preview plane and
// time (0-based). Section "Projection"; a plain value.
#include "dataserver/calc/TransparencyParameters.h"

class CProjectionParameters {
 public:
  static constexpr const char* kSection = "Projection";

  CProjectionParameters() { LoadFromProfile(); }
  void LoadFromProfile();
  int SaveToProfile() const;

  CTransparencyParameters m_transparency;
  char m_axis = 'Y';
  double m_firstAngle = 0;
  double m_differenceAngle = 10;
  int m_numberAngles = 8;
  int m_singleTimeIndex = 1;
  int m_timeIndex = 1;
  int m_previewPlane = 0, m_previewTime = 0;
  // 1: the result is as wide as the widest view can be; never stored.
  int m_sizeFlag = 1;
};
