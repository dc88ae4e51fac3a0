#pragma once
// Plane geometry of the volume dialogs' interactive controls.

// The distance from the point to the segment: perpendicular to its line
// when the point's foot falls between the ends, else to the nearer end. A
// segment shorter than 0.001 in both coordinates is its start point.
double DistancePointToSegment(double x0, double y0, double x1, double y1, double px, double py);
// Degrees folded into [0, 360).
double NormalizeAngle360(double degrees);
