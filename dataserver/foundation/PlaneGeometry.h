#pragma once
// Small plane geometry of the tool windows' previews: the distance of a
// point to a segment, and angles in degrees brought into [0, 360).

// Distance of (x, y) to the segment from (x1, y1) to (x2, y2): perpendicular
// to its line when the point's foot falls between the ends, else to the
// nearer end. A segment shorter than 0.001 in both coordinates is its start.
double DistancePointToSegment(double x, double y, double x1, double y1, double x2, double y2);
// The angle in degrees in [0, 360).
double NormalizeAngle360(double degrees);
