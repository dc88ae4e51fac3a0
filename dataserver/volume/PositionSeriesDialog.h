#pragma once
// CPositionSeriesDialog: what the render series and the topography series
// tool windows share. A fan of views (count, first and difference angle,
// with the quick buttons), dragged in the preview rectangle while the
// series turns. Start and end. A list of positions, with add, insert,
// delete, clear and select, kept in series files. Apply and close.
// The series' own data stay with the derived window; it answers the hooks.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "dataserver/dialogs/ImageToolDialog.h"
#include "dataserver/volume/AngleFan.h"

class CPositionSeriesDialog : public CImageToolDialog {
 public:
  // The controls both windows have, under the same identifiers.
  enum : int {
    kViewsEdit = 2306, kFirstAngleEdit = 1847, kDifferenceEdit = 1702, kStart = 2788, kEnd = 1769,
    kList = 2513, kAdd = 1337, kInsert = 1338, kDelete = 1354, kClear = 1475, kLoad = 4, kSave = 5,
    kQuick45 = 1699, kQuick18 = 1700, kQuick9 = 1701, kQuickPanorama = 1325,
    kLogRowSlider = 1749, kLogRowSpin = 1750,
  };
  static const int kQuickViewButtons[6];
  static const int kQuickViews[6];

  // The distance and height rows' slider and spin: ten positions a decade.
  // They are bound to no value; their scrolls go to LogRowMoved.
  static double LogRowValueAt(double position) { return (std::pow(10.0, position / 10) + 0.001) * 0.1; }
  // The position is cut, not rounded: 0.001 only lifts a decade's exact value over its step.
  static int LogRowPosition(double value) { return static_cast<int>(10 * std::log10(10 * value) + 0.001); }

  void OnQuickViews(int views);
  void OnQuickDifference(double degrees);
  void OnPanorama();

  virtual void ShowStartOrEnd(bool end) = 0;
  virtual void AddPosition() = 0;
  virtual void InsertPosition() = 0;
  virtual void DeletePosition() = 0;
  virtual void ClearList() = 0;
  virtual void SelectEntry(int index) = 0;
  // One line of the list box per position entry.
  virtual std::vector<std::string> PositionLines() = 0;
  virtual BOOL SaveFile(const char* path) = 0;
  virtual BOOL LoadFile(const char* path) = 0;

  CAngleFan m_fan;
  RECT m_previewRect{};
  int m_selected = -1;

 protected:
  // The series file's extension and filter, the code "&Apply" posts to the
  // owner, and the list's tab stops (dialog units) its lines' columns start
  // at; none: the list keeps the lines as they are.
  CPositionSeriesDialog(const char* extension, const char* filter, int applyCode, std::vector<int> tabStops)
      : m_extension(extension), m_filter(filter), m_applyCode(applyCode), m_tabStops(std::move(tabStops)) {}

  // The fan's values into the series.
  virtual void CopyFan() = 0;
  // After a quick button changed the fan; `views` when its count changed.
  virtual void FanChanged(bool views) = 0;
  // After a drag in the preview moved the fan.
  virtual void FanDragged() = 0;
  // Whether the series turns, so that the preview's fan can be dragged.
  virtual bool Turning() const = 0;
  // The log row's slider or spin was moved to `value`.
  virtual void LogRowMoved(double value) = 0;

  void FillPositionList();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  const char* m_extension;
  const char* m_filter;
  int m_applyCode;
  std::vector<int> m_tabStops;
};
