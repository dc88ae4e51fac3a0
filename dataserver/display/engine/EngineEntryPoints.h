#pragma once
// The engine's checked entry points that the image painter and the views
// call. Each takes plain pointers, checks every record it is given before
// use, holds the store's lock for its whole run, returns 1 or 0 and reports
// each failure exactly once (silently when asked); scratch blocks are back
// in the pool when it returns.
//
// Points and values: a bitmap point is (column, row) of the rendered
// bitmap; X, Y, Z, T are the sample, line, plane and time-point indices.
#include "dataserver/display/engine/BytemapZoom.h"  // index maps and plane stretch, passed through unchecked
#include "dataserver/display/engine/RenderParameters.h"

class CDisplayBitmap;
class CRowBuffer;
class CImageDataStore;

// Paints the section, stretched section, oblique cut or scatter diagram of
// the paint mode into the bitmap's visible part (bits, stride, origin within
// the whole image). The overlay plane may be null (the scatter diagram needs
// it as its region plane); the scatter background masks the section's pixels.
int PaintImage(CDisplayBitmap* surface, CRowBuffer* overlayPlane, CRowBuffer* scatterPlane, CImageDataStore* store,
               const CRenderParameters* parameters, double zoom, BOOL silent);
// Kind 0 the size on screen (zoom exponent applied), 1 the bitmap the paint
// renders at the zoom (half size applied), 2 the section at zoom 1.
int GetPaintRect(RECT* out, const CRenderParameters* parameters, CImageDataStore* store, int kind, double zoom,
                 BOOL silent);
// The indices under a bitmap point; each out pointer may be null and keeps
// its value for the axes not in the section.
int ScreenToImage(int* x, int* y, int* z, int* t, POINT point, const CRenderParameters* parameters,
                  CImageDataStore* store, double zoom, BOOL silent);
// The bitmap point of image indices (each may equal its dimension).
int ImageToScreen(POINT* out, int x, int y, int z, int t, const CRenderParameters* parameters, CImageDataStore* store,
                  double zoom, BOOL silent);
// The same in physical units: X, Y, Z in metres, T a time index; a
// mirrored axis of n voxels of size f takes (n - 1) f - value, so that
// whole voxels agree with the index mappings. Outputs are not limited to the image.
int ScreenToImageMetric(double* x, double* y, double* z, double* t, POINT point, const CRenderParameters* parameters,
                        CImageDataStore* store, double zoom, BOOL silent);
int ImageToScreenMetric(POINT* out, double x, double y, double z, double t, const CRenderParameters* parameters,
                        CImageDataStore* store, double zoom, BOOL silent);
// The distance in metres between two voxels.
int GetPointDistance(double* out, int x1, int y1, int z1, int x2, int y2, int z2, CImageDataStore* store,
                     BOOL silent);
// The image windows' name of the same entry point.
inline int CalcVoxelDistance(double* out, int x1, int y1, int z1, int x2, int y2, int z2, CImageDataStore* store,
                             BOOL silent) {
  return GetPointDistance(out, x1, y1, z1, x2, y2, z2, store, silent);
}

// The histogram of the section on screen through the store's lookup tables
// (bin width 0 counts as 1, at most 64; the region plane, 0 = counted, only
// for sections with X horizontal), and of an explicit block of raw values.
// The counts are a heap block the caller frees.
int ComputeSectionHistogram(DWORD** counts, int* bins, const CRenderParameters* parameters, CImageDataStore* store,
                            int channel, int binWidth, const CRowBuffer* regionPlane, BOOL silent);
int ComputeBoxHistogram(DWORD** counts, int* bins, CImageDataStore* store, int channel, int t0, int t1, int z0,
                        int z1, int y0, int y1, int x0, int x1, BOOL silent);
