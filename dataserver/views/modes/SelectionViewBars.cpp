/*
 * Puts a view into its pick-only state by one straight run of calls on it: first the buttons are
 * disabled, then the bars and tool windows are turned off, and last the display-mode button is
 * set.
 */
#include "dataserver/views/modes/SelectionViewBars.h"

#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/views/base/RecordingView.h"

// With printBar FALSE the print bar is left in whatever state it had; it is not shown by this
// call.
void ShowSelectionViewBars(CRecordingView& view, BOOL printBar) {
  view.EnableChannelsButton(FALSE);
  view.EnableZoomButton(FALSE);
  view.EnableContrastButton(FALSE);
  view.EnablePaletteButton(FALSE);
  view.EnableOverlayButton(FALSE);
  view.EnableSliceButton(FALSE);
  view.EnableScanInfoButton(FALSE);
  view.EnableAnimateButton(FALSE);
  view.EnableReuseButton(FALSE);
  view.EnableCropButton(FALSE);
  view.EnableCopyButton(FALSE);
  view.EnableSaveToDatabaseButton(FALSE);
  view.EnableSaveToNewRecordButton(FALSE);
  view.ShowDisplayBar(FALSE);
  view.ShowScanInfoBar(FALSE);
  view.ShowZoomBar(FALSE);
  view.ShowChannelsBar(FALSE);
  // The bar stays hidden; its sliders are set up for the counts.
  view.UpdateSliceBar(FALSE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE);
  view.ShowModeBars(FALSE);
  view.ShowStatusWindow(FALSE);
  view.ShowOverlayBar(FALSE);
  if (printBar) view.ShowPrintBar(FALSE);
  view.EnableToolWindowB(FALSE);
  view.EnableToolWindowA(FALSE);
  view.EnableAnimateDialog(FALSE);
  view.PressDisplayModeButton(kCmdModePrintPreview);
}
