/*
 * Recovers component intensities from detector channels, pixel by pixel. Initialize must come
 * first: it stores the reference, marks the channels it can use and resets cache, gains and
 * offsets. UnmixLine and UnmixFloat sort each pixel's inputs into valid, saturated and empty, and
 * Choose turns that into a matrix, calling ComputeUnmixingMatrix only for a channel mask not in
 * the cache. The matrix row times the inputs, scaled by the gain and shifted by the offset, is
 * clamped to the data range.
 */
#include "scan/destinations/LinearUnmixing.h"

namespace {

bool FillMatrix(CDoubleMatrix& matrix, int rows, int columns, double value) {
  if (!matrix.SetSize(rows, columns)) return false;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) matrix.Row(r)[c] = value;
  return true;
}

}  // namespace

BOOL CLinearUnmixing::Initialize(const CDoubleMatrix& reference) {
  m_cacheUsed = 0;
  // Dropped before anything can fail: until the copy below succeeds the reference has no rows, and
  // the unmix methods refuse a request for outputs.
  m_reference.Free();
  const int rows = reference.GetRows(), columns = reference.GetColumns();
  if (rows <= 0 || columns <= 0 || columns > 32) return FALSE;
  if (!m_cacheKeys.Create(kCacheSize)) return FALSE;
  for (auto& entry : m_cache)
    if (!FillMatrix(entry, rows, columns, 0.0)) return FALSE;
  if (!FillMatrix(m_ones, rows, columns, 1.0) || !FillMatrix(m_zeros, rows, columns, 0.0)) return FALSE;
  if (!m_reference.CopyFrom(&reference)) return FALSE;
  // Shifting a 32-bit value by 32 is undefined, hence the separate case. Three columns give the
  // mask 7.
  m_usable = columns == 32 ? 0xFFFFFFFFu : ((1u << columns) - 1);
  // One negative reference value in any component excludes the channel from the solution. The
  // negated comparison also catches NaN.
  for (int j = 0; j < rows; ++j)
    for (int k = 0; k < columns; ++k)
      if (!(reference.Row(j)[k] >= 0.0)) m_usable &= ~(1u << k);
  m_gains.DefaultElement() = 1.0;
  // Earlier gains and offsets are discarded here, so SetUnmixGain and SetUnmixOffset take effect
  // only when called after Initialize.
  m_gains.Free();
  m_offsets.Free();
  return m_gains.SetSize(rows) && m_offsets.SetSize(rows);
}

BOOL CLinearUnmixing::SetUnmixGain(int component, double gain) { return m_gains.SetAtGrow(component, gain); }

BOOL CLinearUnmixing::SetUnmixOffset(int component, double offset) {
  return m_offsets.SetAtGrow(component, offset);
}

// Solves the normal equations: the inverse of (R * R transposed) times R, with sums over masked
// channels only. For one component with reference (1, 2) and both channels valid, gram is 5 and
// the result (0.2, 0.4), so a pixel (10, 20) gives 10. With channel 0 alone the result is (1, 0),
// which gives 10 again.
BOOL CLinearUnmixing::ComputeUnmixingMatrix(CDoubleMatrix& result, const CDoubleMatrix& reference, DWORD mask) {
  const int c = reference.GetRows(), n = reference.GetColumns();
  CDoubleMatrix gram;
  if (!result.SetSize(c, n) || !gram.SetSize(c, c)) return FALSE;
  for (int r = 0; r < c; ++r)
    for (int j = 0; j < c; ++j) {
      double sum = 0;
      for (int k = 0; k < n; ++k)
        if (mask & (1u << k)) sum += reference.Row(r)[k] * reference.Row(j)[k];
      gram.Row(r)[j] = sum;
    }
  if (FAILED(MatrixInverse(gram))) return TRUE;
  for (int r = 0; r < c; ++r)
    for (int k = 0; k < n; ++k) {
      // Channels outside the mask keep the zero fill from SetSize, so a saturated or empty input
      // adds nothing to the product.
      if (!(mask & (1u << k))) continue;
      double sum = 0;
      for (int j = 0; j < c; ++j) sum += gram.Row(r)[j] * reference.Row(j)[k];
      result.Row(r)[k] = sum;
    }
  return TRUE;
}

