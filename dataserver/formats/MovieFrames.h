#pragma once
// What the movie formats share: the image window's renderings of a
// window-image export as 24-bit rows, and the preview of one decoded frame.
// Decoded frames are rows of `width` pixels, top row first: one byte (an
// index) per pixel for indexed frames, blue, green, red and a fourth byte for
// colour frames.
#include <cstdint>
#include <vector>

#include "platform/base/WinTypes.h"

class CRecordingViewManager;
struct CExportSettings;

// The image window's rendering (t, z) of the settings' window export mode,
// or null for another mode or when the window gives none.
HBITMAP RenderExportFrame(CRecordingViewManager& window, const CExportSettings& settings, int t, int z);

// The rows of a single-plane 24-bit bitmap, bottom-up and padded to 4
// bytes; false for any other bitmap. The bitmap is deleted.
bool TakeBitmapRows(HBITMAP bitmap, LONG& width, LONG& height, std::vector<uint8_t>& rows);

// The frame fitted into box width x box height keeping its proportions (the
// shorter side at least 1 pixel), nearest-neighbour sampled: 24-bit for
// colour frames, else 8-bit with `palette` (256 x blue, green, red, 0) or a
// grey ramp. The box is fitted to fitWidth x fitHeight when they are given
// (a movie's largest frame), else to the frame; the frame's own size is
// sampled into it either way. The caller deletes it; null on failure.
HBITMAP MakeFramePreview(const uint8_t* frame, uint32_t width, uint32_t height, bool colour, const uint8_t* palette,
                         int boxWidth, int boxHeight, uint32_t fitWidth = 0, uint32_t fitHeight = 0);
