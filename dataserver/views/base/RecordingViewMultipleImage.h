#pragma once
// CRecordingViewMultipleImage: a view that shows several images of one
// recording as a row-major grid of image cells, with optional one-pixel
// separators. It chooses columns and rows, places the grid like a single
// image (centred, scrolled or fitted), computes every cell rectangle and the
// empty grid positions, and maps points to cells. Which image a cell shows is
// the subclass's SelectImageCell.
//
// Ownership and threads: as CRecordingView.
#include <vector>

#include "dataserver/views/base/RecordingViewWithZoom.h"

class CRecordingViewMultipleImage : public CRecordingViewWithZoom {
 public:
  // Makes cell index the one drawn next. Here: TRUE, nothing to do.
  virtual BOOL SelectImageCell(int) { return TRUE; }

  // The grid of n cells of w x h pixels (separators and strips included)
  // whose cost |3W - 4H| + 12 (W + H) is smallest; ties go to more columns.
  static void ChooseGrid(int n, int w, int h, int* columns, int* rows);
  // Chooses the grid and lays the cells out in the window; FALSE (and no
  // cells) without cells or image data.
  BOOL CalcImageLayout();
  const std::vector<RECT>& GetCellRects() const { return m_cells; }
  // Grid positions without a cell, each grown by one pixel right and down.
  const std::vector<RECT>& GetEmptyCells() const { return m_empty; }
  int GetColumns() const { return m_columns; }
  int GetRows() const { return m_rows; }
  void SetSeparators(BOOL on) { m_separators = on ? TRUE : FALSE; }
  BOOL HasSeparators() const { return m_separators; }
  // An event-marker strip of kStripWidth pixels beside every cell: left of
  // it while the display's plane orientation code is 0..8, else below it.
  static constexpr int kStripWidth = 7;
  void SetStrips(BOOL on) { m_strips = on ? TRUE : FALSE; }
  BOOL HasStrips() const { return m_strips; }
  BOOL StripsStandLeft();
  // Where the strips go: one beside every cell, one left of the whole grid,
  // or one above each column (strip j belongs to cell j of the first row).
  enum StripLayout { kStripPerCell, kStripSharedLeft, kStripPerColumnTop };
  virtual StripLayout GetStripLayout() const { return kStripPerCell; }
  // While strips are on: one per cell, one, or one per column; strip i is
  // drawn with cell i.
  const std::vector<RECT>& GetStripRects() const { return m_stripRects; }
  // Cell i with its strip (when strip i stands beside it) and separator.
  RECT GetCellFrame(size_t i) const;
  // Strip i drawn again on the window at once; FALSE without it or a DC.
  BOOL RedrawStrip(size_t i);
  // The first cell that contains pt; -1 for none.
  int CellAt(POINT pt) const;
  // pt in the coordinates of the first cell containing it; outside every
  // cell the nearest cell corner; (0, 0) without cells. The cell's index, or -1.
  int MapPointToImageCell(POINT* out, POINT pt) const override;

  BOOL GetContentExtent(SIZE* out) const override;
  // Without fit-to-window as the zoom view; fitted, the width of cell 0
  // (the placed image in a view without a grid) over the width of its
  // image at full resolution. FALSE without a placed image.
  BOOL GetDisplayZoom(double* zoom) override;
  using CRecordingViewWithZoom::GetDisplayZoom;
  // The visible part of the grid as the window shows it (cells, separators
  // and strips), without the margin around it; null when no part is visible.
  HBITMAP RenderToBitmap(BOOL dib) override { return RenderShownImageToBitmap(dib); }
  // The window's grid scaled into the rectangle, every cell drawn; FALSE
  // without cells or at the first cell that fails.
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  // The grid at that zoom index, not fitted (each side at least 1); the
  // window's zoom, fit and layout come back after. FALSE without cells.
  BOOL GetContentExtentAtZoom(int zoomIndex, SIZE* out);
  BOOL GetUnzoomedContentExtent(SIZE* out);
  // Picture 0: the whole grid laid out at the first of the zoom indices 0 to
  // -4 at which it has at most 2100 x 2100 pixels, drawn fitted into the
  // metafile's rectangle.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;
  // Item 0: the image unzoomed on the page (LayoutImageItem).
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) override;
  // Page 0 on a device: the window's grid rendered into a device bitmap and
  // stretched into rect, aspect kept and centred. FALSE for another page or
  // without a target; reported as out of drawing resources when drawing fails.
  virtual BOOL DrawViewToDevice(CDC* target, int page, const RECT* rect);
  // The cell image drawn into a window-compatible bitmap of its own size and
  // stretched into rect as DrawViewToDevice does: what a metafile target
  // gets, so that its picture keeps the image's pixels, not the item's.
  BOOL DrawImageStretched(HDC target, const RECT& rect);

 protected:
  // The bitmap DrawImageStretched draws into: the size and the picture.
  // The base: cell 0's image at the window's zoom, drawn by the renderer.
  virtual BOOL GetStretchedImageSize(SIZE* size);
  virtual BOOL PaintStretchedImage(HDC dc, const RECT& whole);
  // A grid paints only within the area to update.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The grid for n cells of w x h pixels (separators included); the base:
  // ChooseGrid.
  virtual void ChooseLayout(int n, int w, int h, int* columns, int* rows) const {
    ChooseGrid(n, w, h, columns, rows);
  }
  // Gives the display the positions every cell shares. The base: nothing.
  virtual void ApplyStoredPositions() {}
  // After cell `index` was drawn at `cell` (context coordinates). The base: nothing.
  virtual void AfterCellDrawn(HDC, int, const RECT&) {}
  // Draws the marker strip of cell `index` (context coordinates; visible:
  // the part of the client area shown). The base fills it with the
  // background colour.
  virtual BOOL DrawCellStrip(HDC hdc, int index, const RECT& strip, const RECT& cell, const RECT& visible);
  // Draws cell `index` at `cell` (context coordinates) within the clip, with
  // a separator in the options' background colour at its right and bottom,
  // then strip `index` when there is one; TRUE when both lie outside.
  BOOL DrawCell(HDC hdc, HWND window, int index, const RECT& cell, const RECT& clip);
  // The separator of cell i, a one-pixel line in the options' background
  // colour down its frame's right edge and along its bottom, moved by the
  // context's offset from the client area; FALSE when no pen can be made.
  BOOL DrawSeparator(HDC hdc, size_t i, POINT offset);
  // Draws every cell that meets the clip (context coordinates) with its
  // separator at its right and bottom; FALSE at the first failed cell.
  BOOL DrawAllCells(HDC hdc, HWND window, const RECT& clip);
  // Fills the image area around the grid and the empty grid positions white.
  void PaintGridBackground(CDC* dc);
  // Draws the background and every cell meeting the clip; a failed cell
  // leaves a white image area rather than half a grid. FALSE (nothing drawn)
  // without cells or layout.
  BOOL DrawCellGrid(CDC* dc);

 private:
  // The strip widths a grid position and the whole grid carry (x, y).
  void GetStripRoom(SIZE* perCell, SIZE* once);
  // Draws strip `index` moved by the offset of the context to the client area.
  BOOL DrawStripAt(HDC hdc, size_t index, POINT offset, const RECT& cell, const RECT& clip);

  std::vector<RECT> m_cells, m_empty, m_stripRects;
  BOOL m_strips = FALSE;
  int m_columns = 1, m_rows = 1;
  BOOL m_separators = FALSE;
};
