#pragma once
// CSpectralRoiViewLambdaMaximum: the lambda-maximum image pane of the
// spectral-region view: each pixel at its highest intensity over the
// spectral channels, with the region overlay as in the lambda-coded pane.
//
// Ownership: created by CSpectralRoiView::CreatePanes, a child of that
// view. Threads: the user-interface thread.
#include "dataserver/views/modes/RecordingViewLambdaCodeMaximum.h"

class CSpectralRoiView;

class CSpectralRoiViewLambdaMaximum : public CRecordingViewLambdaCodeMaximum {
  DECLARE_DYNCREATE(CSpectralRoiViewLambdaMaximum)
 public:
  CSpectralRoiViewLambdaMaximum() = default;

  void SetOwner(CSpectralRoiView* owner) { m_owner = owner; }
  BOOL AttachOverlayToDisplay();
  void ApplyDrawingTool();
  void OnOverlayChanged();

  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CSpectralRoiView* m_owner = nullptr;
};
