/*
 * Marks the poly-line as open by answering FALSE in IsRegion.
 */
#include "dataserver/overlay/OverlayOpenPolyline.h"

COverlayOpenPolyline::COverlayOpenPolyline() {}

BOOL COverlayOpenPolyline::IsRegion() const { return FALSE; }
