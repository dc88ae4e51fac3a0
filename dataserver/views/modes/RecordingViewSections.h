#pragma once
// CRecordingViewSections: the cut view. One image: the oblique plane through
// a centre point of the stack (the crossing point the orthogonal sections
// share), turned by a tip and a turn angle, optionally interpolated
// trilinearly. The display object keeps centre, angles and the switch; the
// cut bar edits them (the bar fills the Set operations).
//
// Ownership and threads: as CRecordingView.
#include "dataserver/views/base/RecordingViewMultipleImage.h"

class CRecordingViewSections : public CRecordingViewMultipleImage {
  DECLARE_DYNCREATE(CRecordingViewSections)
 public:
  static constexpr DWORD kObliqueCut = 12;

  CRecordingViewSections() = default;

  int GetImageCellCount() const override;
  // A turned cut can be as wide as the stack's diagonal: the first window
  // may shrink to the smallest zoom to fit the screen.
  int GetFitZoomIndex() const override { return kMinZoomIndex; }
  // Gives the display the cut: centre, angles, interpolation.
  BOOL SelectImageCell(int index) override;

  // The bar's values: 1-based centre coordinates, angles in degrees (the
  // plane turns against them), the interpolation button.
  void SetCentreFromBar(int x, int y, int z);
  void SetTipFromBar(double degrees);
  void SetTurnFromBar(double degrees);
  void SetInterpolation(BOOL on);
  void GetCentre(int* x, int* y, int* z) const;
  double GetTipAngle() const;
  double GetTurnAngle() const;
  BOOL GetInterpolation() const;

  BOOL HitTest(const POINT* pt, int* x, int* y, int* z, int* t, int* channel) override;
  // ", Intensity (x,y,z)" and each shown channel's value under the mouse.
  BOOL AppendStatusText(CSafeString* text) override;
  void OnInitialUpdate() override;
  // Mouse zoom is applied again; every other tool keeps the mouse.
  void ResetModeAndDisplay() override {
    if (GetMouseMode() == 2) ResetControlBars(2);
    CRecordingViewMultipleImage::ResetModeAndDisplay();
  }
  void OnDraw(CDC* dc) override;
  // The base's reset; the slice bar's time slider spans the time points and
  // its position is the time point cut; the cut bar then shows the stack's
  // extent in micrometres, the centre and the angles, and the interpolation
  // follows its button.
  void ResetDisplay() override;
  // The cut bar's positions (1572-1574, 1577-1579), angles (1570, 1571,
  // 1575, 1576) and interpolation button (2997).
  BOOL OnBarCommand(UINT command) override;
  // The buttons and bars of the cut mode: no overlay, crop or animation;
  // the slice bar only for a time series, with its time slider alone
  // movable; the cut bar shown.
  void UpdateControlBarButtons() override;
  // While the window exists: the base's channel update, then, for the
  // window's shown view, ResetDisplay and a repaint with erasing (a hidden
  // view leaves the shared bars to the shown one).
  BOOL UpdateChannelControls() override;
  // The base's hot spot; the cut bar then shows the new centre.
  int SetHotSpot(int channel, int time, int z, int y, int x) override;
  // The slice bar's time slider: the cut of that time point, at once.
  void OnSlicePositions(int plane, int time, int lambda) override;

 protected:
  // The paint draws every pixel: the background is not erased before it;
  // in mouse zoom the cursor over the cut is the zoom cursor.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
