#pragma once
// The list box's horizontal scrolling: the width its rows may take (pixels);
// with WS_HSCROLL its bar scrolls them sideways over that width.
#define LB_GETHORIZONTALEXTENT 0x0193
#define LB_SETHORIZONTALEXTENT 0x0194
