#pragma once
// CHistogramAreaMeasureView: the image pane of the histogram view. Outside
// scatter mode it marks the pixels of the bar's channel between the bar's
// two limits inside the drawn region (or the ink mask), measures their
// area, mean and standard deviation and hands them to the bar, whose
// region mask the histograms then count; in scatter mode it shows the image
// mask the view derives from the scatter regions or the quadrant, and its
// regions make the view mark their intensity pairs in the scatter pane.
//
// Ownership: created by CHistogramView::CreatePanes, a child of that view;
// it draws the window's display. Threads: the user-interface thread.
#include <string>
#include <vector>

#include "dataserver/views/modes/RecordingViewXY.h"

class CHistogramView;

class CHistogramAreaMeasureView : public CRecordingViewXY {
  DECLARE_DYNCREATE(CHistogramAreaMeasureView)
 public:
  // Images above this many values recompute the histograms by a posted
  // command after a measurement.
  static constexpr long long kSynchronousValues = 0x200000;
  // The pane's own command: its values as text to the clipboard.
  static constexpr UINT kCmdCopyAreaValues = 1092;
  // Edits of images up to this many pixels are measured (single-channel
  // mode) or posted to the scatter mask (scatter mode) while they happen.
  static constexpr long long kSynchronousMaskPixels = 0x100000;

  CHistogramAreaMeasureView() = default;

  void SetOwner(CHistogramView* owner) { m_owner = owner; }
  // Single-channel mode: area (m²), mean and deviation into the bar; 1 on
  // success. With `notify` the histogram view then counts the measured pixels again.
  BOOL MeasureArea(BOOL notify = TRUE);
  // "Mean = %ld", "Standard deviation = %ld", "Area = ..." (single-channel mode).
  std::vector<std::string> GetValueStrings() const;
  std::string AreaValuesText() const;
  void CopyAreaValuesToClipboard();
  void UpdateDisplayMode();
  void SetChannelsAndLimits();
  void SetMaskColorsAndLimits();
  // The bar's limits into the display, then as a change of the mask mode.
  void OnLimitsChanged();
  // Single-channel mode: repainted and measured at once; scatter mode: the
  // drawing tool again and the scatter mask at once (nothing while the
  // scatter regions' area is shown).
  void OnMaskModeChanged();
  // The quadrant or another selection: drawing tool, colour and width again.
  void OnSelectionModeChanged();
  // Single-channel mode: repainted and measured at once; scatter mode
  // (unless the scatter regions' area is shown) the scatter mask at once.
  void UpdateMeasurement();
  void OnClearMask();
  void OnDeleteElements();
  // After every edit: a change measures again (single-channel mode) or
  // updates the scatter mask, by the image's size.
  BOOL OnOverlayEdited() override;
  // The cell about to be drawn or edited: the measurement mode, or the edit
  // mode while the mouse edits.
  BOOL SelectImageCell(int index) override;
  // The full-screen picture and the printed image: in the measurement mode.
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  void UpdateDrawingMode();
  // The bar's colour and width for new elements, and with `all` for every
  // element; the measurement marks' colours from the bar.
  void UpdateOverlayStyle(BOOL all = TRUE);
  // At a reset of the mode: the bar's drawing tools released, no drawing
  // kind, the recording's pixel size and the bar's style for new elements,
  // the limits and the measurement again.
  void ResetTools();
  // The display mode while the mouse edits: the ink mask in mask mode and
  // single-channel mode, the region buffer in scatter mode.
  void SetEditMode();
  // WM_COMMAND 2680 to the view: sent (post FALSE) or posted, one posted at a time.
  void RequestScatterMaskUpdate(BOOL post);
  void ClearPendingUpdate() { m_updatePosted = FALSE; }
  BOOL IsUpdatePending() const { return m_updatePosted; }

  // The values block: the value strings in Arial at `points`, one row each.
  SIZE MeasureValues(HDC dc, int points) const;
  BOOL DrawValues(HDC dc, int points, const RECT& rect) const;

  // Part 0 the value strings (single-channel mode; empty otherwise), part n the base's part n - 1.
  BOOL GetScanInfoTable(CTextTable* table, int index) override;
  void OnSlicePositions(int plane, int time, int lambda) override;
  // Paints in the measurement display mode; in single-channel mode a stale
  // display image (new data, another slice) is measured again first, so the
  // bar's values are those of the image shown. While the view follows a
  // scan its histograms stay those of the last complete frame.
  void OnDraw(CDC* dc) override;
  // Print item 0 the image in the top 80 % of the page, item 1 the values block
  // under it (not on metafiles).
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  // Part 0 on a metafile: the image stretched into rect with its aspect
  // kept, centred; a failure reports "Out of drawing resources.".
  virtual BOOL PrintImage(CDC* dc, int part, const RECT& rect);
  // The pane's snapshot: the image with the values block under it as one
  // metafile picture, then the view's own format.
  BOOL CopyToClipboard() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL IsSingleChannelMode() const;
  // The bar's commands sent to the pane itself; FALSE for others.
  BOOL OnPaneCommand(UINT command);
  // The scatter regions' area: scatter and area buttons down, quadrant up.
  BOOL IsScatterRegionArea() const;
  // The pixels of one section: planes (line scans) or lines, by samples.
  long long SectionPixels();
  void RedrawOverlayChange(BOOL changed);
  // The fill tool with the scatter regions' area shown: presses edit nothing.
  BOOL IsFillInScatterRegionArea() const;
  void AfterEdit(BOOL finished);

  CHistogramView* m_owner = nullptr;
  BOOL m_updatePosted = FALSE;
  // A mouse message is being handled; the current one's edit was followed
  // up; the pane paints.
  BOOL m_inMouse = FALSE, m_followed = FALSE, m_painting = FALSE;
  // While the base repaints edited strokes over the ink of a large image:
  // the image is drawn again under them, which is not measured.
  BOOL m_strokeRepaint = FALSE;
};
