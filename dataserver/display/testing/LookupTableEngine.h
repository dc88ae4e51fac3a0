#pragma once
// Test double of the display rendering engine: a store is a grey image of
// 8-bit samples shown through a 256-entry lookup table, scaled by nearest
// sample. Stores are the addresses of TestImage records (never dereferenced
// as stores). Installed for its life; counts what it is asked.
#include <array>
#include <vector>

#include "dataserver/display/DisplayRenderingEngine.h"

struct TestImage {
  int width = 0, height = 0;
  std::vector<BYTE> samples;          // rows top first
  std::array<COLORREF, 256> table{};  // sample value to colour
  bool readable = true;

  CImageDataStore* Store() { return reinterpret_cast<CImageDataStore*>(this); }
  COLORREF ColourAt(int x, int y) const { return table[samples[static_cast<std::size_t>(y) * width + x]]; }
};

class LookupTableEngine final : public IDisplayRenderingEngine {
 public:
  LookupTableEngine() : previous_(SetDisplayRenderingEngine(this)) {}
  ~LookupTableEngine() override { SetDisplayRenderingEngine(previous_); }
  LookupTableEngine(const LookupTableEngine&) = delete;
  LookupTableEngine& operator=(const LookupTableEngine&) = delete;

  int renders = 0, secondPasses = 0;
  // Where the last second pass placed the view's corner in the composition.
  POINT lastPassOffset{-1, -1};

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
  int RenderOverlayPass(CDisplayBitmap* composition, int xOffset, int yOffset, const RECT& viewExtent, CRowBuffer* rowBuffer,
                        CRowBuffer* lambdaBuffer, CDisplayParameters* parameters, CImageDataStore* store,
                        BOOL silent) override;

 private:
  IDisplayRenderingEngine* previous_;
};
