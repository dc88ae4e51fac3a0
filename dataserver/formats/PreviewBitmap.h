#pragma once
// The pictures the file dialog previews: an image fitted into the dialog's
// box keeping its aspect, as a bottom-up DIB section, 8 bits with a colour
// table or 24 bits. The caller owns the returned bitmap.
#include <cstdint>

#include "platform/win/gdi/GdiTypes.h"

struct PreviewSize {
  int64_t width = 1, height = 1;
};

// width x height fitted into the box: the side that would stand out is
// shortened (truncated, at least 1), the other fills the box.
PreviewSize FitPreviewBox(int64_t width, int64_t height, int boxWidth, int boxHeight);

// The section and its rows; null on failure. An 8-bit section gets the 256
// colours given, or a grey ramp without them.
HBITMAP CreatePreviewSection(const PreviewSize& size, bool colour, const RGBQUAD* colours, BYTE** rows,
                             uint64_t* stride);
