/*
 * Passes true to COverlayRange; nothing else sets it apart from its base.
 */
#include "dataserver/overlay/OverlayVerticalRange.h"

COverlayVerticalRange::COverlayVerticalRange() : COverlayRange(true) {}