// The raw-value histogram of a region (inclusive ranges) under the name the
// topography code knows it by.
inline int ComputeRegionHistogram(DWORD** counts, int* bins, CImageDataStore* store, int channel, int t0, int t1,
                                  int z0, int z1, int y0, int y1, int x0, int x1, BOOL silent) {
  return ComputeBoxHistogram(counts, bins, store, channel, t0, t1, z0, z1, y0, y1, x0, x1, silent);
}
// The channel's values along the straight line from `from` to `to` (X, Y, Z,
// T in index units) through the lookup tables, a heap block the caller
// frees; `step` (metres per point) may be null.
int GetLineProfile(int** values, int* count, double* step, CImageDataStore* store, int channel, const double from[4],
                   const double to[4], BOOL silent);

// Masked cut and paste (paint modes 0x000, 0x0A0, 0x190, 0x1A0, 0x1B0) of
// the section at the hot spot. The bit mask covers (left, top, right,
// bottom) in section coordinates, rows padded to 32 bits. Cut hands out one
// heap block (a pointer per channel, then each channel's width x height
// samples, words for 12-bit channels) and the channels' data types, both
// freed by the caller; `cut` also clears the samples in the image.
int CutMaskedPixels(void*** data, int** types, int* count, const CRenderParameters* parameters,
                    CImageDataStore* store, const BYTE* mask, int left, int top, int right, int bottom, int cut,
                    BOOL silent);
// Writes such buffers (count of them, their types 1 or 2) back under the mask,
// for at most the store's channels.
int PasteMaskedPixels(void* const* data, const int* types, int count, const BYTE* mask, int left, int top, int right,
                      int bottom, const CRenderParameters* parameters, CImageDataStore* store, BOOL silent);
// The image windows' names of the same two.
inline int ExtractRegionPixels(void*** data, int** types, int* count, const CRenderParameters* parameters,
                               CImageDataStore* store, const BYTE* mask, int left, int top, int right, int bottom,
                               int cut, BOOL silent) {
  return CutMaskedPixels(data, types, count, parameters, store, mask, left, top, right, bottom, cut, silent);
}
inline int InsertRegionPixels(void* const* data, const int* types, int count, const BYTE* mask, int left, int top,
                              int right, int bottom, const CRenderParameters* parameters, CImageDataStore* store,
                              BOOL silent) {
  return PasteMaskedPixels(data, types, count, mask, left, top, right, bottom, parameters, store, silent);
}
// The bit mask as a byte mask of the section's size (0x00 region, 0xFF
// elsewhere; paint modes 0x0B0, 0x0C0, 0x0D0, 0x1C0), or of the size of
// (x0, y0, x1, y1) without a store. A null mask marks every pixel.
int FillOverlayFromMask(CRowBuffer* plane, const CRenderParameters* parameters, CImageDataStore* store,
                        const BYTE* mask, int left, int top, int right, int bottom, BOOL silent);
int FillPlaneFromMask(CRowBuffer* plane, const BYTE* mask, int left, int top, int right, int bottom, int x0, int y0,
                      int x1, int y1, BOOL silent);
// The mask-to-bytemap conversion, unchecked: polarity 1 marks the region 0x00
// in a mask of 0xFF, polarity 0 marks it 0xFF in a mask of 0x00.
int TransferRegionMask(BYTE* const* rows, int width, int height, const BYTE* mask, const RECT& rect, int bottomUp,
                       int polarity);

// Threshold classes of the channel's section (paint modes 0x120, 0x130,
// 0x180): 255 below, 0 within, 254 above the channel's threshold bounds.
int ComputeRangeIndicator(CRowBuffer* plane, const CRenderParameters* parameters, CImageDataStore* store, int channel,
                          BOOL silent);
// Paint modes 0x0D0 and 0x1C0: classes and classes OR region byte (0x00
// inside) of the section against ThresholdLow/High; area in square metres
// (left alone for sections with a time axis), standard deviation and mean
// of the counted display values. Each out pointer may be null.
int MeasureThresholdArea(CRowBuffer* combined, CRowBuffer* classes, CRowBuffer* region,
                         const CRenderParameters* parameters, CImageDataStore* store, int channel, double* area,
                         double* deviation, double* mean, BOOL silent);
