#pragma once
// The per-line composition of the stretch renderers: one output line of n
// pixels from each used slot's current and next source line at a weight,
// for the four members (colour mix, channel sum, single channel, three
// channel). Pixels are written leftmost first (mirrored: the last source
// element first) at `px`, `bpp` bytes apart, colour bytes only.
#include "dataserver/display/engine/StretchRenderArgs.h"

enum StretchMember { kStretchMix, kStretchSum, kStretchSingle, kStretchThree };

// Whether slot s takes part in the member's composition.
bool StretchSlotUsed(const StretchRenderArgs& a, StretchMember member, int s);
// The scratch bytes of the member's accumulator for n pixels.
size_t StretchAccumulatorBytes(StretchMember member, int n);
// Composes n pixels into px; false where the member draws nothing (a single
// 12-bit channel without a lookup table), leaving px as it was.
bool ComposeStretchLine(const StretchRenderArgs& a, StretchMember member, const void* const* current,
                        const void* const* next, int w, int n, BYTE* px, int bpp, bool mirrored, void* accumulator);
