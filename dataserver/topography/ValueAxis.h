#pragma once
// CValueAxis: an axis of plain numbers.
#include "dataserver/topography/DiagramAxis.h"

class CValueAxis : public CDiagramAxis {};
