/*
 * Checks the two layer merges against formulas written out in plain integers, and how their lazily
 * made code copies behave when a copy fails or the image layout changes. Images are indexed by
 * row, component and column; component 0 is the factor that weights the other image's colour,
 * components 1 to 3 are colour. A merge writes both images: the accumulated one takes the result
 * and the layer is reset.
 */
#include "dataserver/render3d/software/LayerMergeKernels.h"

#include <gtest/gtest.h>

#include "platform/com/HResult.h"

#include <cstdint>
#include <random>

#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/foundation/ErrorRegistry.h"

namespace {

void Fill(CTypedArray16& image, std::mt19937& random) {
  WORD* w = static_cast<WORD*>(image.GetData());
  // Values run from 0 to 0x4000, the fixed-point one, so a product plus a colour is at most 0x8000
  // and fits a WORD.
  for (size_t i = 0; i < image.GetElementCount(); ++i) w[i] = static_cast<WORD>(random() % 0x4001);
}

WORD& At(CTypedArray16& image, int row, int component, int column) {
  return static_cast<WORD***>(image.GetAccessRoot())[row][component][column];
}

// Fixed-point product: 0x4000 times 0x2000 gives 0x800 after the shift and 0x2000 after scaling
// back. The two lowest bits of the result are always 0.
WORD Product(int a, int b) { return static_cast<WORD>(((a * b) >> 16) << 2); }

TEST(LayerMergeKernels, BothDirectionsFollowTheirFormulasInsideTheRectangleOnly) {
  for (bool backToFront : {true, false}) {
    SCOPED_TRACE(backToFront);
    std::mt19937 random(backToFront ? 1 : 2);
    CTypedArray16 s, l, s0, l0;
    ASSERT_TRUE(s.Create(2, 3, 5, 4, 16) && l.Create(2, 3, 5, 4, 16));
    ASSERT_TRUE(s0.Create(2, 3, 5, 4, 16) && l0.Create(2, 3, 5, 4, 16));
    Fill(s, random);
    Fill(l, random);
    // The merge overwrites both images, so the expected values must come from copies taken
    // beforehand.
    s0.CopyFrom(&s);
    l0.CopyFrom(&l);
    CLayerMergeKernels kernels;
    const HRESULT hr = backToFront ? kernels.MergeLayerColorBackToFront(s, l, 4, 8, 1, 4)
                                   : kernels.MergeLayerColorFrontToBack(s, l, 4, 8, 1, 4);
    ASSERT_EQ(hr, S_OK);
    for (int r = 0; r < 5; ++r)
      for (int x = 0; x < 16; ++x) {
        // The rectangle is half open, columns 4..7 and rows 1..3; everything outside it must stay
        // untouched in both images.
        const bool inside = r >= 1 && r < 4 && x >= 4 && x < 8;
        const int st = At(s0, r, 0, x), lt = At(l0, r, 0, x);
        for (int k = 0; k < 4; ++k) {
          WORD expectS = At(s0, r, k, x), expectL = At(l0, r, k, x);
          if (inside) {
            const int sc = At(s0, r, k, x), lc = At(l0, r, k, x);
            if (k == 0) expectS = Product(st, lt);
            else expectS = static_cast<WORD>(backToFront ? Product(sc, lt) + lc : Product(lc, st) + sc);
            // The reset layer is neutral for a later merge: factor one and no colour.
            expectL = k == 0 ? 0x4000 : 0;
          }
          ASSERT_EQ(At(s, r, k, x), expectS) << r << "," << k << "," << x;
          ASSERT_EQ(At(l, r, k, x), expectL) << r << "," << k << "," << x;
        }
      }
  }
}

TEST(LayerMergeKernels, ACopyThatCannotBeMadeLeavesTheImagesAndIsTriedAgain) {
  CTypedArray16 s, l;
  ASSERT_TRUE(s.Create(2, 3, 2, 4, 8) && l.Create(2, 3, 2, 4, 8));
  std::mt19937 random(3);
  Fill(s, random);
  Fill(l, random);
  CTypedArray16 before;
  before.CopyFrom(&s);
  CLayerMergeKernels kernels;
  // Makes the next copy fail, so the first merge must report the error and keep no block, while
  // the second one succeeds.
  CVirtualBlock::RefuseNextCopies(1);
  EXPECT_EQ(kernels.MergeLayerColorBackToFront(s, l, 0, 8, 0, 2), E_UNEXPECTED);
  EXPECT_EQ(GetRecordedError(), E_UNEXPECTED);
  EXPECT_EQ(kernels.GetBackToFrontHolder().GetBlock(), nullptr);
  for (size_t i = 0; i < s.GetElementCount(); ++i)
    ASSERT_EQ(static_cast<WORD*>(s.GetData())[i], static_cast<WORD*>(before.GetData())[i]);
  EXPECT_EQ(kernels.MergeLayerColorBackToFront(s, l, 0, 8, 0, 2), S_OK);
  EXPECT_NE(kernels.GetBackToFrontHolder().GetBlock(), nullptr);
  EXPECT_EQ(kernels.GetFrontToBackHolder().GetBlock(), nullptr);  // each direction its own copy
  // Images of another layout: the distances are patched anew.
  CTypedArray16 s2, l2;
  s2.m_doFill = 1;
  // Other component and column counts than above change the distances between rows and components,
  // also between the two images.
  ASSERT_TRUE(s2.Create(2, 3, 1, 5, 12) && l2.Create(2, 3, 1, 4, 4));
  WORD* lw = static_cast<WORD*>(l2.GetData());
  for (size_t i = 0; i < l2.GetElementCount(); ++i) lw[i] = 0x100;
  EXPECT_EQ(kernels.MergeLayerColorBackToFront(s2, l2, 0, 4, 0, 1), S_OK);
  EXPECT_EQ(At(s2, 0, 3, 0), 0x100);  // zero accumulated colour plus the layer's
  EXPECT_EQ(At(l2, 0, 0, 0), 0x4000);
}

}  // namespace
