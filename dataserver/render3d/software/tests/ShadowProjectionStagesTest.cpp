// The mode 0/1 stages as tables from their formulas, plain and SIMD side by side.
#include <gtest/gtest.h>

#include "platform/com/HResult.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "dataserver/render3d/software/ShadowProjectionRenderer.h"
#include "dataserver/render3d/software/ShadowProjectionRendererMmx.h"
#include "dataserver/render3d/stages/VirtualBlock.h"

namespace {

// A stage object with its tables filled as the pass fills them.
template <class Object>
class Stages : public Object {
 public:
  // Type 1 marks byte samples and type 2 words holding twelve bits. The table array is owned by
  // the object, so the old one is deleted before a new one is allocated and the count is kept in
  // step with it.
  void SetChannels(const std::vector<std::vector<DWORD>>& tables, const std::vector<int>& types) {
    const int n = static_cast<int>(tables.size());
    this->m_activeChannels.SetSize(n);
    this->m_channelTypes.SetSize(n);
    delete[] this->m_channelTables;
    this->m_channelTables = new CDynArray<DWORD>[n > 0 ? n : 1];
    this->m_channelTableCount = n;
    for (int i = 0; i < n; ++i) {
      *this->m_activeChannels.ElementAt(i) = i;
      *this->m_channelTypes.ElementAt(i) = types[i];
      this->m_channelTables[i].SetFromBuffer(tables[i].data(), static_cast<int>(tables[i].size()));
    }
    // A pixel's total weight is at most 4095 per channel, so n * 4096 entries cover every index.
    this->m_reciprocals.SetSize(n * 4096);
    // Index 0 can't be divided by. Any value would do for the result, since a total weight of 0
    // makes the weighted sum 0 as well.
    this->m_reciprocals.GetData()[0] = 65536;
    for (int k = 1; k < n * 4096; ++k) this->m_reciprocals.GetData()[k] = 65536 / k;
  }
  void SetShading(double d) {
    this->m_shadingWeight = d;
    // The index is the squared length of a gradient with three components of at most 255. Its
    // maximum, 3 x 255 x 255 = 195075, stays below 0x30000 = 196608.
    this->m_gradients.SetSize(0x30000);
    this->m_gradients.GetData()[0] = 0;
    // Dividing by the root of k removes the gradient's length and leaves its direction. For d up
    // to 1 the largest entry is 45971, at k = 1, which fits a WORD. Entry 0 is set apart because a
    // flat region has no direction.
    for (int k = 1; k < 0x30000; ++k) this->m_gradients.GetData()[k] = static_cast<WORD>(static_cast<int>(d * 45971.968 / std::sqrt(k)));
  }
  void SetBackView(int back) { this->m_backView = back; }
};

std::vector<DWORD> NumberedTable(int n) {
  std::vector<DWORD> t(n);
  // For tables of up to 4096 entries the product stays under the modulus (4095 x 977 = 4000815),
  // so no two entries are equal and a wrong index shows up.
  for (int i = 0; i < n; ++i) t[i] = 0xFF000000u | static_cast<DWORD>(i * 977 % 0xFFFFFF);
  return t;
}

// Fills the output with a marker value first, so a pixel that the stage fails to write shows up in
// the comparison.
template <class Object>
std::vector<DWORD> Classify(Stages<Object>& s, const std::vector<const void*>& rows, int count) {
  std::vector<DWORD> out(count, 0xCCCCCCCC);
  EXPECT_EQ(s.ClassifySpan(out.data(), rows.data(), count), S_OK);
  return out;
}

// The match is exact because a single channel takes its table entry as it is, without the mix by
// reciprocals that can lose a unit.
template <class Object>
void ExpectReversedEntries() {
  Stages<Object> stages;
  const std::vector<DWORD> table = NumberedTable(256);
  const BYTE row[3] = {0, 1, 2};
  stages.SetChannels({table}, {1});
  stages.SetBackView(1);
  const std::vector<DWORD> out = Classify(stages, {row}, 3);
  EXPECT_EQ(out, (std::vector<DWORD>{table[2], table[1], table[0]}));
}

TEST(ShadowProjectionStages, OneChannelBackViewGivesTheEntriesInReverse) {
  ExpectReversedEntries<CShadowProjectionRenderer>();
  ExpectReversedEntries<CShadowProjectionRendererMmx>();
}

TEST(ShadowProjectionStages, SeveralChannelsMixByValueAndAgreeBetweenVariants) {
  std::mt19937 random(3);
  const std::vector<DWORD> t8 = NumberedTable(256), t12 = NumberedTable(4096);
  Stages<CShadowProjectionRenderer> plain;
  Stages<CShadowProjectionRendererMmx> simd;
  plain.SetChannels({t8, t12, t8}, {1, 2, 1});
  simd.SetChannels({t8, t12, t8}, {1, 2, 1});
  // A zero sample and another s: the pixel is the other channel's entry.
  {
    const BYTE zeros[2] = {0, 0};
    const WORD deep[2] = {0, 0};
    // Sample 77 weighs 16 x 77 = 1232 and its reciprocal is 65536 / 1232 = 53. Their product 65296
    // falls just short of 65536, so a byte of 255 comes out as 254.
    const BYTE s[2] = {77, 0};
    const std::vector<DWORD> p = Classify(plain, {zeros, deep, s}, 2);
    // (to the reciprocal table's truncation: one unit)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(static_cast<int>((p[0] >> (8 * k)) & 0xFF), static_cast<int>((t8[77] >> (8 * k)) & 0xFF), 1);
    EXPECT_EQ(p[1], 0u);  // all zero: weight 0, reciprocal 65536, every byte 0
  }
  for (int back = 0; back < 2; ++back) {
    plain.SetBackView(back);
    simd.SetBackView(back);
    std::vector<BYTE> a(64), c(64);
    std::vector<WORD> b(64);
    // The middle channel is cut to twelve bits because its table has 4096 entries.
    for (int i = 0; i < 64; ++i) a[i] = random() & 0xFF, b[i] = random() & 0xFFF, c[i] = random() & 0xFF;
    const std::vector<const void*> rows = {a.data(), b.data(), c.data()};
    const std::vector<DWORD> p = Classify(plain, rows, 64), m = Classify(simd, rows, 64);
    EXPECT_EQ(p, m);
    // The plain mix from its formula at one column.
    const int i = back ? 63 - 5 : 5;
    // Byte samples are multiplied by 16 so that they weigh on the same scale as twelve-bit ones,
    // 255 becoming 4080.
    const uint32_t w[3] = {16u * a[5], b[5], 16u * c[5]};
    const DWORD e[3] = {t8[a[5]], t12[b[5]], t8[c[5]]};
    const uint32_t total = w[0] + w[1] + w[2];
    ASSERT_GT(total, 0u);
    DWORD expected = 0;
    for (int k = 0; k < 4; ++k) {
      uint64_t sum = 0;
      for (int ch = 0; ch < 3; ++ch) sum += ((e[ch] >> (8 * k)) & 0xFF) * w[ch];
      // The truncated reciprocal has to be used here: dividing the sum by the total directly could
      // give one unit more than the stages do.
      expected |= static_cast<DWORD>(((sum * (65536 / total)) >> 16) & 0xFF) << (8 * k);
    }
    EXPECT_EQ(p[i], expected);
  }
}

// One column of one slice with its expected results. In the SIMD form, opacity 255 without shading
// gives a weight of (65024 x 255) >> 16 = 253, full light and transmittance leave it at 253, and
// 255 x 253 / 256 adds 252. With transmittance 128 the weight falls to 126 and 125 is added.
struct CompositeCase {
  const char* name;
  DWORD pixel;
  BYTE above, behind;
  double d;
  WORD v, light;
  int plainAdd, simdAdd;  // added to colour word 0
  WORD v1;                // transmittance afterwards
};

TEST(ShadowProjectionStages, OneSliceAddsThePartsContributionsToAFreshColumn) {
  const CompositeCase cases[] = {
      {"opaque first sample", 0xFFFFFFFF, 255, 255, 0.0, 256, 256, 252, 252, 1},
      {"a quarter opaque", 0x40FFFFFF, 64, 64, 0.0, 256, 256, 63, 62, 192},
      {"transparent adds nothing", 0x00FFFFFF, 0, 0, 0.5, 256, 256, 0, 0, 256},
      {"half transmittance left", 0xFFFFFFFF, 255, 255, 0.0, 128, 256, 126, 125, 0},
  };
  for (const CompositeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Stages<CShadowProjectionRenderer> plain;
    Stages<CShadowProjectionRendererMmx> simd;
    plain.SetShading(c.d);
    simd.SetShading(c.d);
    int added[2];
    WORD v1[2], light1[2];
    int index = 0;
    // Both objects are called through the plain base class, and the differing sums expected below
    // show that the SIMD override is reached.
    for (CShadowProjectionRenderer* s : {static_cast<CShadowProjectionRenderer*>(&plain), static_cast<CShadowProjectionRenderer*>(&simd)}) {
      WORD acc[4] = {0, 0, 0, c.v};
      WORD light[1] = {c.light};
      BYTE above[1] = {c.above}, behind[1] = {c.behind};
      // The column's own previous neighbour is absent: p = 0, so dx = -g.
      const DWORD pixel = c.pixel;
      ASSERT_EQ(s->CompositeSpan(acc, light, &pixel, above, behind, 1), S_OK);
      // The row above is overwritten with this pixel's opacity, which makes it the neighbour for a
      // later call.
      EXPECT_EQ(above[0], pixel >> 24);
      added[index] = acc[0];
      v1[index] = acc[3];
      light1[index] = light[0];
      ++index;
    }
    const int g = static_cast<int>(c.pixel >> 24);
    EXPECT_EQ(added[0], c.plainAdd);
    EXPECT_EQ(added[1], c.simdAdd);
    EXPECT_EQ(v1[0], c.v1);
    EXPECT_EQ(v1[1], c.v1);
    // Light fades by the same factor as transmittance: at opacity 64, 256 becomes 256 x 192 >> 8 =
    // 192.
    EXPECT_EQ(light1[0], (c.light * (256 - g)) >> 8);
    EXPECT_EQ(light1[1], light1[0]);
  }
}

TEST(ShadowProjectionStages, CompositingAgreesBetweenVariantsWithinAFewUnitsOnRandomRows) {
  std::mt19937 random(11);
  Stages<CShadowProjectionRenderer> plain;
  Stages<CShadowProjectionRendererMmx> simd;
  plain.SetShading(0.6);
  simd.SetShading(0.6);
  const int n = 50, slices = 20;
  // The light row has one extra column per slice because its start moves back by one with each
  // slice, from offset 19 to 0, so light crosses the volume at a slant.
  std::vector<WORD> accP(4 * n, 0), accM(4 * n, 0), lightP(n + slices, 256), lightM(n + slices, 256);
  for (int i = 0; i < n; ++i) accP[4 * i + 3] = accM[4 * i + 3] = 256;
  // Row l + 1 receives the opacities of slice l and is then read as the row behind slice l + 1.
  // Row 0 stays zero and stands for the empty space in front of the first slice.
  std::vector<BYTE> histP((slices + 1) * n, 0), histM((slices + 1) * n, 0);
  for (int l = 0; l < slices; ++l) {
    std::vector<DWORD> row(n);
    // Opacity is kept to 63 at most, so that light and transmittance don't fade out before the
    // later slices can add anything.
    for (DWORD& p : row) p = (random() & 0x3F) << 24 | (random() & 0xFFFFFF);
    ASSERT_EQ(plain.CompositeSpan(accP.data(), lightP.data() + slices - 1 - l, row.data(), &histP[(l + 1) * n], &histP[l * n], n), S_OK);
    ASSERT_EQ(simd.CompositeSpan(accM.data(), lightM.data() + slices - 1 - l, row.data(), &histM[(l + 1) * n], &histM[l * n], n), S_OK);
  }
  EXPECT_EQ(histP, histM);
  EXPECT_EQ(lightP, lightM);
  // Every fourth word is a transmittance and has to match exactly; the colour words may differ
  // because the two forms truncate at different places.
  for (int i = 0; i < 4 * n; ++i) EXPECT_NEAR(accP[i], accM[i], i % 4 == 3 ? 0 : 12) << i;
}

// The SIMD kernel's column formula, one column after the other.
struct KernelRows {
  // There are four acc words per column, three colours and then the transmittance, against one
  // light word.
  std::vector<WORD> acc, light;
  std::vector<BYTE> above;
};

void KernelModel(KernelRows& r, const std::vector<DWORD>& classified, const std::vector<BYTE>& behind,
                 const std::vector<WORD>& gradients, double d) {
  // This is the unshaded share of the weight. With d = 1 it is 0 and the gradient alone decides;
  // with d = 0 every gradient entry is 0 and this share alone counts.
  const uint32_t h = static_cast<uint32_t>((1.0 - d) * 65024);
  uint32_t p = 0;
  for (size_t i = 0; i < classified.size(); ++i) {
    const uint32_t g = classified[i] >> 24;
    // The old value above has to be read before the next line replaces it with this column's
    // opacity.
    const int a = r.above[i], b = behind[i];
    r.above[i] = static_cast<BYTE>(g);
    const int dx = static_cast<int>(p) - static_cast<int>(g), dy = a - static_cast<int>(g), dz = b - static_cast<int>(g);
    const uint32_t e = static_cast<uint32_t>(std::abs(dx + dz));
    // Since e is at most the root of 2 times the gradient's length, q * e stays within d x 65015.
    // Adding h keeps the sum at or below 65024, so the weight never exceeds 253 before light and
    // transmittance are applied.
    const uint32_t q = gradients[dx * dx + dy * dy + dz * dz];
    // Both are read before the loop, which also adds to word 3. That sum is then replaced by the
    // faded transmittance.
    const uint32_t v = r.acc[4 * i + 3], light = r.light[i];
    uint32_t w = ((q * e + h) * g) >> 16;
    // For words beyond 256 this product can pass 32 bits. It wraps as unsigned arithmetic does,
    // and the kernel has to wrap in the same way.
    w = (w * light * v) >> 16;
    for (int k = 0; k < 4; ++k)
      r.acc[4 * i + k] = static_cast<WORD>(r.acc[4 * i + k] + ((((classified[i] >> (8 * k)) & 0xFF) * w) & 0xFFFF) / 256);
    r.acc[4 * i + 3] = static_cast<WORD>((v * (256 - g)) >> 8);
    r.light[i] = static_cast<WORD>((light * (256 - g)) >> 8);
    // The next column sees this opacity as its left neighbour. The first column sees 0, as if
    // empty space lay before it.
    p = g;
  }
}

TEST(ShadowProjectionStages, TheSimdKernelFollowsItsColumnFormulaOnRandomRowsOfEveryLength) {
  // Lengths around the eight-column groups; fresh columns (light and
  // transmittance up to 256) and, in every third row, words beyond 256.
  std::mt19937 random(29);
  for (double d : {0.0, 0.35, 1.0}) {
    Stages<CShadowProjectionRendererMmx> simd;
    simd.SetShading(d);
    std::vector<WORD> gradients(0x30000);
    // The formula is worked out separately here, so the model doesn't depend on the table inside
    // the stage object.
    for (int k = 0; k < 0x30000; ++k) gradients[k] = k ? static_cast<WORD>(static_cast<int>(d * 45971.968 / std::sqrt(k))) : 0;
    // This runs from an empty row through four full groups of eight with up to three columns left
    // over.
    for (int n = 0; n <= 35; ++n) {
      SCOPED_TRACE(testing::Message() << "d " << d << " count " << n);
      const bool wide = n % 3 == 2;
      KernelRows model;
      model.acc.resize(4 * n), model.light.resize(n), model.above.resize(n);
      std::vector<DWORD> classified(n);
      std::vector<BYTE> behind(n);
      for (int i = 0; i < n; ++i) {
        classified[i] = static_cast<DWORD>(random());
        // Zero opacity gives weight 0 and multiplies light and transmittance by 256 / 256, so such
        // a column keeps them unchanged.
        if (random() % 4 == 0) classified[i] &= 0x00FFFFFF;  // transparent columns
        behind[i] = static_cast<BYTE>(random());
        model.above[i] = static_cast<BYTE>(random());
        for (int k = 0; k < 3; ++k) model.acc[4 * i + k] = static_cast<WORD>(random());
        // The remainder by 257 includes 256 itself, the value of a column that nothing has covered
        // yet.
        model.acc[4 * i + 3] = static_cast<WORD>(wide && i % 5 == 1 ? random() : random() % 257);
        model.light[i] = static_cast<WORD>(wide && i % 7 == 3 ? random() : random() % 257);
      }
      // Model and kernel both work in place, so each needs its own copy of the same starting rows.
      KernelRows run = model;
      ASSERT_EQ(simd.CompositeSpan(run.acc.data(), run.light.data(), classified.data(), run.above.data(), behind.data(), n),
                S_OK);
      KernelModel(model, classified, behind, gradients, d);
      EXPECT_EQ(run.acc, model.acc);
      EXPECT_EQ(run.light, model.light);
      EXPECT_EQ(run.above, model.above);
    }
  }
}

TEST(ShadowProjectionStages, StoreRowClampsColourAndHalvesTransmittances) {
  CShadowProjectionRenderer plain;
  const WORD acc[8] = {300, 12, 255, 256, 0, 0, 0, 1};
  const WORD light[2] = {256, 3};
  DWORD image[2];
  BYTE shadow[2];
  ASSERT_EQ(plain.StoreRow(image, shadow, acc, light, 2), S_OK);
  // 300 is clamped to 255 in the lowest byte, 12 and 255 pass through, and the transmittance 256
  // is halved to 0x80 so that it fits a byte.
  EXPECT_EQ(image[0], 0x80FF0CFFu);
  // Halving drops the last bit, so a transmittance of 1 is stored as 0, fully opaque.
  EXPECT_EQ(image[1], 0x00000000u);
  EXPECT_EQ(shadow[0], 128);
  EXPECT_EQ(shadow[1], 1);
}

TEST(ShadowProjectionStages, ComposeMixesColourAndBackgroundWithOrWithoutTheShadowCanvas) {
  CShadowProjectionRenderer plain;
  CTypedArray<DWORD> colour, out;
  CTypedArray8 shadow;
  ASSERT_TRUE(colour.Create(4, 2, 1, 3) && out.Create(4, 2, 1, 3) && shadow.Create(1, 2, 1, 3));
  DWORD* c = static_cast<DWORD*>(colour.GetData());
  BYTE* s = static_cast<BYTE*>(shadow.GetData());
  c[0] = 0x80000000;  // fully transparent, no colour
  c[1] = 0x00C8C8C8;  // opaque
  // A transmittance byte of 0x40 lets half the background through: 0x80 and 0x40 become 0x40 and
  // 0x20, while 0x60 on top of a full red saturates.
  c[2] = 0x40FF0000;
  s[0] = 64, s[1] = 128, s[2] = 128;
  const DWORD background = 0x00C08040;
  ASSERT_EQ(plain.ComposeImage(&out, colour, shadow, 0, 1.0, background), S_OK);
  // The pointer is taken once and read again after the second compose, so that call has to write
  // into the same buffer.
  const DWORD* o = static_cast<DWORD*>(out.GetData());
  EXPECT_EQ(o[0] & 0xFFFFFF, 0x00C08040u);  // (2 bg 128) >> 8 = bg
  EXPECT_EQ(o[1] & 0xFFFFFF, 0x00C8C8C8u);
  EXPECT_EQ(o[2] & 0xFFFFFF, 0x00FF4020u);  // red saturates
  ASSERT_EQ(plain.ComposeImage(&out, colour, shadow, 1, 1.0, background), S_OK);
  EXPECT_EQ(o[0] & 0xFFFFFF, 0x00604020u);  // half light on the canvas: 4 x 128 x 64 x bg >> 16 = bg / 2
  // The opaque pixel has transmittance 0, so neither the background nor the shadow on it can
  // change the result.
  EXPECT_EQ(o[1] & 0xFFFFFF, 0x00C8C8C8u);
}

TEST(ShadowProjectionStages, TheSimdCompositingKernelIsMadeOncePatchedEveryCallAndRetriedAfterAFailure) {
  Stages<CShadowProjectionRendererMmx> simd;
  // Without shading the neighbours' opacities have no effect, so the opaque pixel adds the same
  // 252 as in the single-slice cases.
  simd.SetShading(0.0);
  // The kernel is not made along with the object but on the first compositing call.
  EXPECT_EQ(simd.GetKernelHolder().GetBlock(), nullptr);
  WORD acc[4] = {0, 0, 0, 256};
  WORD light[1] = {256};
  BYTE above[1] = {0}, behind[1] = {0};
  const DWORD pixel = 0xFFFFFFFF;
  CVirtualBlock::RefuseNextCopies(1);
  EXPECT_EQ(simd.CompositeSpan(acc, light, &pixel, above, behind, 1), E_UNEXPECTED);
  // The refused call must leave the rows untouched, because the retry below uses them again and
  // expects the result of a fresh column.
  EXPECT_EQ(acc[0], 0);
  EXPECT_EQ(above[0], 0);
  EXPECT_EQ(simd.GetKernelHolder().GetBlock(), nullptr);
  ASSERT_EQ(simd.CompositeSpan(acc, light, &pixel, above, behind, 1), S_OK);
  void* block = simd.GetKernelHolder().GetBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(acc[0], 252);
  // A second call on other rows rewrites the operands before running.
  WORD acc2[8] = {0, 0, 0, 256, 0, 0, 0, 256};
  WORD light2[2] = {256, 256};
  BYTE above2[2] = {0, 0}, behind2[2] = {0, 0};
  const DWORD pixels2[2] = {0x00FFFFFF, 0xFFFFFFFF};
  ASSERT_EQ(simd.CompositeSpan(acc2, light2, pixels2, above2, behind2, 2), S_OK);
  // The same block is kept although the rows, the count and their addresses have all changed.
  EXPECT_EQ(simd.GetKernelHolder().GetBlock(), block);
  EXPECT_EQ(acc2[0], 0);
  EXPECT_GT(acc2[4], 0);
  EXPECT_EQ(acc[0], 252);  // the first call's rows are left alone
  // Count 0 patches and touches nothing.
  ASSERT_EQ(simd.CompositeSpan(acc2, light2, pixels2, above2, behind2, 0), S_OK);
}

}  // namespace
