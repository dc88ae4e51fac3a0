#pragma once
// CIntensityProfileView: the intensity profile display mode of a line scan:
// the line-time image with a rectangle that selects a line range and a time
// range, the pseudo-3D landscape of the selected ranges for one channel,
// and one slice of them - the intensity over time at one spot of the line,
// or along the line at one time - as a diagram and a table. The rectangle
// and the bar's four range fields are kept equal.
//
// Pane tree: root 2 columns; column 0 three rows (0,0 pseudo-3D, 0,1
// diagram, 0,2 table); column 1 the line-time image.
//
// Ownership: the view owns its pane tree; the panes are its children.
// Threads: the user-interface thread.
#include <vector>

#include "dataserver/views/base/MultiPaneRecordingView.h"

class CImageDisplay;
class CIntensityProfileDialogBar;
class CIntensityProfileDiagramView;
class CIntensityProfilePseudo3dView;
class CIntensityProfileTableView;
class CIntensityProfileViewXT;
class CVectorOverlay;

// The chosen slice of the line-time data, 0-based and clamped to the data.
struct IntensityProfileSlice {
  bool timeSlice = false;  // along the line at timeIndex; else over time at spot
  int lineStart = 0, lineEnd = 0, timeStart = 0, timeEnd = 0, spot = 0, timeIndex = 0, channel = 0;
  std::vector<int> values;  // through the channel's display table
  double step = 0;          // metres between values of a time slice
  std::vector<double> times;  // seconds, one per time point of the recording
  int dataType = 0;
  // The chosen range holds no interval (start not below end).
  bool Empty() const { return timeSlice ? lineStart >= lineEnd : timeStart >= timeEnd; }
};

class CIntensityProfileView : public CMultiPaneRecordingView {
  DECLARE_DYNCREATE(CIntensityProfileView)
 public:
  static constexpr UINT kCmdSelectionFromImage = 3009;

  CIntensityProfileView();
  ~CIntensityProfileView() override;

  CIntensityProfileDialogBar* Bar() const;
  CImageDataStore* Store() const;
  CImageDisplay* Display() const;
  CVectorOverlay* Overlay() const;
  COLORREF GetChannelColor(int channel) const;
  COLORREF GetBackgroundColor() const { return m_background; }
  void SetBackgroundColor(COLORREF colour) { m_background = colour; }
  // The bar's slice with its values; FALSE without bar or data, or when
  // the values cannot be read (an empty range reads none and answers TRUE).
  BOOL GetSlice(IntensityProfileSlice* slice) const;

  CIntensityProfileViewXT* GetImagePane() const { return m_image; }
  CIntensityProfilePseudo3dView* GetPseudo3dPane() const { return m_pseudo3d; }
  CIntensityProfileDiagramView* GetDiagramPane() const { return m_diagram; }
  CIntensityProfileTableView* GetTablePane() const { return m_table; }
  CRecordingView* GetImagePaneView() override;
  UINT Get3dMode() const { return m_mode3d; }

  BOOL CreatePanes();
  BOOL UpdatePaneVisibility();
  void RefreshPanes();
  void UpdateSliceMarkers();
  // The landscape's time-to-sample aspect from the recording's aspect factors.
  void ApplyLandscapeAspect();
  void OnSelectionFromBar();
  void OnSelectionFromImage();

  void OnInitialUpdate() override;
  void ResetModeAndDisplay() override;
  BOOL GetContentSize(RECT* rect);
  // Items over the visible image, pseudo-3D and diagram panes, in that order.
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  // The picture of item n is its pane's own, numbered as the print items.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  BOOL CopyToClipboard() override;
  // Item 0: the landscape's data item.
  BOOL ExportImageItem(CParameterArchive* archive, int index, int* cx, int* cy, DWORD* flags) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL OnCommand(UINT command);
  void MovePanes();
  std::vector<CRecordingView*> DrawnPanes() const;

  CIntensityProfileViewXT* m_image = nullptr;
  CIntensityProfilePseudo3dView* m_pseudo3d = nullptr;
  CIntensityProfileDiagramView* m_diagram = nullptr;
  CIntensityProfileTableView* m_table = nullptr;
  UINT m_mode3d = 1306;
  COLORREF m_background = RGB(255, 255, 255);
  // The selection rectangle, the view's own: the recording's overlay stays as it is.
  CVectorOverlay* m_selection = nullptr;
};
