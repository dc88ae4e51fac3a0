#pragma once
// The bar diagram of the topography histogram panes: bins 1..B-1 as bars
// over an x axis of range xRange, counts on a value axis from 0 to the
// largest ("Absolute Frequency", 6 ticks); the zoom of `previous` kept when
// asked. Null when memory runs out.
#include <memory>
#include <vector>

#include "platform/base/WinTypes.h"

class CDiagram;
class CDiagramAxis;

std::unique_ptr<CDiagram> BuildHistogramDiagram(const std::vector<DWORD>& bins, CDiagramAxis* xAxis, double xRange,
                                                COLORREF fill, const CDiagram* previous, BOOL keepZoom);
