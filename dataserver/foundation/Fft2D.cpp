/*
 * Computes a complex 2D transform as many 1D transforms that share precomputed tables. Fft2D makes
 * one set of sine, cosine and reordering tables for the row length and one for the column length,
 * runs Fft1D on the rows where they lie, then copies each column into a pair of buffers,
 * transforms it there and copies it back. The direction enters only through the sign of the table
 * angles, so Fft1D itself knows nothing of it and its tables must match its length.
 */
#include "dataserver/foundation/Fft2D.h"

#include <cmath>
#include <utility>

int MakeFftTables(int log2Count, int direction, CFloatArray& sine, CFloatArray& cosine, CIntArray& bitReversal) {
  // The upper limit of 30 keeps 1 << log2Count inside a signed int; a log2Count of 0 gives tables
  // of one entry.
  if (log2Count < 0 || log2Count > 30) return 0;
  const int count = 1 << log2Count;
  if (!sine.Create(count) || !cosine.Create(count) || !bitReversal.Create(count)) return 0;
  const long double twoPi = 4.0L * std::acos(0.0L);
  const long double delta = (direction ? 1.0L : -1.0L) * twoPi / count;
  for (int j = 0; j < count; ++j) {
    sine.GetData()[j] = static_cast<float>(std::sin(j * delta));
    cosine.GetData()[j] = static_cast<float>(std::cos(j * delta));
    int reversed = 0;
    // Mirrors the low log2Count bits of j: with log2Count 3, j = 3 (011) becomes 6 (110) and j = 1
    // becomes 4.
    for (int bit = 0; bit < log2Count; ++bit) reversed |= ((j >> bit) & 1) << (log2Count - 1 - bit);
    bitReversal.GetData()[j] = reversed;
  }
  return 1;
}

// Decimation in frequency: natural-order input, bit-reversed result, then
// reordered.
void Fft1D(float* real, float* imag, int log2Count, const float* sine, const float* cosine, const int* bitReversal) {
  const int count = 1 << log2Count;
  int stride = 1;
  for (int length = count; length >= 2; length /= 2, stride *= 2) {
    // At every stage length * stride equals count, so entry j * stride holds the angle for j /
    // length and one table serves all stages. For count 8 the second stage has length 4 and stride
    // 2 and reads entries 0 and 2.
    const int half = length / 2;
    for (int j = 0; j < half; ++j) {
      const float e = sine[j * stride];
      const float f = cosine[j * stride];
      for (int block = 0; block < count; block += length) {
        const int a = block + j;
        const int c = a + half;
        const float dr = real[a] - real[c];
        const float di = imag[a] - imag[c];
        real[a] += real[c];
        imag[a] += imag[c];
        // The difference is multiplied by cosine + i sine; dr and di were taken before the sums
        // overwrote real[a] and imag[a].
        real[c] = f * dr - e * di;
        imag[c] = f * di + e * dr;
      }
    }
  }
  for (int j = 0; j < count; ++j) {
    const int k = bitReversal[j];
    // Each pair is swapped once, from its lower index; without the test the second visit would
    // undo the swap.
    if (j < k) {
      std::swap(real[j], real[k]);
      std::swap(imag[j], imag[k]);
    }
  }
}

int Fft2D(float** real, float** imag, int log2Width, int log2Height, int direction) {
  if (log2Width >= 31 || log2Height >= 31 || log2Width < 0 || log2Height < 0) return 0;
  CFloatArray rowSine, rowCosine, columnSine, columnCosine;
  CIntArray rowOrder, columnOrder;
  // Both table sets are made before any value changes, so a 0 from these two calls leaves the
  // input as it was.
  if (!MakeFftTables(log2Width, direction, rowSine, rowCosine, rowOrder)) return 0;
  if (!MakeFftTables(log2Height, direction, columnSine, columnCosine, columnOrder)) return 0;
  const int width = 1 << log2Width;
  const int height = 1 << log2Height;
  for (int row = 0; row < height; ++row)
    Fft1D(real[row], imag[row], log2Width, rowSine.GetData(), rowCosine.GetData(), rowOrder.GetData());
  CFloatArray columnReal, columnImag;
  if (!columnReal.Create(height) || !columnImag.Create(height)) return 0;
  float* cr = columnReal.GetData();
  float* ci = columnImag.GetData();
  for (int column = 0; column < width; ++column) {
    // Fft1D needs contiguous values, while a column is spread over separately addressed rows.
    for (int row = 0; row < height; ++row) {
      cr[row] = real[row][column];
      ci[row] = imag[row][column];
    }
    Fft1D(cr, ci, log2Height, columnSine.GetData(), columnCosine.GetData(), columnOrder.GetData());
    for (int row = 0; row < height; ++row) {
      real[row][column] = cr[row];
      imag[row][column] = ci[row];
    }
  }
  return 1;
}
