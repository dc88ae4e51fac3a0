#pragma once
// CHeightMapCalculator: turns the Z-stack of one channel into a height map.
// For every pixel it finds along the planes where the surface lies, by one
// of six criteria, and writes that position scaled to 0..4095 into a
// one-plane 12-bit image; optionally the pixel's peak intensity goes into a
// one-plane 8-bit image. Positions count planes from the last one
// (h = planes - 1 - plane).
//
// The work goes line by line: one line per plane plus a planes x samples
// profile block are in memory at a time. Runs on the caller's thread (the
// topography worker or the calculation engine's job); the stores are the
// caller's and are read and written through accessors (which hold their locks
// while a line is out).
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/image/ImageGeometry.h"

class CImageDataStore;

enum HeightMode : int {
  eHeightModeFirstMaximum = 0,  // "First maximum"
  eHeightModeLastMaximum = 1,   // "Last maximum"
  eHeightModeFirst = 2,         // "First"
  eHeightModeLast = 3,          // "Last"
  eHeightModeCenter = 4,        // "Center"
  eHeightModeMaximum = 5,       // "Maximum"
};

// What the image operation " -> Topography" is given.
struct TopographyOperationParameters {
  int channel = 0;
  double upperFraction = 1.0;  // 0..1 of the source's full scale
  double lowerFraction = 0.0;
};

class CHeightMapCalculator {
 public:
  // 1 done, -1 stopped, 0 no work memory, -2 invalid arguments or a line that
  // could not be had (the lines finished so far stay written).
  int Calculate(CImageDataStore* height, CImageDataStore* peak, CImageDataStore* source, int time, int channel,
                double upperFraction, double lowerFraction, int peakRun, double* validFraction,
                CProgressThread* progress);
  // " -> Topography": the maximum mode over time point 0 of the channel.
  int CalculateTopographyImage(CImageDataStore* height, CImageDataStore* source,
                               const TopographyOperationParameters* parameters, CProgressThread* progress);

  HeightMode m_mode = eHeightModeFirstMaximum;
};

// The result geometry of " -> Topography": the source's samples and lines,
// one plane, one time point, one 12-bit channel. 0 for a missing pointer.
int SetupTopographyGeometry(CImageGeometry* geometry, CImageDataStore* source,
                            const TopographyOperationParameters* parameters);

// Per-line kernels over n samples of plane index h. The centre sums are
// 64-bit: intensity x h of a tall stack overflows 32 bits.
void TrackMaximum8(WORD* maximum, LONG* firstIndex, LONG* lastIndex, int h, const BYTE* line, int n);
void TrackMaximum16(WORD* maximum, LONG* firstIndex, LONG* lastIndex, int h, const WORD* line, int n);
void TrackThresholdCrossing8(WORD* maximum, WORD* crossing, int lower, int h, const BYTE* line, int n);
void TrackThresholdCrossing16(WORD* maximum, WORD* crossing, int lower, int h, const WORD* line, int n);
void AccumulateCenter8(WORD* maximum, LONGLONG* sumHI, LONGLONG* sumI, int h, const BYTE* line, int n);
void AccumulateCenter16(WORD* maximum, LONGLONG* sumHI, LONGLONG* sumI, int h, const WORD* line, int n);
void WidenLine8To16(WORD* row, const BYTE* line, int n);
void PeakTo8Bit12(BYTE* line, const WORD* maximum, int n);
void PeakTo8Bit8(BYTE* line, const WORD* maximum, int n);
