#include "dataserver/overlay/OverlayBezierArrow.h"

COverlayBezierArrow::COverlayBezierArrow() { m_arrow = TRUE; }

BOOL COverlayBezierArrow::IsRegion() const { return FALSE; }
