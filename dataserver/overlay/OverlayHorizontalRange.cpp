/*
 * Builds the column-band marker by passing false to the COverlayRange constructor.
 */
#include "dataserver/overlay/OverlayHorizontalRange.h"

COverlayHorizontalRange::COverlayHorizontalRange() : COverlayRange(false) {}
