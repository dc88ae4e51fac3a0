/*
 * Opens the colour and width popups of toolbar buttons, placing each by its button's screen
 * rectangle, and puts line width pictures on buttons. The caller's unique_ptr owns the popup and
 * keeps it alive after the call returns.
 */
#include "dataserver/toolbars/measure/BarPopups.h"

#include "dataserver/toolbars/measure/BarMeasures.h"
#include "dataserver/toolbars/controls/LineWidthBitmap.h"

namespace bar_popups {

void OpenColorPopup(std::unique_ptr<CColorPalette>& popup, CWnd* owner, UINT chosenCommand, COLORREF color,
                    CKqvToolbarControl& toolbar, int button) {
  // The earlier popup is destroyed before the new one is constructed; assignment alone would
  // construct the new one while the old still existed.
  popup.reset();
  popup = std::make_unique<CColorPalette>();
  popup->SetChosenColor(color);
  popup->Open(owner, chosenCommand, bar_measures::ButtonScreenRect(toolbar, button));
}

void OpenWidthPopup(std::unique_ptr<CLineWidthPopup>& popup, CWnd* owner, UINT chosenCommand, int width,
                    CKqvToolbarControl& toolbar, int button) {
  popup.reset();
  popup = std::make_unique<CLineWidthPopup>();
  popup->Open(owner, chosenCommand, width, bar_measures::ButtonScreenRect(toolbar, button));
}

void ShowLineWidth(CKqvToolbarControl& toolbar, int button, int width) {
  toolbar.SetButtonBitmapFromResource(button, LineWidthPictureId(width));
}

}  // namespace bar_popups