// The returned reference may point into the last cache slot, which a later call can overwrite, so
// use it for the current pixel only.
const CDoubleMatrix& CLinearUnmixing::Choose(DWORD valid, int saturated, int empty, int inputs) {
  // Saturation is tested first. With 8 inputs, two saturated channels are still solved around, but
  // three give the ones matrix: the output becomes the plain sum of the inputs and ends at full
  // scale with neutral gain and offset.
  if (4 * saturated > inputs || saturated > 3) return m_ones;
  // Fewer than three valid channels give zeros, so the output is the offset alone.
  if (empty + saturated + 3 > inputs) return m_zeros;
  // Pixels that differ only in unusable channels share one cache entry.
  const DWORD key = valid & m_usable;
  for (int i = 0; i < m_cacheUsed; ++i)
    if (m_cacheKeys.GetAt(i) == key) return m_cache[i];
  int entry = kCacheSize - 1;
  if (m_cacheUsed < kCacheSize) entry = m_cacheUsed++;
  if (!ComputeUnmixingMatrix(m_cache[entry], m_reference, key))
    m_cache[entry].CopyFrom(saturated > empty ? &m_ones : &m_zeros);
  m_cacheKeys.SetAtGrow(entry, key);
  return m_cache[entry];
}

BOOL CLinearUnmixing::UnmixLine(void* const* outputs, int outputCount, const void* const* inputs, int inputCount,
                                int bits, int samples) {
  if (outputCount > m_reference.GetRows() || inputCount > m_reference.GetColumns()) return FALSE;
  if (bits != 8 && bits != 12) return FALSE;
  if (!outputs || !inputs || outputCount < 0 || inputCount < 0) return FALSE;
  const double full = bits == 8 ? 255.0 : 4095.0;
  const double top = full - 1.0;
  const double* gains = m_gains.GetData();
  const double* offsets = m_offsets.GetData();
  for (int i = 0; i < samples; ++i) {
    // x and the bits of `valid` have room for 32 channels; Initialize limits the columns to that
    // and the check above limits inputCount to the columns.
    double x[32];
    DWORD valid = 0;
    int saturated = 0, empty = 0;
    for (int k = 0; k < inputCount; ++k) {
      const unsigned v = bits == 8 ? static_cast<const BYTE*>(inputs[k])[i] : static_cast<const WORD*>(inputs[k])[i];
      x[k] = v;
      if (bits == 8 ? v == 255 : v > 0xFFE) {
        ++saturated;
      } else if (v == 0) {
        ++empty;
      } else {
        valid |= 1u << k;
      }
    }
    const CDoubleMatrix& u = Choose(valid, saturated, empty, inputCount);
    for (int o = 0; o < outputCount; ++o) {
      const double* row = u.Row(o);
      double sum = 0;
      for (int k = 0; k < inputCount; ++k) sum += row[k] * x[k];
      // Offsets are fractions of full scale: 0.1 adds 25.5 for 8 bits and 409.5 for 12 bits.
      const double v = sum * (gains ? gains[o] : 1.0) + (offsets ? offsets[o] : 0.0) * full;
      // Values above full - 1 snap to full scale, the rest is truncated: for 8 bits 254.3 becomes
      // 255 and 253.9 becomes 253. Anything below 1, and NaN, becomes 0.
      const unsigned out = v > top ? static_cast<unsigned>(full) : v >= 1.0 ? static_cast<unsigned>(v) : 0u;
      if (bits == 8)
        static_cast<BYTE*>(outputs[o])[i] = static_cast<BYTE>(out);
      else
        static_cast<WORD*>(outputs[o])[i] = static_cast<WORD>(out);
    }
  }
  return TRUE;
}

// Works like UnmixLine, with `saturation` as full scale for the test, the offset and the upper
// clamp. Negative inputs count as empty, and results keep their fraction.
BOOL CLinearUnmixing::UnmixFloat(float* const* outputs, int outputCount, const float* const* inputs, int inputCount,
                                 float saturation, int samples) {
  if (outputCount > m_reference.GetRows() || inputCount > m_reference.GetColumns()) return FALSE;
  if (!outputs || !inputs || outputCount < 0 || inputCount < 0) return FALSE;
  const double* gains = m_gains.GetData();
  const double* offsets = m_offsets.GetData();
  for (int i = 0; i < samples; ++i) {
    double x[32];
    DWORD valid = 0;
    int saturated = 0, empty = 0;
    for (int k = 0; k < inputCount; ++k) {
      const float v = inputs[k][i];
      x[k] = v;
      if (v >= saturation) {
        ++saturated;
      } else if (v <= 0.0f) {
        ++empty;
      } else {
        valid |= 1u << k;
      }
    }
    const CDoubleMatrix& u = Choose(valid, saturated, empty, inputCount);
    for (int o = 0; o < outputCount; ++o) {
      const double* row = u.Row(o);
      double sum = 0;
      for (int k = 0; k < inputCount; ++k) sum += row[k] * x[k];
      const double v = sum * (gains ? gains[o] : 1.0) + (offsets ? offsets[o] : 0.0) * saturation;
      outputs[o][i] = v > saturation ? saturation : v >= 0.0 ? static_cast<float>(v) : 0.0f;
    }
  }
  return TRUE;
}
