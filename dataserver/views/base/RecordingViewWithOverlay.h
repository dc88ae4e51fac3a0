#pragma once
// CRecordingViewWithOverlay: the image views that edit the recording's
// vector overlay and move image pixels with its regions. The view does not
// hit-test elements itself: it binds the display's overlay editor to the
// image cell under the mouse, forwards mouse and key events in the overlay
// mouse modes (1 drawing, 4 profile, 6 and 7 the region tools A and B), and
// afterwards brings the capture, the overlay bar, the region buttons and
// the screen up to date (OnOverlayEdited). A gesture stays in the cell it
// started in; views with a grid (split, gallery, time images) edit in each
// of their cells, at the cell's plane and time, and the XY view in its one
// image. Copy and cut of the pixels inside
// the closed drawing elements, paste into the visible part of the image
// with a paste frame the pasted region follows, undo of the paste, and the
// sub-stack extraction of a region. Pixels change all or nothing
// (CRegionPaste); every change marks the document modified.
//
// Ownership and threads: as CRecordingView; the clipboard and the undo
// store are the view manager's, the editor the shared display's.
#include "dataserver/views/base/RecordingViewMultipleImage.h"

class CRegionPaste;
class IDisplayOverlay;

class CRecordingViewWithOverlay : public CRecordingViewMultipleImage {
  DECLARE_DYNAMIC(CRecordingViewWithOverlay)
 public:
  static constexpr UINT kCopyRegion = 2612, kCutRegion = 2613, kPasteRegion = 2619, kUndoPaste = 2629;
  static constexpr UINT kDeleteElements = 2418, kSelectionMode = 2439, kTextMode = 2440, kMultiDraw = 2432;
  static constexpr UINT kColor = 2417, kHideOverlay = 2420, kMeasure = 2431, kLineWidth1 = 2424,
                        kLineWidth6 = 2429, kTextOrFont = 3121, kExtractSubStack = 1580, kRefreshOverlay = 3044,
                        kOverlayToolbar = 2200;
  static constexpr int kDrawingMouseMode = 1, kProfileMouseMode = 4, kToolAMouseMode = 6, kToolBMouseMode = 7;
  // "Can not determine the mask for the region extraction."
  static constexpr UINT kMsgNoExtractionMask = 3359;

  // The drawing element kind a drawing-mode button of the overlay bar
  // chooses (1 selection, 2..16 element kinds); 0 for other commands.
  static int DrawingKindOfCommand(UINT command);
  // New elements are of this kind (0: none); mode 0 also clears the paste
  // frame. FALSE without display or image data.
  BOOL EnableOverlayEditing(int kind);
  int GetDrawingKind() const { return m_drawingKind; }
  // The selected drawing elements go, all of them when none is selected.
  BOOL DeleteElements();
  // Any tool but overlay drawing (1) and profile (4) ends drawing.
  void ResetControlBars(int mouseMode) override;
  // The overlay bar's down drawing button chooses the kind (none down: 0),
  // its multi-draw button whether drawing goes on after an element.
  void OnDrawingModeButton();

  // ---- overlay cells ----
  // Cells the overlay is edited in: the grid's image cells, or the one
  // image of a view without a grid (the XY view).
  int GetOverlayCellCount() const;
  // Where cell `index` places its whole image (client coordinates; larger
  // than the cell while magnified) and the image pixels it shows; the cell
  // is the one drawn next.
  BOOL GetOverlayCell(int index, RECT* cell, RECT* source);
  // The overlay cell under pt (client coordinates), -1 for none.
  int OverlayCellAt(POINT pt);
  // The editor works in cell `index` from now on (the cell's image and
  // positions are the display's); FALSE without it.
  BOOL BindOverlayToCell(unsigned index);
  int GetCurrentOverlayCell() const { return m_overlayCell; }
  // A view without a grid shows its one image as the zoom view does.
  BOOL GetContentExtent(SIZE* out) const override;
  int MapPointToImageCell(POINT* out, POINT pt) const override;
  // After every edit: capture, requests, bar state, region buttons, the
  // floating paste, the changed area repainted; TRUE when the overlay
  // changed (the document is then modified).
  virtual BOOL OnOverlayEdited();
  // Capture and repaint only (the region tools); TRUE when changed, and
  // then, in mouse mode 6, the region editor is told.
  BOOL RedrawOverlay();
  void RedrawOverlayCells();
  // The palette element learns the channels' tables; the overlay is redrawn.
  void OnRefreshOverlay();

