#pragma once
// The display engine's entry points under the names the topography code
// calls them by: the height search, the gradient image, the iso-lines, the
// display bytes of a map, the interpolated line profile and the section
// histogram. Each forwards to the engine and answers what it answers.
// Threads: those of the engine's entry points.
#include "dataserver/display/HeightMapCalculator.h"
#include "dataserver/display/engine/EngineEntryPoints.h"

class CRowBuffer;

// The height search of `mode` (HeightMode codes 0..5): 1 done, -1 stopped
// through `job`, else failed.
inline int ComputeHeightMap(int mode, CImageDataStore* rawMap, CImageDataStore* intensityMap, CImageDataStore* stack,
                            int timePoint, int channel, double thresholdHigh, double thresholdLow, int axialWindow,
                            double* validFraction, CProgressThread* job) {
  CHeightMapCalculator calculator;
  calculator.m_mode = static_cast<HeightMode>(mode);
  return calculator.Calculate(rawMap, intensityMap, stack, timePoint, channel, thresholdHigh, thresholdLow,
                              axialWindow, validFraction, job);
}

// The 8-bit gradient levels of a 12-bit height map's section into
// `gradientStore` (same section size).
inline int ComputeGradientImage(CImageDataStore* gradientStore, CImageDataStore* heightMap,
                                const CRenderParameters* displayParameters, BOOL silent) {
  return ComputeEdgeImage(heightMap, gradientStore, displayParameters, silent);
}

// The iso-line marks of plane 0 of a height map into `plane`: a line every
// `distance` (metres) from `offset`, within the lower and upper limit, all
// as ComputeContourLines takes them.
inline int DrawIsoLines(CRowBuffer* plane, const CRenderParameters* displayParameters, CImageDataStore* heightMap,
                        double distance, double offset, double low, double high, BOOL silent) {
  const double levels[4] = {distance, offset, low, high};
  return ComputeContourLines(plane, displayParameters, heightMap, 0, 0, 0, levels, silent);
}

// The section at the parameters' hot spot as display bytes (a heap block of
// width x height the caller frees).
inline int ConvertToDisplaySamples(BYTE** samples, int* width, int* height, const CRenderParameters* displayParameters,
                                   CImageDataStore* store, BOOL silent) {
  if (!displayParameters) return ExtractPlaneThroughTable(samples, width, height, nullptr, store, 0, 0, 0, 0, 0, 0, silent);
  using namespace RenderParams;
  const CRenderParameters& p = *displayParameters;
  return ExtractPlaneThroughTable(samples, width, height, displayParameters, store, static_cast<int>(HotSpotChannel(p)),
                                  static_cast<int>(HotSpotX(p)), static_cast<int>(HotSpotY(p)),
                                  static_cast<int>(HotSpotZ(p)), static_cast<int>(HotSpotTime(p)), 0, silent);
}

// The channel's interpolated values along the line from (x0, y0, z0, t0) to
// (x1, y1, z1, t1); a heap block of doubles the caller frees. stepLength
// (metres per value) may be null.
inline int ExtractLineProfile(double** values, int* count, double* stepLength, CImageDataStore* store, int channel,
                              double x0, double y0, double z0, double t0, double x1, double y1, double z1, double t1,
                              BOOL silent) {
  const double from[4] = {x0, y0, z0, t0}, to[4] = {x1, y1, z1, t1};
  return GetLineProfileInterpolated(values, count, stepLength, store, channel, from, to, silent);
}

// The histogram of the channel over the section the parameters select, mode
// being the bin width (the panes pass 1: one count per level); `region`
// (0 = counted) may be null for the whole section.
inline int ComputeDisplayHistogram(DWORD** histogram, int* count, const CRenderParameters* displayParameters,
                                   CImageDataStore* store, int channel, int mode, const CRowBuffer* region,
                                   BOOL silent) {
  return ComputeSectionHistogram(histogram, count, displayParameters, store, channel, mode, region, silent);
}
