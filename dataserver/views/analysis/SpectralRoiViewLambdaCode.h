#pragma once
// CSpectralRoiViewLambdaCode: the lambda-coded image pane of the
// spectral-region view: each pixel in the colour of its brightest spectral
// channel, with the region overlay the bar's region tools edit (no cross
// hairs here). As the single-channel pane it asks the view to measure again
// after a change of the element set.
//
// Ownership: created by CSpectralRoiView::CreatePanes, a child of that
// view. Threads: the user-interface thread.
#include "dataserver/views/modes/RecordingViewLambdaCodeColor.h"

class CSpectralRoiView;

class CSpectralRoiViewLambdaCode : public CRecordingViewLambdaCodeColor {
  DECLARE_DYNCREATE(CSpectralRoiViewLambdaCode)
 public:
  CSpectralRoiViewLambdaCode() = default;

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
