#pragma once
// The display rendering engine as the image painter uses it: rendering a
// store's current view into a display bitmap, the extents of that view, and
// the mapping of points between image, output and window coordinates. The
// engine is its own subsystem; it installs itself here (tests install a
// double), and without one the painter cannot paint.
//
// The engine is process-wide and must stay installed while painters use it.
// Calls come from the painting view's thread.
#include "platform/base/WinTypes.h"

class CImageDataStore;
class CDisplayBitmap;
class CDisplayParameters;
class CRowBuffer;

class IDisplayRenderingEngine {
 public:
  enum ExtentKind { kViewExtent = 0, kOutputExtent = 1, kSourceExtent = 2 };

  virtual ~IDisplayRenderingEngine() = default;
  // Whether the store can be read over its whole size.
  virtual int IsStoreReadable(CImageDataStore* store) = 0;
  // Renders the current mode's view of the store into the bitmap's visible part (GetBits/GetStride).
  virtual int RenderDisplayBitmap(CDisplayBitmap* bitmap, CRowBuffer* rowBuffer, CRowBuffer* secondRowBuffer,
                                  CImageDataStore* store, CDisplayParameters* parameters, double horizontalScale,
                                  WORD verticalScale, BOOL silent) = 0;
  // Kind 0 the view extent, 1 the output extent at the scale, 2 the source extent (pixels).
  virtual int GetImageExtent(RECT* out, CDisplayParameters* parameters, CImageDataStore* store, int kind,
                             double scale, BOOL silent) = 0;
  virtual int MapImageToOutput(double values[4], POINT in, POINT* out, CDisplayParameters* parameters,
                               CImageDataStore* store, double scale, BOOL silent) = 0;
  virtual int MapOutputToImage(double values[4], POINT in, POINT* out, CDisplayParameters* parameters,
                               CImageDataStore* store, double scale, BOOL silent) = 0;
  // One coordinate from output to window and back.
  virtual int ScaleCoordinate(int outputSpan, int windowSpan, int value) = 0;
  virtual int UnscaleCoordinate(int windowSpan, int outputSpan, int value) = 0;
  // The channel's values along the straight line from `from` to `to` (X, Y,
  // Z, T in index units) through the store's lookup tables: a heap array of
  // *count values the caller frees. -1 when the engine offers no profiles.
  virtual int GetLineProfile(int** values, int* count, CImageDataStore* store, int channel, const double from[4],
                             const double to[4], BOOL silent) {
    (void)values, (void)count, (void)store, (void)channel, (void)from, (void)to, (void)silent;
    return -1;
  }
  // Iso-line marks of the height map's first plane (XY) into `plane`:
  // levels are step, offset, lower and upper limit in metres. -1 when the
  // engine offers none.
  virtual int ComputeIsoLines(CRowBuffer* plane, CImageDataStore* heightMap, const double levels[4], BOOL silent) {
    (void)plane, (void)heightMap, (void)levels, (void)silent;
    return -1;
  }
  // The second pass into the composition bitmap of the modes with a row
  // buffer; the offsets place the view's corner in the composition.
  virtual int RenderOverlayPass(CDisplayBitmap* composition, int xOffset, int yOffset, const RECT& viewExtent,
                                CRowBuffer* rowBuffer, CRowBuffer* lambdaBuffer, CDisplayParameters* parameters,
                                CImageDataStore* store, BOOL silent) = 0;
};

// Installs the engine (null removes it); returns the previous one.
IDisplayRenderingEngine* SetDisplayRenderingEngine(IDisplayRenderingEngine* engine);
IDisplayRenderingEngine* GetDisplayRenderingEngine();
