#pragma once
// CRenderSeriesDialog ("Render Series"): the tool window of an image window
// in 3D display mode that sets up the series of 3D views the 3D view renders
// on "&Apply": a turn around X or Y, start and end, a position list or a
// time series. The set-up is kept in a render series set (profile section
// "RenderSeries") and in the rendering library's start-and-end and position
// series; the window edits the view's current render properties and stores
// them there; render series files keep the whole set-up.
//
// Owned by the image window; UI thread only. Holds one reference to the
// view's current render properties.
#include <map>
#include <vector>

#include "dataserver/render3d/RenderSeriesSettings.h"
#include "dataserver/volume/PositionSeriesDialog.h"
#include "interfaces/render3d/RenderProperties.h"

enum : UINT { kRenderSeriesTemplate = 3025 };
enum : int {
  kCodeApplySeries = 2589, kCodePositionChanged = 2591, kCodeEntryLoaded = 4409,
  kSeriesViewsEdit = 2306, kSeriesFirstAngleEdit = 1847, kSeriesDifferenceEdit = 1702,
  kSeriesAngleXEdit = 1340, kSeriesAngleYEdit = 1344, kSeriesAngleZEdit = 1348, kSeriesDistanceEdit = 1748,
  kSeriesTurnX = 2287, kSeriesTurnY = 2288, kSeriesStartAndEnd = 2284, kSeriesPositionList = 2280,
  kSeriesTimeSeries = 2286, kSeriesStart = 2788, kSeriesEnd = 1769, kSeriesList = 2513,
  kSeriesAdd = 1337, kSeriesInsert = 1338, kSeriesDelete = 1354, kSeriesClear = 1475,
  kSeriesLoad = 4, kSeriesSave = 5,
};

class CRenderSeriesDialog : public CPositionSeriesDialog {
 public:
  static constexpr const char* kSection = "RenderSeries";
  static const int kModeButtons[5];
  static const int kFlagChecks[CRenderSeriesSettings::kFlagCount];
  // The window's rows from the top: each row's controls, its first control
  // shown whenever the row is. Shown rows stack up from the number-of-views
  // row's place, kRowGapUnits dialog units apart.
  static const std::vector<std::vector<int>>& Rows();
  static constexpr int kRowGapUnits = 4;

  CRenderSeriesDialog();
  ~CRenderSeriesDialog() override;

  BOOL Create(CWnd* owner);
  BOOL SetCurrentProperties(IRenderProperties* properties);
  void SetChannelCount(int n) { m_channelCount = n; }
  virtual void SetTimeSeriesAvailable(BOOL available);
  void ReadPosition();
  void ResetStartAndEnd();
  CRenderSeriesSettings& GetSettings() { return m_settings; }
  // The word the position list passes to the series.
  LONG GetFlagWord() const;

  // The window's buttons, for the window and tests.
  void SetMode(LONG mode);
  void ShowStartOrEnd(bool end) override;
  void ApplyPosition();
  void AddPosition() override;
  void InsertPosition() override;
  void DeletePosition() override;
  void ClearList() override;
  void SelectEntry(int index) override;
  // "X: %.0lf°\tY: %.0lf°\tZ: %.0lf°\tD: %.2lf" per position entry.
  std::vector<std::string> PositionLines() override;
  BOOL SaveFile(const char* path) override;
  BOOL LoadFile(const char* path) override;
  void Layout();

  double m_angleX = 0, m_angleY = 0, m_angleZ = 0, m_distance = 1.0;
  BOOL m_timeSeries = FALSE;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnBoundValueChanged(int editId) override;
  void LogRowMoved(double value) override;
  void CopyFan() override;
  void FanChanged(bool views) override;
  void FanDragged() override { RedrawPreview(); }
  bool Turning() const override;

 private:
  void Save() { m_settings.SaveToProfile(kSection); }
  std::map<int, RECT> m_rowPlaces;  // the template's control rectangles (client pixels)
  void RefreshPositionRows();
  void StackRows();
  void RedrawPreview();
  void PlaceDistanceSlider();
  bool ReadCurrent(IRenderSeries* series, LONG index, LONG flags);

  CRenderSeriesSettings m_settings;
  IRenderProperties* m_current = nullptr;
  int m_channelCount = 0;
};
