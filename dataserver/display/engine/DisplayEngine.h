#pragma once
// CDisplayEngine: the display rendering engine behind the image painter's
// seam. It forwards the painter's calls to the checked entry points:
//   RenderDisplayBitmap  PaintImage (the bitmap's visible part as surface, the
//                        row buffer as overlay plane, the second buffer as
//                        scatter background, the horizontal scale as zoom)
//   GetImageExtent       GetPaintRect, kinds 0, 1, 2
//   MapImageToOutput     ImageToScreen: `in` holds the indices of the
//                        section's horizontal (x) and vertical (y) axis,
//                        values[0..3] X, Y, Z, T for the two other axes;
//                        `out` the bitmap point
//   MapOutputToImage     ScreenToImage: `in` the bitmap point; `out` the
//                        indices of the horizontal and vertical axis, and
//                        values[0..3] X, Y, Z, T with the section's axes set
//   RenderOverlayPass    PaintLabelOverlay (label plane = row buffer, scratch
//                        plane = lambda buffer) at (x offset, 0), the view's size
//   IsStoreReadable      the store locks and its geometry can be painted
//   GetLineProfile       the straight-line profile entry point
//   ComputeIsoLines      ComputeContourLines of channel 0, time 0, plane 0
//
// One process-wide instance; InstallDisplayEngine puts it behind the seam
// (the data server module calls it when loaded, tests in their fixture).
#include "dataserver/display/DisplayRenderingEngine.h"

class CDisplayEngine final : public IDisplayRenderingEngine {
 public:
  int IsStoreReadable(CImageDataStore* store) override;
  int RenderDisplayBitmap(CDisplayBitmap* bitmap, CRowBuffer* rowBuffer, CRowBuffer* secondRowBuffer,
                          CImageDataStore* store, CDisplayParameters* parameters, double horizontalScale,
                          WORD verticalScale, BOOL silent) override;
  int GetImageExtent(RECT* out, CDisplayParameters* parameters, CImageDataStore* store, int kind, double scale,
                     BOOL silent) override;
  int MapImageToOutput(double values[4], POINT in, POINT* out, CDisplayParameters* parameters,
                       CImageDataStore* store, double scale, BOOL silent) override;
  int MapOutputToImage(double values[4], POINT in, POINT* out, CDisplayParameters* parameters,
                       CImageDataStore* store, double scale, BOOL silent) override;
  int ScaleCoordinate(int outputSpan, int windowSpan, int value) override;
  int UnscaleCoordinate(int windowSpan, int outputSpan, int value) override;
  int GetLineProfile(int** values, int* count, CImageDataStore* store, int channel, const double from[4],
                     const double to[4], BOOL silent) override;
  int RenderOverlayPass(CDisplayBitmap* composition, int xOffset, int yOffset, const RECT& viewExtent, CRowBuffer* rowBuffer,
                        CRowBuffer* lambdaBuffer, CDisplayParameters* parameters, CImageDataStore* store,
                        BOOL silent) override;
  int ComputeIsoLines(CRowBuffer* plane, CImageDataStore* heightMap, const double levels[4], BOOL silent) override;
};

// Installs the process's engine behind the seam; returns the one it replaced.
IDisplayRenderingEngine* InstallDisplayEngine();
