#pragma once
// CSpectralRoiViewXY: the single-channel image pane of the spectral-region
// view: the spectral channel at the slice bar's lambda position (as an x-t
// time image for line scans) with the region overlay, which the mode bar's tools draw and edit (regions and
// cross hairs).
//
// Ownership: created by CSpectralRoiView::CreatePanes, a child of that
// view. Threads: the user-interface thread.
#include "dataserver/views/analysis/SpectralRoiImagePane.h"

class CSpectralRoiViewXY : public CSpectralRoiImagePane<CRecordingViewXY> {
  DECLARE_DYNCREATE(CSpectralRoiViewXY)
 public:
  CSpectralRoiViewXY() : CSpectralRoiImagePane(TRUE) {}

  // The overlay's current element removed (the Delete key, command 2418).
  void DeleteCurrentElement();
  // Samples by lines, or by time points for the owner's time images.
  BOOL GetImageSize(SIZE* size) const override;

 protected:
  // The channel at the owner's lambda position, at its plane and time.
  void ShowOwnerPositions() override;
};
