#pragma once
// CDepthCodingParameters: one image of a stack whose colour codes the depth
// of the visible structure: the transparency part, front or rear view,
// scale bar, threshold, contrast and brightness (0..1 of the range), the
// source channel, the single time index and its 1-based time index, and
// the grey-level form (not stored). Section "DepthCoding"; its transparency
// brightness is kept under "TransparencyBrightness" so that it no longer
// shares "Brightness" with the depth coding brightness.
#include "dataserver/calc/TransparencyParameters.h"

class CDepthCodingParameters {
 public:
  static constexpr const char* kSection = "DepthCoding";
  static constexpr const char* kTransparencyBrightness = "TransparencyBrightness";

  CDepthCodingParameters() { LoadFromProfile(); }
  void LoadFromProfile();
  int SaveToProfile() const;

  CTransparencyParameters m_transparency;
  int m_rearView = 0;
  int m_scaleBar = 0;
  double m_threshold = 0;
  double m_contrast = 1.0;
  double m_brightness = 0;
  int m_channel = 0;
  int m_singleTimeIndex = 1;
  int m_greyLevel = 0;
  int m_timeIndex = 1;
  int m_previewTime = 0;  // 0-based
};
