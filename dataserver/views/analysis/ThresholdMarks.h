#pragma once
// The threshold marking of an analysis image pane: in the display's
// range-indicator modes 0x120 (the mean-of-regions display) and 0x130 (the
// mean-of-line time image) the engine paints the samples of one channel
// below its lower threshold in the display's low marking colour and those
// above its upper one in the high colour; this builds the marks that mode
// paints, at the display's section and hot spot.
#include "platform/base/WinTypes.h"

class CImageDataStore;
class CImageDisplay;

// The marks of `channel` for the display's current mode; cleared (nothing
// marked) for a channel the statistics cannot read (16-bit, float). FALSE
// when nothing is marked or the display is in another mode.
BOOL MarkThresholdChannel(CImageDisplay* display, CImageDataStore* store, int channel);
