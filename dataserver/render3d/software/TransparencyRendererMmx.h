#pragma once
// CTransparencyRendererMmx: the SIMD render object of mode 3, made for
// processors of family 6 or 15. Eight samples of a row pair at a time in
// packed 16-bit fixed point: bilinear interpolation to a Q14 value, an
// opacity ramp of three saturating operations (Q10), and compositing in
// front of the accumulated colour and transmittance; several channels are
// first mixed by their values through a reciprocal table. Columns and row
// pairs that would fall outside the intermediate image are skipped.
//
// Owner: the renderer set; one render at a time (its scratch is its own).
#include <cstdint>

#include "dataserver/render3d/software/SliceRenderer.h"

class CTransparencyRendererMmx : public CSliceRenderer {
 public:
  CTransparencyRendererMmx() : CSliceRenderer(1) {}
  ~CTransparencyRendererMmx() override = default;

  HRESULT BeginProjection(CMultiDimArray* output, const CRenderPropertyData* settings) override;
  HRESULT ProjectSlice(int x0, int y0, int z0, int x1, int y1, int z1, const void* const* firstRows,
                       const void* const* secondRows, int count) override;
  HRESULT FinishProjection(CMultiDimArray* output, const CRenderPropertyData* settings) override;

 protected:
  CSliceRenderer* NewWorkerStages() const override;

 public:
  HRESULT WarpToSurface(CDibSurface* surface, const CMultiDimArray& image, const CMatrix4& matrix,
                        DWORD fillColour) override;

  // The row pair's place: output row G, first column F and the Q14 weights
  // (first row k, first row k + 1, second row k, second row k + 1). False
  // when the pair does not bracket a row or its row weight lies outside 0..1.
  struct RowPair {
    int row, column;
    uint16_t w[4];
  };
  bool PlaceRowPair(int x0, int y0, int z0, int x1, int y1, int z1, RowPair& out) const;

  // Opacity parameters of one channel from its transparency settings.
  struct OpacityRamp {
    uint16_t slope, offset, threshold;
  };
  static OpacityRamp MakeOpacityRamp(double offset, double ascent, double maximum);

 protected:
  // The two input rows of a channel, copied to aligned scratch on family-15
  // processors (where the copy cannot be made they stay where they are).
  void AlignRows(const void*& first, const void*& second, int count, int bytes, CDynArray<BYTE>& scratchA,
                 CDynArray<BYTE>& scratchB);
  CDynArray<BYTE> m_scratchA, m_scratchB;
  double m_rowX[4] = {1, 0, 0, 0}, m_rowY[4] = {0, 1, 0, 0};  // cached rows 0 and 1 of the transformation
  DWORD** m_outputRows = nullptr;
  int m_outputRowCount = 0, m_outputColumns = 0;

 private:
  CTypedArray16 m_accumulators;  // rows 2G intensity, 2G + 1 transmittance
  CDynArray<WORD> m_valueSums;
  CDynArray<uint32_t> m_channelSums;  // four planes (colour bytes 0, 1, 2, weight) of the padded row
  CDynArray<DWORD> m_channelColours;  // by data channel
  CDynArray<OpacityRamp> m_ramps;     // by data channel
  CDynArray<uint32_t> m_reciprocals;
};
