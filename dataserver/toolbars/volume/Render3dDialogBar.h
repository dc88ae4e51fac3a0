#pragma once
// CRender3dDialogBar ("3D"): the render mode of the 3D display, one of eight
// in three groups (surface: basic, advanced, full resolution; transparency:
// basic, advanced; shadow: front, back, any view), a speed slider from
// "Precise" to "Fast" for the chosen kind of rendering, and the
// "Appearance" and "Series" buttons that the 3D view answers. Mode and
// speeds are kept in the profile section "3D".
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only. The
// 3D view asks for the mode and the speed when it renders.
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "platform/afx/SliderCtrl.h"

enum : int {
  kCmdSurfaceBasic = 1317, kCmdSurfaceAdvanced = 1315, kCmdSurfaceFullResolution = 1316,
  kCmdTransparencyBasic = 1324, kCmdTransparencyAdvanced = 1323,
  kCmdShadowFront = 1312, kCmdShadowBack = 1311, kCmdShadowAnyView = 1310,
  kCmdRenderAppearance = 1267, kCmdRenderSeries = 1309,
  kSurfaceSpeedSliderId = 1313, kTransparencySpeedSliderId = 1314, kVoxelSpeedSliderId = 4430,
};

class CRender3dDialogBar : public CDialogBarWithPipes {
  DECLARE_DYNCREATE(CRender3dDialogBar)
 public:
  static constexpr const char* kSection = "3D";

  CRender3dDialogBar();
  ~CRender3dDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnVScroll(UINT code, UINT position, CWnd* control) override;
  void OnHScroll(UINT code, UINT position, CWnd* control) override { OnVScroll(code, position, control); }

  BOOL IsSurfaceBasic() const { return m_surface.IsButtonDown(kCmdSurfaceBasic); }
  BOOL IsSurfaceAdvanced() const { return m_surface.IsButtonDown(kCmdSurfaceAdvanced); }
  BOOL IsSurfaceFullResolution() const { return m_surface.IsButtonDown(kCmdSurfaceFullResolution); }
  BOOL IsTransparencyBasic() const { return m_transparency.IsButtonDown(kCmdTransparencyBasic); }
  BOOL IsTransparencyAdvanced() const { return m_transparency.IsButtonDown(kCmdTransparencyAdvanced); }
  BOOL IsShadowFront() const { return m_shadow.IsButtonDown(kCmdShadowFront); }
  BOOL IsShadowBack() const { return m_shadow.IsButtonDown(kCmdShadowBack); }
  BOOL IsShadowAnyView() const { return m_shadow.IsButtonDown(kCmdShadowAnyView); }
  // The speed of the chosen kind of rendering (1 precise .. 9 fast).
  int GetSpeed();
  // The slider shown for the chosen mode.
  const CSliderCtrl* GetVisibleSlider() const;

  CKqvToolbarControl m_surface, m_transparency, m_shadow, m_appearance, m_series;
  CSliderCtrl m_surfaceSlider, m_transparencySlider, m_voxelSlider;
  RECT m_titleRect{}, m_shadowLabelRect{}, m_transparencyLabelRect{}, m_surfaceLabelRect{};
  RECT m_shadowRect{}, m_transparencyRect{}, m_surfaceRect{}, m_appearanceRect{}, m_seriesRect{};
  RECT m_sliderRect{}, m_preciseRect{}, m_fastRect{};
  int m_surfaceSpeed, m_transparencySpeed, m_voxelSpeed;

 protected:
  void OnSurface(UINT id);
  void OnTransparency(UINT id);
  void OnShadow(UINT id);
  void OnEmpty() {}
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateSliders();
  void Paint();

  SIZE m_sliderSize{80, 27};
  SIZE m_titleSize{}, m_labelSizes[3]{}, m_fastSize{}, m_preciseSize{};
};
