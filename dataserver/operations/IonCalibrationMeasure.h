#pragma once
// The measurements of an ion concentration calibration on a clicked image:
// the mean intensity of one channel inside the calibration regions, minus
// a background image, and the capture of a plane as a calibration image.
// Rows are the lines of one plane, or, for an x-z image, line 0 of every
// plane. Samples are read in the channel's own data type (8, 12, 16 and
// 32 bits, float), so no value wraps; 64-bit data are refused.
//
// Threads: the caller's (the dialog's main thread); the stores lock themselves.
#include <vector>

#include "dataserver/calc/IonConcentrationParameters.h"
#include "platform/base/WinTypes.h"

class CImageDataStore;
class CVectorOverlay;

// One byte per pixel of rows x samples: 0 inside a region, 255 outside.
struct CalibrationMask {
  int rows = 0;
  int samples = 0;
  std::vector<BYTE> bytes;
};

// Where a measurement reads: channel, time point and plane (0-based).
struct CalibrationPlane {
  int channel = 0;
  int time = 0;
  int plane = 0;
  BOOL xz = FALSE;  // x-z image: rows are planes
};

// The mask of all enabled regions over rows x samples; the aspect ratio
// stretches rows (x-z images). FALSE when the overlay makes no mask.
BOOL MakeCalibrationMask(const CVectorOverlay& overlay, int samples, int rows, double aspectRatio,
                         CalibrationMask& mask);

// The mean of value - background over the counted pixels (mask byte 0, or
// every pixel without a mask or beyond its rows); 0 when none counts.
// FALSE after reporting for data it cannot read (64-bit), and for a
// missing store or plane.
BOOL MeasureMeanIntensity(CImageDataStore* store, const CalibrationPlane& at, CImageDataStore* background,
                          const CalibrationMask* mask, double& mean);

// The plane as rows x samples of value - background, saturated to 16 bits
// signed, with the 12-bit flag of the channel. FALSE (image unchanged)
// after reporting, as for the mean.
BOOL CaptureCalibrationImage(CImageDataStore* store, const CalibrationPlane& at, CImageDataStore* background,
                             IonCalibrationImage& image);

// numerator / denominator; FALSE after reporting when the denominator mean
// is (nearly) 0, so that nothing is stored.
BOOL CalibrationRatio(double numerator, double denominator, double& ratio);
