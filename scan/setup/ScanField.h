#pragma once
// The inputs and results of the scan-field computation of CScanSetup.
// Offsets, pixel sizes and ranges in metres; rotation in degrees; DAC
// values 0..4095.
#include <string>

struct CScanFieldRequest {
  long pixelsX = 512;
  long lines = 512;  // 0 for the line modes
  double offsetX = 0.0;
  double offsetY = 0.0;
  double zoomX = 1.0;
  double zoomY = 1.0;
  double rotation = 0.0;
  std::string objective;  // empty: the revolver's current objective
  bool pointMode = false;
};

struct CScanFieldGeometry {
  long samples = 0;
  long turnAround = 0;
  long oversampling = 1;
  double stepX = 0.0;  // X DAC steps per sample
  double stepY = 0.0;  // Y DAC steps per line
  double rotation = 0.0;
  long offsetDacX = 0;
  long offsetDacY = 0;
  long zoomDacX = 0;
  long zoomDacY = 0;
  double pixelSizeX = 0.0;
  double pixelSizeY = 0.0;
  double offsetRangeX = 0.0;
  double offsetRangeY = 0.0;
};

// What the time of one scan line depends on; pixel time in seconds.
struct CLineTiming {
  long pixelsX = 512;
  double pixelTime = 0.0;
  double zoom = 1.0;   // the smaller of the two zooms; 32 is used in point mode
  int lineAverage = 1;
  long tracks = 1;     // tracks scanned in each line
  bool bidirectional = false;
  bool point = false;
  bool onePassPair = false;  // one track, one pass: a bidirectional pair is two lines
};
