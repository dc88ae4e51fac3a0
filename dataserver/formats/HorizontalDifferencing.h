#pragma once
// The horizontal-differencing predictor of TIFF image strips, in place over
// rows of 1- or 2-byte samples (native byte order); other sample sizes are
// left as they are.
#include <cstddef>

void ApplyHorizontalDifferencing(void* data, size_t samplesPerRow, size_t rows, int bytesPerSample);
void UndoHorizontalDifferencing(void* data, size_t samplesPerRow, size_t rows, int bytesPerSample);
