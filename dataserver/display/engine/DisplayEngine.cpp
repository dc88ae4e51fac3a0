/*
 * Adapts the engine interface to the free functions that paint, map and measure, and keeps no
 * state of its own. Most methods only rearrange arguments. The two mapping methods convert between
 * a point on the section and four indices X, Y, Z, T, using kAxes to find the two indices the
 * point stands for.
 */
#include "dataserver/display/engine/DisplayEngine.h"

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/EngineStoreAccess.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/MeasureWorkers.h"

namespace {
// The row is the axis pair, the columns its horizontal and vertical axis, with 0 to 3 for X, Y, Z,
// T. Pair 1 is {0, 2}: X across and Z down. The order has to match the numbers
// RenderParams::AxisPair returns.
constexpr int kAxes[12][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 3},
                              {2, 0}, {2, 1}, {2, 3}, {3, 0}, {3, 1}, {3, 2}};
// Null parameters count as pair 0, the XY section.
int PairOf(const CDisplayParameters* p) { return p ? RenderParams::AxisPair(*p) : 0; }
}  // namespace

int CDisplayEngine::IsStoreReadable(CImageDataStore* store) {
  if (!store) return 0;
  CEngineStoreAccess access(store);
  return access.Locked() && CheckRenderGeometry(&access.Geometry(), 1);
}

int CDisplayEngine::RenderDisplayBitmap(CDisplayBitmap* bitmap, CRowBuffer* rowBuffer, CRowBuffer* secondRowBuffer,
                                        CImageDataStore* store, CDisplayParameters* parameters,
                                        double horizontalScale, WORD, BOOL silent) {
  return PaintImage(bitmap, rowBuffer, secondRowBuffer, store, parameters, horizontalScale, silent);
}

int CDisplayEngine::GetImageExtent(RECT* out, CDisplayParameters* parameters, CImageDataStore* store, int kind,
                                   double scale, BOOL silent) {
  return GetPaintRect(out, parameters, store, kind, scale, silent);
}

int CDisplayEngine::MapImageToOutput(double values[4], POINT in, POINT* out, CDisplayParameters* parameters,
                                     CImageDataStore* store, double scale, BOOL silent) {
  // The point overrides the two section axes and values supplies the others. For pair 1, values
  // {5, 9, 2, 4} and in (30, 7) give {30, 9, 7, 4}. With null values the other axes stay 0;
  // fractions are cut off.
  int idx[4] = {0, 0, 0, 0};
  for (int a = 0; values && a < 4; ++a) idx[a] = static_cast<int>(values[a]);
  const int pair = PairOf(parameters);
  if (pair <= 11) {
    idx[kAxes[pair][0]] = in.x;
    idx[kAxes[pair][1]] = in.y;
  }
  return ImageToScreen(out, idx[0], idx[1], idx[2], idx[3], parameters, store, scale, silent);
}

int CDisplayEngine::MapOutputToImage(double values[4], POINT in, POINT* out, CDisplayParameters* parameters,
                                     CImageDataStore* store, double scale, BOOL silent) {
  int idx[4] = {0, 0, 0, 0};
  for (int a = 0; values && a < 4; ++a) idx[a] = static_cast<int>(values[a]);
  // On failure neither values nor out has been written.
  if (!ScreenToImage(&idx[0], &idx[1], &idx[2], &idx[3], in, parameters, store, scale, silent)) return 0;
  for (int a = 0; values && a < 4; ++a) values[a] = idx[a];
  const int pair = PairOf(parameters);
  if (out && pair <= 11) *out = POINT{idx[kAxes[pair][0]], idx[kAxes[pair][1]]};
  return 1;
}

int CDisplayEngine::ScaleCoordinate(int outputSpan, int windowSpan, int value) {
  // The product is formed in 64 bits, so it cannot overflow before the division. A value of 50
  // with outputSpan 100 and windowSpan 200 gives 100; a zero divisor gives 0.
  return outputSpan ? static_cast<int>(static_cast<long long>(value) * windowSpan / outputSpan) : 0;
}

int CDisplayEngine::UnscaleCoordinate(int windowSpan, int outputSpan, int value) {
  return windowSpan ? static_cast<int>(static_cast<long long>(value) * outputSpan / windowSpan) : 0;
}

int CDisplayEngine::GetLineProfile(int** values, int* count, CImageDataStore* store, int channel,
                                   const double from[4], const double to[4], BOOL silent) {
  // The leading :: selects the free function; without it the name would find this method. The null
  // means no step is wanted.
  return ::GetLineProfile(values, count, nullptr, store, channel, from, to, silent);
}

int CDisplayEngine::RenderOverlayPass(CDisplayBitmap* composition, int xOffset, int yOffset, const RECT& viewExtent,
                                      CRowBuffer* rowBuffer, CRowBuffer* lambdaBuffer, CDisplayParameters* parameters,
                                      CImageDataStore* store, BOOL silent) {
  // Only the size of viewExtent counts; the offsets alone place the rectangle.
  const RECT target{xOffset, yOffset, xOffset + viewExtent.right - viewExtent.left,
                    yOffset + viewExtent.bottom - viewExtent.top};
  return PaintLabelOverlay(composition, target, rowBuffer, lambdaBuffer, parameters, store, silent);
}

int CDisplayEngine::ComputeIsoLines(CRowBuffer* plane, CImageDataStore* heightMap, const double levels[4],
                                    BOOL silent) {
  // The map's own XY plane, whatever section the view shows.
  const CDisplayParameters xy;
  return ::ComputeContourLines(plane, &xy, heightMap, 0, 0, 0, levels, silent);
}

IDisplayRenderingEngine* InstallDisplayEngine() {
  // A function-local static is built once and lasts until the process ends, so the installed
  // pointer stays valid and a repeated call installs the same object.
  static CDisplayEngine engine;
  return SetDisplayRenderingEngine(&engine);
}
