/*
 * Marks the curve as open by answering FALSE in IsRegion.
 */
#include "dataserver/overlay/OverlayOpenBezier.h"

COverlayOpenBezier::COverlayOpenBezier() {}

BOOL COverlayOpenBezier::IsRegion() const { return FALSE; }