// Mean of the display values within the channel's bounds under a bit mask
// at (time, planes first..last, line 0, sample 0); planes beyond the last
// are clamped. Area in square metres for sections without a time axis.
int MeasureRegionMean(const CRenderParameters* parameters, CImageDataStore* store, int channel, int time,
                      int firstPlane, int lastPlane, const BYTE* mask, int left, int top, int right, int bottom,
                      double* mean, double* area, BOOL silent);
// The image windows' name: area first, then the mean.
inline int CalcRegionMean(const CRenderParameters* parameters, CImageDataStore* store, int channel, int time,
                          int firstPlane, int lastPlane, const BYTE* mask, const RECT& rect, double* area,
                          double* mean, BOOL silent) {
  return MeasureRegionMean(parameters, store, channel, time, firstPlane, lastPlane, mask, static_cast<int>(rect.left),
                           static_cast<int>(rect.top), static_cast<int>(rect.right), static_cast<int>(rect.bottom),
                           mean, area, silent);
}
// Per row of a rectangle inside the section at (time, plane, line 0, sample
// 0): counted length (counts times the horizontal axis' voxel size, counts
// for a horizontal time axis) and mean. Arrays hold bottom - top values.
int ComputeRowMeans(const CRenderParameters* parameters, CImageDataStore* store, int channel, int time, int plane,
                    int left, int top, int right, int bottom, double* lengths, double* means, BOOL silent);

// The channel's section at (X, Y, Z, T) as bytes through its 8-bit display
// table moved up by `shift` entries (value v shows table(max(v - shift, 0))),
// mirrored and ordered by the reverse flags: a heap block of width x height
// bytes the caller frees (not handed out when `rows` is null).
int ExtractPlaneThroughTable(BYTE** rows, int* width, int* height, const CRenderParameters* parameters,
                             CImageDataStore* store, int channel, int x, int y, int z, int t, int shift, BOOL silent);
// The image windows' name of the same entry point.
inline int ExtractDisplayPlane(BYTE** rows, int* width, int* height, const CRenderParameters* parameters,
                               CImageDataStore* store, int channel, int x, int y, int z, int t, int shift,
                               BOOL silent) {
  return ExtractPlaneThroughTable(rows, width, height, parameters, store, channel, x, y, z, t, shift, silent);
}

// The edge image of the source's XY section (channel 0, time 0, plane 0)
// into the target, whose section must have the same size; both stores stay
// locked for the call (source first).
int ComputeEdgeImage(CImageDataStore* source, CImageDataStore* target, const CRenderParameters* parameters,
                     BOOL silent);
// Contour marks of the channel's XY section at (time, plane): levels are
// step, offset, low and high in the store's height units (its intensity
// factor of channel 0 per 4095 grey values).
int ComputeContourLines(CRowBuffer* plane, const CRenderParameters* parameters, CImageDataStore* store, int channel,
                        int time, int z, const double levels[4], BOOL silent);

// The colocalisation map of the pair channels' section: the region plane
// (resized to 256 x 256, diagram orientation) looked up at each pixel's
// display value pair, 0xFF where a threshold above 0 is not reached,
// complemented by InvertRegion. The second record is only checked.
int ComputeColocalisationMap(CRowBuffer* output, CRowBuffer* region, const CRenderParameters* parameters,
                             const CRenderParameters* second, CImageDataStore* store, int threshold1, int threshold2,
                             BOOL silent);
// The two-channel threshold mask: 191 where channel 1's 8-bit display value
// reaches threshold 1, OR 127 where channel 2's reaches threshold 2.
int ComputeThresholdImage(CRowBuffer* output, const CRenderParameters* parameters, CImageDataStore* store,
                          int threshold1, int threshold2, BOOL silent);

