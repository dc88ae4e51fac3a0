#pragma once
// The per-line composition of the stretch renderers: one output line of n
// pixels from each used slot's current and next source line at a weight,
// for the four members (colour mix, channel sum, single channel, three
// channel). Pixels are written leftmost first (mirrored: the last source
// element first) at `px`, `bpp` bytes apart, colour bytes only.
#include <vector>

#include "dataserver/display/engine/StretchKernels.h"
#include "dataserver/display/engine/StretchRenderArgs.h"

enum StretchMember { kStretchMix, kStretchSum, kStretchSingle, kStretchThree };

// Whether slot s takes part in the member's composition.
bool StretchSlotUsed(const StretchRenderArgs& a, StretchMember member, int s);
// The scratch bytes of the member's accumulator for n pixels.
size_t StretchAccumulatorBytes(StretchMember member, int n);
// The ramps of the colour-mix slots' tables (see FindStretchMixRamp), found
// once a paint: Of(s) null where slot s looks its entries up.
class CStretchMixRamps {
 public:
  CStretchMixRamps(const StretchRenderArgs& a, StretchMember member);
  const StretchMixRamp* const* Of() const { return of_.data(); }

 private:
  std::vector<StretchMixRamp> ramps_;
  std::vector<const StretchMixRamp*> of_;
};
// Composes n pixels into px; false where the member draws nothing (a single
// 12-bit channel without a lookup table), leaving px as it was. ramps: per
// slot, as CStretchMixRamps gives them, or null for none.
bool ComposeStretchLine(const StretchRenderArgs& a, StretchMember member, const void* const* current,
                        const void* const* next, int w, int n, BYTE* px, int bpp, bool mirrored, void* accumulator,
                        const StretchMixRamp* const* ramps = nullptr);
