#pragma once
// A region pixel engine for tests of the all-or-nothing rule.
#include "dataserver/views/base/RegionPixelEngine.h"

// The rendering engine, except that call number `failAt` (from 1) fails
// after doing its damage: a failing cut still clears, a failing insert
// still writes.
class FailingRegionEngine final : public IRegionPixelEngine {
 public:
  explicit FailingRegionEngine(int failAt) : failAt_(failAt), previous_(Install(this)) {}
  ~FailingRegionEngine() { Install(previous_); }
  BOOL Extract(RegionPixelBlock* out, CDisplayParameters& p, CImageDataStore& store, const DWORD* mask,
               const RECT& rect, BOOL cut) override {
    const BOOL done = Rendering().Extract(out, p, store, mask, rect, cut);
    return Fails() ? FALSE : done;
  }
  BOOL Insert(const RegionPixelBlock& pixels, const DWORD* mask, const RECT& rect, CDisplayParameters& p,
              CImageDataStore& store) override {
    const BOOL done = Rendering().Insert(pixels, mask, rect, p, store);
    return Fails() ? FALSE : done;
  }
  int calls = 0;

 private:
  bool Fails() { return ++calls == failAt_; }
  int failAt_;
  IRegionPixelEngine* previous_;
};

