#pragma once
// Derived images of an XY section (axis pair 0 only): the edge image of
// channel 0, time 0, plane 0 written into a second store of the same
// section size, and contour marks of a height-coded channel in a byte
// plane. Run under the stores' locks; report nothing, return 1 or 0.
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/image/ImageMemoryManager.h"

// Each inner pixel (not 0 in the source) becomes the strongest step around
// it: max(10 * max(|up - down|, |right - left|), 7 * max of the diagonal
// steps), scaled to the destination's width; borders are 0. Type 1 channels
// are bytes, any other 16-bit words used as stored.
int RenderEdgeImage(ImageWord* destination, const CImageGeometry& destinationGeometry, ImageWord* source,
                    const CImageGeometry& sourceGeometry, int axisPair);

// Marks where the quantised level changes between neighbours: output
// (x - 1, r) for a change from x - 1 to x, (x, r - 1) for a change from row
// r - 1 to r, each 0x80 + (the larger level mod 128); 0 elsewhere. Level of
// a value v: floor(clamp((v - offset) / step, (low N - offset) / step,
// (high N - offset) / step)), N = 256 or 4096.
int RenderContourLines(BYTE* const* rows, int width, int height, int axisPair, ImageWord* root,
                       const CImageGeometry& geometry, int channel, int time, int plane, double step, double offset,
                       double low, double high);