// The label overlay of paint modes 0x150 and 0x160 (with ShowLabels): the
// label plane (section size) reduced into the scratch plane (the target
// rectangle's size, in surface pixels) so that thin labels survive, and
// drawn at the rectangle in label colours for stretch class 0. Nothing is
// drawn for a rectangle as wide or as tall as the section.
int PaintLabelOverlay(CDisplayBitmap* surface, const RECT& target, CRowBuffer* labels, CRowBuffer* scratch,
                      const CRenderParameters* parameters, CImageDataStore* store, BOOL silent);

// Profiles along straight lines (X, Y, Z, T in index units): interpolated
// doubles of 8- and 12-bit channels, and the values of float channels;
// along polylines and cubic Bezier chains (3k + 1 control points) at one
// time point, with the points' coordinates. Heap blocks the caller frees;
// each out pointer but the count may be null.
int GetLineProfileInterpolated(double** values, int* count, double* step, CImageDataStore* store, int channel,
                               const double from[4], const double to[4], BOOL silent);
int GetLineProfileFloat(double** values, int* count, double* step, CImageDataStore* store, int channel,
                        const double from[4], const double to[4], BOOL silent);
int GetPolylineProfile(int** values, double** xs, double** ys, double** zs, int* count, double* step,
                       CImageDataStore* store, int channel, const double* x, const double* y, const double* z, int n,
                       int time, BOOL silent);
int GetBezierProfile(int** values, double** xs, double** ys, double** zs, int* count, double* step,
                     CImageDataStore* store, int channel, const double* x, const double* y, const double* z, int n,
                     int time, BOOL silent);

// The analysis views' names of the measurement and mask entries above.
// Area (square metres), deviation and mean of the channel's pixels between
// the display's limits inside the region plane (paint modes 0x0D0, 0x1C0).
inline int ComputeAreaStatistics(CRowBuffer* combined, CRowBuffer* classes, CRowBuffer* region,
                                 const CRenderParameters* parameters, CImageDataStore* store, int channel,
                                 double* area, double* deviation, double* mean, BOOL silent) {
  return MeasureThresholdArea(combined, classes, region, parameters, store, channel, area, deviation, mean, silent);
}
// An overlay's region mask as the section-size region plane (0x00 inside).
inline int ConvertRegionMaskToBuffer(CRowBuffer* plane, const CRenderParameters* parameters, CImageDataStore* store,
                                     const BYTE* mask, const RECT& rect, BOOL silent) {
  return FillOverlayFromMask(plane, parameters, store, mask, static_cast<int>(rect.left), static_cast<int>(rect.top),
                             static_cast<int>(rect.right), static_cast<int>(rect.bottom), silent);
}
// A region mask of the scatter diagram as its 256 x 256 plane (0x00 inside).
inline int RenderRegionMask(CRowBuffer* plane, const BYTE* mask, const RECT& rect, BOOL silent) {
  return FillPlaneFromMask(plane, mask, static_cast<int>(rect.left), static_cast<int>(rect.top),
                           static_cast<int>(rect.right), static_cast<int>(rect.bottom), 0, 0, 256, 256, silent);
}
// The image mask of the pixels whose pair lies in the scatter region.
inline int MarkScatterRegionInImage(CRowBuffer* imageMask, CRowBuffer* scatterRegion,
                                    const CRenderParameters* parameters, CImageDataStore* store, int threshold1,
                                    int threshold2, BOOL silent) {
  return ComputeColocalisationMap(imageMask, scatterRegion, parameters, parameters, store, threshold1, threshold2,
                                  silent);
}
// The image mask of the quadrant above both thresholds (in 255ths).
inline int MarkQuadrantInImage(CRowBuffer* imageMask, const CRenderParameters* parameters, CImageDataStore* store,
                               int threshold1, int threshold2, BOOL silent) {
  return ComputeThresholdImage(imageMask, parameters, store, threshold1, threshold2, silent);
}
// The classes of the channel's section against its thresholds.
inline int BuildThresholdMask(CRowBuffer* plane, const CRenderParameters* parameters, CImageDataStore* store,
                              int channel, BOOL silent) {
  return ComputeRangeIndicator(plane, parameters, store, channel, silent);
}
