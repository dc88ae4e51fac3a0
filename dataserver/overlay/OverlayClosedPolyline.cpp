/*
 * Sets the inherited closed flag; only a complete outline is a region.
 */
#include "dataserver/overlay/OverlayClosedPolyline.h"

COverlayClosedPolyline::COverlayClosedPolyline() { m_closed = TRUE; }

BOOL COverlayClosedPolyline::IsRegion() const { return m_complete; }
