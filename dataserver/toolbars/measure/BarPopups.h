#pragma once
// The colour and line-width buttons of the region bars: the popup opens below
// its button (one still open is replaced), and the width shows on the button.
#include <memory>

#include "dataserver/toolbars/controls/ColorPalette.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "dataserver/toolbars/controls/LineWidthPopup.h"

namespace bar_popups {

void OpenColorPopup(std::unique_ptr<CColorPalette>& popup, CWnd* owner, UINT chosenCommand, COLORREF color,
                    CKqvToolbarControl& toolbar, int button);
void OpenWidthPopup(std::unique_ptr<CLineWidthPopup>& popup, CWnd* owner, UINT chosenCommand, int width,
                    CKqvToolbarControl& toolbar, int button);
// Widths outside 2..6 show as the thinnest line.
void ShowLineWidth(CKqvToolbarControl& toolbar, int button, int width);

}  // namespace bar_popups
