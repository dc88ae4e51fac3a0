/*
 * Moves region pixels through the rendering functions ExtractRegionPixels and InsertRegionPixels,
 * behind an engine that can be exchanged. Current() reads g_installed anew at each call, so an
 * Install() shows in the next Current(), while a reference obtained earlier still names the
 * earlier engine.
 */
#include "dataserver/views/base/RegionPixelEngine.h"

#include "dataserver/display/DisplayParameters.h"
#include "dataserver/display/engine/EngineEntryPoints.h"

namespace {

class RenderingRegionEngine final : public IRegionPixelEngine {
 public:
  BOOL Extract(RegionPixelBlock* out, CDisplayParameters& parameters, CImageDataStore& store, const DWORD* mask,
               const RECT& rect, BOOL cut) override {
    // Filled here and moved out on success alone, so a failed extraction leaves *out as it was.
    RegionPixelBlock block;
    if (!out || !ExtractRegionPixels(&block.data, &block.types, &block.count, &parameters, &store,
                                     reinterpret_cast<const BYTE*>(mask), rect.left, rect.top, rect.right,
                                     rect.bottom, cut, TRUE))
      return FALSE;
    *out = std::move(block);
    return TRUE;
  }
  BOOL Insert(const RegionPixelBlock& pixels, const DWORD* mask, const RECT& rect, CDisplayParameters& parameters,
              CImageDataStore& store) override {
    return InsertRegionPixels(pixels.data, pixels.types, pixels.count, reinterpret_cast<const BYTE*>(mask),
                              rect.left, rect.top, rect.right, rect.bottom, &parameters, &store, TRUE)
               ? TRUE
               : FALSE;
  }
};

IRegionPixelEngine* g_installed = nullptr;

}  // namespace

IRegionPixelEngine& IRegionPixelEngine::Rendering() {
  static RenderingRegionEngine engine;
  return engine;
}

IRegionPixelEngine& IRegionPixelEngine::Current() { return g_installed ? *g_installed : Rendering(); }

IRegionPixelEngine* IRegionPixelEngine::Install(IRegionPixelEngine* engine) {
  // A null result means that the rendering engine was in use; passing the result back restores
  // what was there, nested installs in reverse order.
  IRegionPixelEngine* previous = g_installed;
  g_installed = engine;
  return previous;
}
