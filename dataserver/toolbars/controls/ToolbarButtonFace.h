#pragma once
// The face of a toolbar button or popup item: a raised or sunken two-pixel
// frame (a checkerboard inside for a button down with dither), the text and
// image laid out on a layer keyed by 0xC0C0C0 and laid over the frame;
// disabled content is embossed. Composed off screen and copied to the
// target in one block.
#include "dataserver/toolbars/controls/ToolbarButton.h"

inline constexpr COLORREF kFaceKeyColor = RGB(0xC0, 0xC0, 0xC0);

// pushed and down choose the look; enabled chooses plain or embossed
// content. FALSE when the face could not be made (nothing is drawn).
BOOL DrawToolbarButtonFace(HDC target, CToolbarButton& button, const RECT& rect, bool pushed, bool down,
                           bool enabled, bool dither);
