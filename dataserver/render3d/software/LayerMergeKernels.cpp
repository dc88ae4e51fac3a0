/*
 * Merges a layer image into an accumulated image in place, four columns at a time, and clears the
 * layer as it goes. The two public methods differ in the block they patch and in which image's
 * transmittance dims the other's colour. Both end in Merge, which checks the arrays, writes the
 * component distances into the block and runs MergeFour over the rows. The block is read
 * throughout the loop, so two merges must not use one holder at the same time.
 */
#include "dataserver/render3d/software/LayerMergeKernels.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/MultiDimArray.h"

namespace {

// The sixteen operands of the loop body: byte distances from a row's
// component 0 to the component each read or write addresses.
struct LayerMergeOperands {
  ptrdiff_t readS[4], writeS[4], readL[4], writeL[4];
};

// Merge hands the holder the addresses of operands and end as the range to copy, so end has to
// stay directly behind the operands.
struct LayerMergeTemplate {
  LayerMergeOperands operands;
  char end;
};
const LayerMergeTemplate kTemplate = {{{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
                                       {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
                                       {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
                                       {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}},
                                      0};

// The distance is in bytes and the column in 16-bit words, so the distance has to be added before
// the cast.
inline WORD* At(BYTE* row0, ptrdiff_t distance, int column) {
  return reinterpret_cast<WORD*>(row0 + distance) + column;
}

void MergeFour(const LayerMergeOperands& op, BYTE* s, BYTE* l, int x, bool backToFront) {
#if defined(__SSE2__)
  auto load = [x](BYTE* row, ptrdiff_t d) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(At(row, d, x))); };
  auto store = [x](BYTE* row, ptrdiff_t d, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(At(row, d, x)), v); };
  // In Q14 the high half of 0x4000 x 0x4000 is 0x1000, and the shift by 2 brings back 0x4000. The
  // two low bits are lost: 1003 x 0x4000 gives 1000.
  auto product = [](__m128i a, __m128i b) { return _mm_slli_epi16(_mm_mulhi_epi16(a, b), 2); };
  // Both old transmittances are kept for the whole group, since each colour needs the value from
  // before the merge. Back to front, an S colour of 1000 with L.T 0x2000 and an L colour of 400
  // becomes 500 + 400 = 900.
  const __m128i st = load(s, op.readS[0]), lt = load(l, op.readL[0]);
  for (int k = 1; k < 4; ++k) {
    const __m128i sc = load(s, op.readS[k]), lc = load(l, op.readL[k]);
    store(s, op.writeS[k], backToFront ? _mm_add_epi16(product(sc, lt), lc) : _mm_add_epi16(product(lc, st), sc));
    store(l, op.writeL[k], _mm_setzero_si128());
  }
  store(s, op.writeS[0], product(st, lt));
  store(l, op.writeL[0], _mm_set1_epi16(0x4000));
#else
  for (int i = 0; i < 4; ++i) {
    auto product = [](int a, int b) {
      return static_cast<WORD>(((static_cast<int16_t>(a) * static_cast<int16_t>(b)) >> 16) << 2);
    };
    const WORD st = *At(s, op.readS[0], x + i), lt = *At(l, op.readL[0], x + i);
    for (int k = 1; k < 4; ++k) {
      const WORD sc = *At(s, op.readS[k], x + i), lc = *At(l, op.readL[k], x + i);
      *At(s, op.writeS[k], x + i) =
          static_cast<WORD>(backToFront ? product(sc, lt) + lc : product(lc, st) + sc);
      *At(l, op.writeL[k], x + i) = 0;
    }
    *At(s, op.writeS[0], x + i) = product(st, lt);
    *At(l, op.writeL[0], x + i) = 0x4000;
  }
#endif
}

}  // namespace

HRESULT CLayerMergeKernels::MergeLayerColorBackToFront(CMultiDimArray& s, CMultiDimArray& l, int a, int b, int c,
                                                       int d) {
  return Merge(m_backToFront, true, s, l, a, b, c, d);
}

HRESULT CLayerMergeKernels::MergeLayerColorFrontToBack(CMultiDimArray& s, CMultiDimArray& l, int a, int b, int c,
                                                       int d) {
  return Merge(m_frontToBack, false, s, l, a, b, c, d);
}

HRESULT CLayerMergeKernels::Merge(CVirtualBlock& holder, bool backToFront, CMultiDimArray& s, CMultiDimArray& l, int a,
                                  int b, int c, int d) {
  void* copy = holder.GetExecutableCopy(&kTemplate.operands, &kTemplate.end);
  if (!copy) return RecordError(E_UNEXPECTED);
  if (s.GetDimensionCount() != 3 || l.GetDimensionCount() != 3 || s.GetDimension(1) < 4 || l.GetDimension(1) < 4)
    return RecordError(E_INVALIDARG);
  WORD*** sRows = static_cast<WORD***>(s.GetAccessRoot());
  WORD*** lRows = static_cast<WORD***>(l.GetAccessRoot());
  auto* operands = static_cast<LayerMergeOperands*>(copy);
  for (int k = 0; k < 4; ++k) {
    // Measured in row 0 and used for every row, so each image needs at least one row and the same
    // component spacing in all its rows.
    const ptrdiff_t ds = reinterpret_cast<BYTE*>(sRows[0][k]) - reinterpret_cast<BYTE*>(sRows[0][0]);
    const ptrdiff_t dl = reinterpret_cast<BYTE*>(lRows[0][k]) - reinterpret_cast<BYTE*>(lRows[0][0]);
    operands->readS[k] = ds, operands->writeS[k] = ds;
    operands->readL[k] = dl, operands->writeL[k] = dl;
  }
  for (int r = c; r < d; ++r) {
    BYTE* sRow = reinterpret_cast<BYTE*>(sRows[r][0]);
    BYTE* lRow = reinterpret_cast<BYTE*>(lRows[r][0]);
    // Whole groups only: a = 0 and b = 6 would merge columns 0 to 7.
    for (int x = a; x < b; x += 4) MergeFour(*operands, sRow, lRow, x, backToFront);
  }
  return S_OK;
}
