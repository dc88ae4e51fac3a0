#pragma once
// CLinearUnmixing: per-pixel least-squares unmixing of detector channels
// into components against reference spectra (components x channels). Each
// pixel is solved only over its valid channels (neither saturated nor
// empty); the matrices for the channel masks met so far are kept in a cache
// of 20, the last entry replaced for every new mask once it is full.
//
// Owner: the engine. Threads: none of its own; one scan thread uses it.
// The cache lives until the next Initialize; gains and offsets across lines.
#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/Matrix.h"
#include "platform/base/WinTypes.h"

// The foundation's matrix of doubles: rows x columns, filled with 0.0, reads
// outside give 0.0 and writes outside are refused.
using CDoubleMatrix = CMatrix;

class CLinearUnmixing {
 public:
  static constexpr int kCacheSize = 20;

  BOOL Initialize(const CDoubleMatrix& reference);
  BOOL SetUnmixGain(int component, double gain);
  BOOL SetUnmixOffset(int component, double offset);
  // Lines as arrays of pointers: 8-bit bytes or 12-bit values in words.
  BOOL UnmixLine(void* const* outputs, int outputCount, const void* const* inputs, int inputCount, int bits,
                 int samples);
  BOOL UnmixFloat(float* const* outputs, int outputCount, const float* const* inputs, int inputCount,
                  float saturation, int samples);

  // Least squares restricted to the channels of `mask`; a singular system
  // leaves `result` all zeros and still succeeds.
  static BOOL ComputeUnmixingMatrix(CDoubleMatrix& result, const CDoubleMatrix& reference, DWORD mask);

  int GetCacheUsed() const { return m_cacheUsed; }
  DWORD GetCacheKey(int entry) const { return m_cacheKeys.GetAt(entry); }
  DWORD GetUsableMask() const { return m_usable; }

 private:
  // The matrix for one pixel of `valid` inputs with `saturated` and `empty` counts.
  const CDoubleMatrix& Choose(DWORD valid, int saturated, int empty, int inputs);

  CDoubleMatrix m_reference;
  CDoubleMatrix m_cache[kCacheSize];
  CDynArray<DWORD> m_cacheKeys;
  int m_cacheUsed = 0;
  CDoubleMatrix m_ones;
  CDoubleMatrix m_zeros;
  DWORD m_usable = 0;
  CDynArray<double> m_gains;
  CDynArray<double> m_offsets;
};
