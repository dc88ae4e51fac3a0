#pragma once
// IRegionPixelEngine: how region pixels are moved: taken from under a mask
// (cleared with cut) and written back under it, in the section at the
// display's positions. The rendering engine does it; tests put a double in
// its place to make a step fail.
//
// Ownership: the installed engine is not owned and outlives its use.
// Threads: the user-interface thread.
#include "dataserver/document/RegionPixelBlock.h"

class CDisplayParameters;
class CImageDataStore;

class IRegionPixelEngine {
 public:
  virtual BOOL Extract(RegionPixelBlock* out, CDisplayParameters& parameters, CImageDataStore& store,
                       const DWORD* mask, const RECT& rect, BOOL cut) = 0;
  virtual BOOL Insert(const RegionPixelBlock& pixels, const DWORD* mask, const RECT& rect,
                      CDisplayParameters& parameters, CImageDataStore& store) = 0;

  // The engine in use (the rendering engine's unless one was installed).
  static IRegionPixelEngine& Current();
  // Installs an engine (null: the rendering engine's); returns the previous one.
  static IRegionPixelEngine* Install(IRegionPixelEngine* engine);
  // The rendering engine's.
  static IRegionPixelEngine& Rendering();

 protected:
  ~IRegionPixelEngine() = default;
};
