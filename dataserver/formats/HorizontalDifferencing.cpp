/*
 * Replaces each sample by its difference from the left neighbour, or sums the differences back,
 * restarting at every row.
 */
#include "dataserver/formats/HorizontalDifferencing.h"

#include <cstdint>

namespace {

template <class T>
void Difference(T* data, size_t width, size_t rows) {
  for (size_t r = 0; r < rows; ++r) {
    T* row = data + r * width;
    // Runs right to left so that row[i - 1] is still the original sample. Bytes 10, 12, 11 become
    // 10, 2, 255; the wrap is intended.
    for (size_t i = width; i-- > 1;) row[i] = static_cast<T>(row[i] - row[i - 1]);
  }
}

template <class T>
void Integrate(T* data, size_t width, size_t rows) {
  for (size_t r = 0; r < rows; ++r) {
    T* row = data + r * width;
    // Runs left to right because each sum needs the restored neighbour: 10, 2, 255 gives 10, 12,
    // 11 again.
    for (size_t i = 1; i < width; ++i) row[i] = static_cast<T>(row[i] + row[i - 1]);
  }
}

}  // namespace

void ApplyHorizontalDifferencing(void* data, size_t samplesPerRow, size_t rows, int bytesPerSample) {
  if (bytesPerSample == 1) Difference(static_cast<uint8_t*>(data), samplesPerRow, rows);
  if (bytesPerSample == 2) Difference(static_cast<uint16_t*>(data), samplesPerRow, rows);
}

void UndoHorizontalDifferencing(void* data, size_t samplesPerRow, size_t rows, int bytesPerSample) {
  if (bytesPerSample == 1) Integrate(static_cast<uint8_t*>(data), samplesPerRow, rows);
  if (bytesPerSample == 2) Integrate(static_cast<uint16_t*>(data), samplesPerRow, rows);
}
