#pragma once
// The argument record of the unstretched section renderers and their frame:
// extents, mirroring, row order, clipping and clearing of the target.
//
// Slots: the renderers take channel slots (index -1 = empty) with their data
// types and per-slot tables; the three-channel renderer's slots 0, 1, 2 are
// red, green and blue. Tables: colour tables of 4-byte entries for the
// colour-mixing renderer, byte lookup tables (256 or 4096 entries) for the
// others; palette table 256 entries of blue, green, red, 0.
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/image/ImageMemoryManager.h"

struct SectionRenderArgs {
  BYTE* bits = nullptr;  // target row 0
  int width = 0, height = 0;  // pixels
  int stride = 0;             // bytes per target row
  int bytesPerPixel = 4;      // 3 or 4
  int composeInScratch = 0;   // colour mixing: the target is a locked surface that is only written
  int axisPair = 0;
  int halfSize = 0;
  const CImageGeometry* geometry = nullptr;
  ImageWord* root = nullptr;  // the store's line table
  const int* slotTypes = nullptr;
  const int* slotChannels = nullptr;
  int slotCount = 0;
  int timeIndex = 0, planeIndex = 0, lineIndex = 0, sampleIndex = 0;
  const void* const* slotTables = nullptr;
  const BYTE* paletteTable = nullptr;
  int reverseT = 0, reverseZ = 0, reverseY = 0, reverseX = 0;
  const RECT* clip = nullptr;  // section pixels at full size, right and bottom exclusive
  // The target may be a part of a larger picture: its offset there and the
  // picture's size (0 = the target is the whole picture).
  int partX = 0, partY = 0;
  int fullWidth = 0, fullHeight = 0;
};

// FALSE for an invalid axis pair; else the section extents (halved in half
// size), the mirror flag (reverse flag of the horizontal axis) and the row
// order flag (reverse flag of the vertical axis).
BOOL ResolveAxisPair(int* width, int* height, int* mirror, int* rowOrder, int axisPair,
                     const CImageGeometry& geometry, int reverseX, int reverseY, int reverseZ, int reverseT,
                     int halfSize);

// The frame of one section paint, in the coordinates of the whole picture;
// only the target's part of it is written.
struct SectionFrame {
  int W = 0, H = 0;  // section extents (H limited to the picture height)
  int mirror = 0, rowOrder = 0;
  int left = 0, right = 0, clearRight = 0;  // picture columns
  int top = 0, bottom = 0;                   // section rows drawn (inside the part)
  int sectionBottom = 0, clearBottom = 0;    // section rows
  // Source columns drawn and the target column of the row's first pixel;
  // only columns that land inside the target are drawn.
  int srcLeft = 0, srcRight = 0, dataColumn = 0;
  int n = 0;  // pixels per row
  int fullHeight = 0;
  int partX = 0, partY = 0, partWidth = 0, partHeight = 0;

  int PictureRow(int r) const { return rowOrder ? r : fullHeight - 1 - r; }
  BYTE* TargetRow(const SectionRenderArgs& a, int r) const {
    return a.bits + static_cast<ptrdiff_t>(PictureRow(r) - partY) * a.stride;
  }
  // Clears picture columns right .. clearRight-1 of a target row.
  void ClearRowTail(const SectionRenderArgs& a, BYTE* row) const;
  // Clears section rows sectionBottom .. clearBottom-1 in columns left .. clearRight-1.
  void ClearBelow(const SectionRenderArgs& a) const;
};

enum SectionFrameResult { kFrameInvalid = 0, kFrameReady = 1, kFrameEmpty = 2 };
// Steps 1 to 4 of every section renderer: an empty geometry or target clears
// the target (kFrameEmpty), an invalid axis pair writes nothing.
SectionFrameResult BeginSectionFrame(const SectionRenderArgs& a, SectionFrame* f);
