#pragma once
// CTopoSeriesDialog ("Render Series" of a topography): the tool window that
// sets up the series of surface views the pseudo-3D topography view renders
// on "&Apply": a turn around Z, start and end, or a position list. A
// position is a rotation, a tilt, a height and the surface render
// properties; the set-up lives in four series sets, the profile section
// "TopoSeries" and topography series files.
//
// Owned by the image window; UI thread only.
#include <string>
#include <vector>

#include "dataserver/render3d/TopoSeriesSetup.h"
#include "dataserver/volume/PositionSeriesDialog.h"

enum : UINT { kTopoSeriesTemplate = 3146 };
enum : int {
  kTopoTurnZ = 10073, kTopoStartAndEnd = 2284, kTopoPositionList = 2280,
  kTopoRotationEdit = 1340, kTopoTiltEdit = 1344, kTopoHeightEdit = 1748,
  kTopoLightCheck = 2102, kTopoMaterialCheck = 2105, kTopoViewAngleCheck = 2106,
};

class CTopoSeriesDialog : public CPositionSeriesDialog {
 public:
  static constexpr int kCodeApply = 2589, kCodePositionChanged = 2591, kCodeEntryLoaded = 4409;

  CTopoSeriesDialog();
  ~CTopoSeriesDialog() override;

  BOOL Create(CWnd* owner);
  // The pseudo-3D view's position after each view change.
  BOOL SetCurrentPosition(double tilt, double rotation, double height, const CRender3dPropertiesEx& properties);
  // The position to render; in list mode also what the flags take from it.
  BOOL GetCurrentPosition(double* tilt, double* rotation, double* height, CRender3dPropertiesEx* properties);
  CTopoSeriesSettings* GetModeSettings() { return m_setup.GetModeSettings(); }
  CTopoSeriesSetup& GetSetup() { return m_setup; }

  // The window's buttons, for the window and tests.
  void SetMode(LONG mode);
  void ShowStartOrEnd(bool end) override;
  void SetFlags(bool light, bool material, bool viewAngle);
  void AddPosition() override;
  void InsertPosition() override;
  void DeletePosition() override;
  void ClearList() override;
  void SelectEntry(int index) override;
  // "Rot %.0lf°\tTilt %.0lf°\tHeight %.2lf" per list entry.
  std::vector<std::string> PositionLines() override;
  BOOL SaveFile(const char* path) override;
  BOOL LoadFile(const char* path) override;
  void Layout();

  double m_rotation = 0, m_tilt = 0, m_height = 1.0;
  bool m_end = false;  // "End" checked

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnBoundValueChanged(int editId) override;
  // The height's slider and spin.
  void LogRowMoved(double value) override;
  void CopyFan() override;
  void FanChanged(bool) override;
  void FanDragged() override { ::InvalidateRect(m_hWnd, &m_previewRect, FALSE); }
  bool Turning() const override { return m_setup.mode == CTopoSeriesSetup::kTurnAroundZ; }

 private:
  void RefreshRows();
  void PlaceHeightSlider();
  void ShowValues(const CRender3dPropertiesEx& entry);

  CTopoSeriesSetup m_setup;
};
