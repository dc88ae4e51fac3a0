// The checks every kernel starts with: the limits of a geometry, the pairs
// of a copy and the three stores of a two-source operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/calc/testing/CalculationTestStores.h"
#include "dataserver/foundation/testing/ReportingFixture.h"

using calctest::Shape;
using calctest::TestStore;

namespace {

// Arguments run channels, times, planes, lines, samples. A type list shorter than the channel
// count repeats its last entry: three channels with {8-bit, float} become 8-bit, float, float. The
// list must hold at least one type, since types.size() - 1 would wrap on an empty one.
CImageGeometry Geometry(DWORD channels, DWORD times, DWORD planes, DWORD lines, DWORD samples,
                        std::vector<int> types = {kImageType8Bit}) {
  CImageGeometry g;
  g.m_nTimePoints = times, g.m_nPlanes = planes, g.m_nLines = lines, g.m_nSamples = samples;
  g.SetChannelCount(static_cast<int>(channels));
  for (DWORD c = 0; c < channels; ++c)
    g.SetChannelDataType(static_cast<int>(c), types[std::min<size_t>(c, types.size() - 1)]);
  return g;
}

class KernelConventionsTest : public ReportingTest {};

}  // namespace

TEST_F(KernelConventionsTest, AGeometryIsValidOnlyWithinItsLimitsAndTypes) {
  // Each upper limit appears twice, at the last accepted value and one past it, so a check written
  // with the wrong comparison fails one of the two. The other dimensions stay at 1, so only the
  // named one can decide.
  struct Case {
    const char* what;
    CImageGeometry g;
    bool valid;
  } cases[] = {
      {"the smallest", Geometry(1, 1, 1, 1, 1), true},
      {"the largest channel count", Geometry(1024, 1, 1, 1, 1), true},
      {"1025 channels", Geometry(1025, 1, 1, 1, 1), false},
      {"100000 time points", Geometry(1, 100000, 1, 1, 1), true},
      {"100001 time points", Geometry(1, 100001, 1, 1, 1), false},
      {"8192 planes", Geometry(1, 1, 8192, 1, 1), true},
      {"8193 planes", Geometry(1, 1, 8193, 1, 1), false},
      {"32768 lines and samples", Geometry(1, 1, 1, 32768, 32768), true},
      {"32769 lines", Geometry(1, 1, 1, 32769, 1), false},
      {"32769 samples", Geometry(1, 1, 1, 1, 32769), false},
      {"no planes", Geometry(1, 1, 0, 1, 1), false},
      {"no channels", Geometry(0, 1, 1, 1, 1), false},
      {"12-bit and float channels", Geometry(2, 1, 1, 1, 1, {kImageType12Bit, kImageTypeFloat}), true},
      {"a 16-bit channel", Geometry(2, 1, 1, 1, 1, {kImageType8Bit, 3}), false},
  };
  // Comparing with FALSE turns the BOOL into a bool first; any nonzero answer then counts as
  // valid, not just TRUE.
  for (const Case& c : cases) EXPECT_EQ(ValidateGeometry(&c.g, TRUE) != FALSE, c.valid) << c.what;
  EXPECT_FALSE(ValidateGeometry(nullptr, FALSE));
}

TEST_F(KernelConventionsTest, PairsAndThreeStoresAgreeInSizeAndAreFloatAllOrNone) {
  // Two channels, two time points, three planes, four lines and five samples. Every other geometry
  // below departs from this one in a single respect, so a refusal points at that respect.
  const CImageGeometry base = Geometry(2, 2, 3, 4, 5);
  struct Case {
    const char* what;
    CImageGeometry other;
    bool valid;
  } cases[] = {
      {"the same", base, true},
      {"another channel count", Geometry(3, 2, 3, 4, 5), true},
      {"another type", Geometry(2, 2, 3, 4, 5, {kImageType12Bit}), true},
      {"another plane count", Geometry(2, 2, 4, 4, 5), false},
      {"another time point count", Geometry(2, 1, 3, 4, 5), false},
      {"another width", Geometry(2, 2, 3, 4, 6), false},
      {"a float channel beside integer ones", Geometry(2, 2, 3, 4, 5, {kImageTypeFloat}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ValidateLinePair(base, c.other) != FALSE, c.valid) << c.what;
  // The last case above refuses float against integer; this pair shows that float itself is
  // accepted once both sides have it.
  const CImageGeometry floats = Geometry(2, 2, 3, 4, 5, {kImageTypeFloat});
  EXPECT_TRUE(ValidateLinePair(floats, floats));

  // b differs from a in channel count and integer type but not in extent, so the accepted calls
  // below also show that neither has to match.
  TestStore a(Shape{1, 2, 3, 4, 5}, {kImageType8Bit}), b(Shape{2, 2, 3, 4, 5}, {kImageType12Bit});
  TestStore preview(Shape{1, 1, 1, 4, 5}, {kImageType8Bit}), deeper(Shape{1, 2, 4, 4, 5}, {kImageType8Bit});
  TestStore floating(Shape{1, 2, 3, 4, 5}, {kImageTypeFloat}), empty;
  // The destination comes first, then the two sources. Passing a twice makes the destination one
  // of its own sources, which has to be allowed.
  EXPECT_TRUE(ValidateThreeStores(a, a, b, FALSE));
  EXPECT_FALSE(ValidateThreeStores(preview, a, b, FALSE)) << "a one-plane destination of a full run";
  EXPECT_TRUE(ValidateThreeStores(preview, a, b, TRUE)) << "the preview's one plane";
  // The last argument relaxes the destination only; the sources must still agree with each other,
  // here three planes against four.
  EXPECT_FALSE(ValidateThreeStores(a, a, deeper, TRUE)) << "sources of other plane counts";
  EXPECT_FALSE(ValidateThreeStores(a, a, floating, FALSE)) << "float beside integer data";
  EXPECT_TRUE(ValidateThreeStores(floating, floating, floating, FALSE));
  EXPECT_FALSE(ValidateThreeStores(empty, a, b, FALSE)) << "a destination without data";
}
