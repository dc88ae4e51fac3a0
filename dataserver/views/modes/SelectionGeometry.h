#pragma once
// Conversions of the selection views between image indices and recording
// coordinates (metres about the recording's origin, turned by its scan
// rotation in degrees).

struct LineAxis {
  int lines = 0;       // n
  double step = 0;     // voxel size along y
  double originX = 0, originY = 0;
  double rotation = 0;  // degrees
};

// The centre of image line `line` in recording coordinates.
void LinePosition(const LineAxis& axis, int line, double* x, double* y);
// The line through (x, y), limited to 0..n - 1; `current` when the step is 0.
int LineThrough(const LineAxis& axis, double x, double y, int current);

struct PointGrid {
  int samples = 0, lines = 0;
  double voxelX = 0, voxelY = 0;
  double originX = 0, originY = 0;
  double rotation = 0;  // degrees
};

// Recording coordinates to a sample and line limited to the image; FALSE
// (nothing written) with a zero voxel size.
bool RecordingToPixel(const PointGrid& grid, double a, double b, int* x, int* y);
// A sample and line to recording coordinates; FALSE (nothing written) with a
// zero voxel size.
bool PixelToRecording(const PointGrid& grid, int x, int y, double* a, double* b);

// A range position limited to 0 .. origin + step * (count - 1).
double ClampRangePosition(double value, double origin, double step, int count);
