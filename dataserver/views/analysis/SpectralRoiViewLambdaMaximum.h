#pragma once
// CSpectralRoiViewLambdaMaximum: the lambda-maximum image pane of the
// spectral-region view: each pixel at its highest intensity over the
// spectral channels, with the region overlay as in the lambda-coded pane.
//
// Ownership: created by CSpectralRoiView::CreatePanes, a child of that
// view. Threads: the user-interface thread.
#include "dataserver/views/analysis/SpectralRoiImagePane.h"

class CSpectralRoiViewLambdaMaximum : public CSpectralRoiLambdaPane<CRecordingViewLambdaCodeMaximum> {
  DECLARE_DYNCREATE(CSpectralRoiViewLambdaMaximum)
 public:
  CSpectralRoiViewLambdaMaximum() = default;
};
