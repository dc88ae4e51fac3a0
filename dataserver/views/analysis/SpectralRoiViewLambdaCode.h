#pragma once
// CSpectralRoiViewLambdaCode: the lambda-coded image pane of the
// spectral-region view: each pixel in the colour of its brightest spectral
// channel, with the region overlay the bar's region tools edit (no cross
// hairs here).
//
// Ownership: created by CSpectralRoiView::CreatePanes, a child of that
// view. Threads: the user-interface thread.
#include "dataserver/views/analysis/SpectralRoiImagePane.h"

class CSpectralRoiViewLambdaCode : public CSpectralRoiLambdaPane<CRecordingViewLambdaCodeColor> {
  DECLARE_DYNCREATE(CSpectralRoiViewLambdaCode)
 public:
  CSpectralRoiViewLambdaCode() = default;
};
