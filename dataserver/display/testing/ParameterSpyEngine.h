#pragma once
// Test double of the display rendering engine for painters of real stores
// whose samples the test does not look at: every readable store is an image
// of a fixed size rendered in one colour, and the display parameters of the
// last render are kept for the test to check. Installed for its life.
#include "dataserver/display/DisplayParameters.h"
#include "dataserver/display/DisplayRenderingEngine.h"

class ParameterSpyEngine final : public IDisplayRenderingEngine {
 public:
  ParameterSpyEngine(int width, int height, COLORREF colour)
      : width_(width), height_(height), colour_(colour), previous_(SetDisplayRenderingEngine(this)) {}
  ~ParameterSpyEngine() override { SetDisplayRenderingEngine(previous_); }
  ParameterSpyEngine(const ParameterSpyEngine&) = delete;
  ParameterSpyEngine& operator=(const ParameterSpyEngine&) = delete;

  // The parameters of the last render (a copy of the mode word and positions).
  DWORD lastDisplayMode = 0;
  int lastSectionX = -1, lastSectionY = -1, lastSectionZ = -1, lastTimeIndex = -1, lastPlane = -1;
  int renders = 0;
  // The rendered store (only for comparing) and its first channel colours.
  const CImageDataStore* lastStore = nullptr;
  COLORREF lastColours[3] = {0, 0, 0};

  int IsStoreReadable(CImageDataStore* store) override { return store != nullptr; }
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
  int RenderOverlayPass(CDisplayBitmap* composition, int xOffset, int yOffset, const RECT& viewExtent, CRowBuffer* rowBuffer,
                        CRowBuffer* lambdaBuffer, CDisplayParameters* parameters, CImageDataStore* store,
                        BOOL silent) override;

 private:
  int width_, height_;
  COLORREF colour_;
  IDisplayRenderingEngine* previous_;
};
