#pragma once
// CDiagramCurve: one curve of the FCS diagrams and tables (its values, its
// window of shown indices, its style and its bands). It is the data
// server's diagram series under the name the FCS display server gives it:
// one class, so both servers' diagrams draw and copy curves alike. FCS
// code leaves the series' smooth-spline switch off.
#include "dataserver/topography/DiagramSeries.h"

using CDiagramCurve = CDiagramSeries;
