#pragma once
// CRecordingViewLinescan: the line-scan display mode. A line-scan recording
// repeats the scan of one line; the view shows the samples along the line
// of the repetition the time slider chooses as a diagram with markers and
// legend, and on request the same values as a table below it. While a scan
// runs into the recording both panes follow the newest repetition, and the
// table can be neither copied nor saved.
//
// Pane tree: root 2 rows: 0 the diagram, 1 the table (hidden at start).
//
// Ownership: the view owns its pane tree; the pane windows are its
// children. Threads: the user-interface thread; OnScanProgress goes on to
// the panes from whichever thread calls it.
#include <vector>

#include "dataserver/views/base/MultiPaneRecordingView.h"

class CLinescanDiagramDialogBar;
class CLinescanDiagramView;
class CLinescanTableView;
class CSliceDialogBar;

class CRecordingViewLinescan : public CMultiPaneRecordingView {
  DECLARE_DYNCREATE(CRecordingViewLinescan)
 public:
  CRecordingViewLinescan();
  ~CRecordingViewLinescan() override;

  // ---- what the panes read ----
  CLinscanDiagramDialogBar* Bar() const;
  CSliceDialogBar* Slice() const;
  CImageDataStore* Store() const;
  int GetChannelCount() const;
  COLORREF GetChannelColor(int channel) const;
  BOOL GetChannelName(int channel, CSafeString* name) const;
  // Channels whose colour is not black, in order.
  std::vector<int> ChannelsOn() const;
  // The channel colour at full brightness on a dark background, else halved.
  COLORREF GetDisplayColor(int channel, double factor) const;
  COLORREF GetBackgroundColor() const { return m_background; }
  void SetBackgroundColor(COLORREF colour) { m_background = colour; }
  // The time slider (0 without slice bar).
  int GetTimeSlider() const;

  CLinescanDiagramView* GetDiagramPane() const { return m_diagram; }
  CLinescanTableView* GetTablePane() const { return m_table; }

  void RefreshPanes();
  void OnShowTable();
  void OnTimeSliderChanged();
  // 1 for point scans, else the recording's time points.
  int GetTimeCount() const override;

  void OnInitialUpdate() override;
  void ResetModeAndDisplay() override;
  void OnScanProgress(IBackgroundJob* job) override;
  // A recording of another size: the slice bar's new positions, then the
  // panes for the repetition it shows.
  void OnRecordingSizeChanged() override;
  // The display was redrawn for new data (a scan into the window): the panes too.
  void OnDisplayRefreshed() override;
  void OnSlicePositions(int plane, int time, int lambda) override;
  BOOL GetContentSize(RECT* rect);
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  // The picture of item n is its pane's own, numbered as the print items.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  // The diagram pane as a metafile picture at scale 12, then the view's
  // own clipboard data; 3357 and nothing on the clipboard on failure.
  BOOL CopyToClipboard() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL CreatePanes();
  BOOL OnCommand(UINT command);
  void LayoutPanes();

  CLinescanDiagramView* m_diagram = nullptr;
  CLinescanTableView* m_table = nullptr;
  int m_time = 0;
  bool m_switchingMode = false;  // inside the reset's switch to this mode
  COLORREF m_background = RGB(255, 255, 255);
};
