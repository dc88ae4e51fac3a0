/*
 * Turns on the arrow flag, giving record tag 26, and is never a region.
 */
#include "dataserver/overlay/OverlayPolylineArrow.h"

COverlayPolylineArrow::COverlayPolylineArrow() { m_arrow = TRUE; }

BOOL COverlayPolylineArrow::IsRegion() const { return FALSE; }
