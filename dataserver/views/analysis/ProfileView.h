#pragma once
// CRecordingViewProfile: the profile display mode. The user draws a line
// (straight, poly-line or free-shape curve) into the image; below it the
// intensity of every channel taking part along the line is drawn against
// the distance along it and, on request, listed in a table. The image pane
// reports every change of the line (2537), the view hands diagram and
// table a copy, and they sample it themselves; marker moves come back from
// the diagram (2211) and go to the image pane.
//
// Pane tree: three rows: the image, the diagram, the table (hidden until
// the bar's show-table button is down).
//
// Ownership: the view owns its pane tree; the pane windows are its
// children. Threads: the user-interface thread.
#include "dataserver/views/base/MultiPaneRecordingView.h"

class CProfileDialogBar;
class CProfileDiagramView;
class CProfileImageView;
class CProfileTableView;

class CRecordingViewProfile : public CMultiPaneRecordingView {
  DECLARE_DYNCREATE(CRecordingViewProfile)
 public:
  CRecordingViewProfile();
  ~CRecordingViewProfile() override;

  CProfileDialogBar* Bar() const;
  CProfileImageView* GetImagePane() const { return m_image; }
  CProfileDiagramView* GetDiagramPane() const { return m_diagram; }
  CProfileTableView* GetTablePane() const { return m_table; }
  CRecordingView* GetImagePaneView() override;

  BOOL CreatePanes();
  // The overlay's drawing kind from the bar's pressed mouse-mode button.
  void OnMouseModeCommand();
  // After an edit or a bar change: the bar's mouse mode again when the
  // overlay fell back to selecting, the bar showing the line's width, the
  // image redrawn.
  void OnOverlayChanged();
  // The bar's line width and colour for every element of the overlay.
  void OnLineWidth();
  void OnLineColor();
  void OnLineChanged();
  void OnMarkersMoved();
  void OnShowTable();
  void OnSliceChanged();

  // The image's extent, the diagram's preferred size enlarged by half (at
  // least 400 wide) and the table's, stacked; the rows take weights by
  // their heights. FALSE without its three panes or a diagram.
  BOOL GetContentSize(RECT* rect);

  void OnInitialUpdate() override;
  // New data under the same line: slice positions, markers, the line's
  // profile and the table row taken anew.
  void ResetModeAndDisplay() override;
  BOOL UpdateChannelControls() override;
  BOOL CopyToClipboard() override;
  // The image over the diagram, split in proportion to their pane heights.
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  // Two items: the image in the upper half, the diagram in the lower one.
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  // The picture of item n is its pane's own, numbered as the print items.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL OnCommand(UINT command);
  void MovePanes();
  // The pane of print item 0 (image) or 1 (diagram); null for others.
  CRecordingView* PrintPane(int item) const;
  // The line the view starts with: across the full width at half height.
  void SetDefaultLine();

  CProfileImageView* m_image = nullptr;
  CProfileDiagramView* m_diagram = nullptr;
  CProfileTableView* m_table = nullptr;
};