  // ---- region pixels ----
  // The pixels inside the closed drawing elements to the region clipboard
  // (cleared with cut); FALSE without closed elements or when a step fails.
  BOOL CopyRegion(BOOL cut);
  // The clipboard's region at the top-left of the visible part of the image,
  // with the paste frame around it.
  BOOL PasteRegion();
  BOOL UndoPaste();
  // The floating paste follows the paste frame and the shown positions
  // (while the overlay button 2200 is down).
  BOOL ReapplyPaste();
  // A new recording of the region over every plane, time point and channel.
  BOOL ExtractRegionSubStack();
  // The display's positions; a floating paste taken at another value of
  // the position follows.
  void SetSamplePosition(int x);
  void SetLinePosition(int y);
  void SetPlanePosition(int z);
  void SetTimePosition(int t);
  void SetLambdaPosition(int c);
  // Copy and cut with closed elements, extraction when allowed, paste with
  // a clipboard; undo whenever the window has its undo store (an empty one
  // undoes nothing).
  void UpdateRegionButtons();
  // Entering a display (the grid views' reset): drawing ends, the overlay
  // bar shows the editor's colour, line width, measure state and font, and
  // measurements take the recording's pixel size.
  void ResetOverlayEditing();
  // The pixel size (metres) measurements use across and down a cell: the
  // recording's x and y voxel sizes here; 0 marks an axis that is time.
  virtual void GetMeasurePixelSize(double* across, double* down);

  // ---- the region tools (mouse modes 6 and 7) ----
  BOOL OnToolARepaint() override {
    RedrawOverlay();
    return TRUE;
  }
  BOOL OnToolBRepaint() override;
  // Mode sink B's marker selection: the element is selected (in tool B's
  // overlay in mouse mode 7) and the marks drawn anew.
  BOOL OnToolBSelectElement(int index) override;
  // The recording's overlay becomes a copy of the given one.
  BOOL OnToolBLoadOverlay(IDisplayOverlay* overlay) override;
  // Tool A's region overlay takes editing over in mouse mode 6 (null: none).
  BOOL OnToolAAttachRegion(IDisplayOverlay* region) override;
  // The marks shown over the image in mouse mode 7 (null: none).
  BOOL OnToolBAttachMarkers(IDisplayOverlay* markers) override;
  // The clipboard's region went (the paste frame goes) or changed.
  BOOL OnClipboardReset() override;
  BOOL OnClipboardChanged() override {
    UpdateRegionButtons();
    return TRUE;
  }
  // The display drew anew: the paste frame and the paste's undo go.
  void OnDisplayRefreshed() override;

  BOOL OnBarCommand(UINT command) override;
  void OnInitialUpdate() override;
  // The base's reset; the region tools' display flags follow the mouse mode
  // again, and the palette element learns the tables again.
  void ResetDisplay() override {
    CRecordingViewMultipleImage::ResetDisplay();
    RouteToolEditing();
    OnRefreshOverlay();
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static bool IsOverlayMouseMode(int mode) {
    return mode == kDrawingMouseMode || mode == kProfileMouseMode || mode == kToolAMouseMode;
  }
  // Tools A and B edit their own region overlays in their mouse modes.
  void RouteToolEditing();
  // OnOverlayEdited in modes 1 and 4, RedrawOverlay in mode 6.
  void RefreshAfterMouse();
  BOOL OnOverlayMouse(UINT message, WPARAM wParam, POINT pt);
  void UpdateCapture();
  // Step 6 of OnOverlayEdited: each cell's changed area repainted at once.
  BOOL RepaintDirtyCells();
  bool HasGrid() const { return GetImageCellCount() > 0; }
  // The image pixels the display shows for the selected cell.
  BOOL GetCellSource(RECT* source);
  // Where a paste lands: the first image pixel in view of the first cell
  // that is seen.
  POINT PasteOrigin();
  void OnOverlayCommand(UINT command);
  double PasteAspect() const;
  BOOL IsOverlayButtonDown() const;
  // A paste held whose position `which` (CRegionUndoStore) is not value.
  BOOL PasteTakenElsewhere(int which, int value);

  int m_drawingKind = 0;
  int m_overlayCell = 0;
  // What a gesture in a grid changed so far, relative to its cell.
  RECT m_gestureDirty{};

  // Runs one region operation on the view manager's stores; a change marks
  // the document modified and repaints.
  template <class Operation>
  BOOL RunRegionOperation(Operation operation);
};
