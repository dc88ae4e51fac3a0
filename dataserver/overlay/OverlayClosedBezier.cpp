/*
 * Sets the inherited closed flag and ties being a region to completion.
 */
#include "dataserver/overlay/OverlayClosedBezier.h"

COverlayClosedBezier::COverlayClosedBezier() { m_closed = TRUE; }

BOOL COverlayClosedBezier::IsRegion() const { return m_complete; }
