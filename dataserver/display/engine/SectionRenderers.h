#pragma once
// The unstretched section renderers: a section of the four-dimensional data
// at 1:1 or half size into a 24- or 32-bit target, all with the frame of
// SectionRenderArgs.h. Each returns 1 on success and 0 for an invalid axis
// pair, exhausted scratch memory or a swapped line that cannot be mapped
// (rows already written stay); none reports anything.
#include "dataserver/display/engine/SectionRenderArgs.h"

// Channels mixed through their colour tables (4-byte entries), saturating.
int RenderSectionColor(const SectionRenderArgs& a);
// Slots 0, 1, 2 into the red, green and blue lanes through their lookup tables.
int RenderSectionRgb(const SectionRenderArgs& a);
// The channels' lookup values summed, shown as grey or through the palette.
int RenderSectionSum(const SectionRenderArgs& a);
// Slot 0 alone as grey straight into the target; 0 when mirrored.
int RenderSectionGrey(const SectionRenderArgs& a);

// An 8-bit overlay plane over a painted section: nonzero values take their
// entry of the colour table (256 x {b, g, r, 0}); nothing is cleared.
struct OverlayMaskArgs {
  BYTE* bits = nullptr;
  int width = 0, height = 0, stride = 0, bytesPerPixel = 4;
  int axisPair = 0, halfSize = 0;
  const CImageGeometry* geometry = nullptr;
  BYTE* const* planeRows = nullptr;
  int planeColumns = 0, planeRows_ = 0;
  int reverseT = 0, reverseZ = 0, reverseY = 0, reverseX = 0;
  const BYTE* colorTable = nullptr;
  const RECT* clip = nullptr;
  // As in SectionRenderArgs: the target's offset in a larger picture, and its size (0 = the whole).
  int partX = 0, partY = 0, fullWidth = 0, fullHeight = 0;
};
// 1, also when nothing is drawn; 0 only for an invalid axis pair.
int PaintOverlayMask(const OverlayMaskArgs& a);
