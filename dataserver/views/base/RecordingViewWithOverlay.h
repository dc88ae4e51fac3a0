#pragma once
// CRecordingViewWithOverlay: the image views that move image pixels with
// the regions of the recording's overlay: copy and cut of the pixels inside
// the closed drawing elements, paste into the visible part of the image,
// undo of the paste, and a pasted region that floats with the shown plane
// and time point until it is undone or committed by the next copy. Pixels
// change all or nothing (CRegionPaste); every change marks the document
// modified and repaints, and the overlay bar's region buttons follow.
//
// Ownership and threads: as CRecordingView; the clipboard and the undo
// store are the view manager's.
#include "dataserver/views/base/RecordingViewWithZoom.h"

class CRegionPaste;

class CRecordingViewWithOverlay : public CRecordingViewWithZoom {
  DECLARE_DYNAMIC(CRecordingViewWithOverlay)
 public:
  static constexpr UINT kCopyRegion = 2612, kCutRegion = 2613, kPasteRegion = 2619, kUndoPaste = 2629;
  static constexpr UINT kDeleteElements = 2418;
  static constexpr int kDrawingMouseMode = 1;

  // The drawing element kind a drawing-mode button of the overlay bar
  // chooses (1 selection, 2..16 element kinds); 0 for other commands.
  static int DrawingKindOfCommand(UINT command);
  // New elements are of this kind (0: none); the mouse draws while the
  // kind is set and the window is in mouse mode 1.
  BOOL EnableOverlayEditing(int kind);
  int GetDrawingKind() const { return m_drawingKind; }
  // Removes the drawing elements of the recording's overlay.
  BOOL DeleteElements();
  // Any tool but overlay drawing (1) and the drawing tools (4) ends drawing.
  void ResetControlBars(int mouseMode) override;

  // The pixels inside the closed drawing elements to the region clipboard
  // (cleared with cut); FALSE without closed elements or when a step fails.
  BOOL CopyRegion(BOOL cut);
  // The clipboard's region at the top-left of the visible part of the image.
  BOOL PasteRegion();
  BOOL UndoPaste();
  // The floating paste follows the shown positions (after they changed).
  BOOL ReapplyPaste();
  // The display's positions; a floating paste follows them.
  void SetPlanePosition(int z);
  void SetTimePosition(int t);
  // Copy and cut with closed elements, paste with a clipboard, undo with a paste.
  void UpdateRegionButtons();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // A press, drag and release draws an element of a two-corner kind
  // (ellipse, circle, rectangle, line) from corner to corner.
  void OnDrawPress(POINT pt);
  void OnDrawRelease(POINT pt);
  // The overlay changed: the document is modified and the view repainted.
  void OnOverlayChanged();

  int m_drawingKind = 0;
  BOOL m_drawing = FALSE;
  POINT m_drawStart{};

  // Runs one region operation on the view manager's stores; a change marks
  // the document modified and repaints.
  template <class Operation>
  BOOL RunRegionOperation(Operation operation);
};
