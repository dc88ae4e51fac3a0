// Strips and fans into triangle-list batches: the triangles and their
// winding, the batch boundaries, short primitives, the primitive-limit rules
// and a failing draw.
#include "dataserver/render3d/direct3d/TriangleBatches.h"

#include <gtest/gtest.h>

#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryMessages.h"

namespace {

// Vertex i carries i in every float, so a triangle reads back as indices.
std::vector<float> Vertices(int count) {
  // Six floats make one vertex. The indices used here are small enough for a float to hold
  // exactly.
  std::vector<float> v;
  for (int i = 0; i < count; ++i) v.insert(v.end(), 6, float(i));
  return v;
}

// `batchSizes` has one entry for each draw call, while `triangles` runs on across calls, so the
// order of triangles can be checked apart from how they were split.
struct Drawn {
  std::vector<int> batchSizes;
  std::vector<std::vector<int>> triangles;
};

// The callback keeps only the pointer, so the Drawn has to outlive the walk it is passed to.
CTriangleBatches::Draw Recorder(Drawn* drawn) {
  return [drawn](const float* t, int count) {
    drawn->batchSizes.push_back(count);
    for (int i = 0; i < count; ++i) {
      std::vector<int> triangle;
      for (int k = 0; k < 3; ++k) {
        // A triangle takes 18 floats and a vertex 6, so vertex 2 of triangle 1 starts at float 18
        // + 12 = 30.
        const float* vertex = t + i * 18 + k * 6;
        for (int f = 1; f < 6; ++f) EXPECT_EQ(vertex[f], vertex[0]) << "the vertex is copied whole";
        triangle.push_back(int(vertex[0]));
      }
      drawn->triangles.push_back(triangle);
    }
    // Success lets the walk go on to the next batch.
    return S_OK;
  };
}

using Triangles = std::vector<std::vector<int>>;

// A strip goes in steps of two vertices, each giving up to two triangles. From vertex 0 come {0,
// 1, 2} and {2, 1, 3}, the second with its first two corners swapped to keep the winding; from
// vertex 2 of a strip of 5 only {2, 3, 4} is left. A fan repeats its first vertex in each
// triangle. Primitives too short to draw still move the start on by their count, negative counts
// by none.
TEST(TriangleBatches, StripsAndFansBecomeTrianglesWithTheirWinding) {
  struct Case {
    const char* what;
    bool fans;
    std::vector<int> counts;
    Triangles triangles;
  } cases[] = {
      {"a strip of 5", false, {5}, {{0, 1, 2}, {2, 1, 3}, {2, 3, 4}}},
      {"a strip of 4", false, {4}, {{0, 1, 2}, {2, 1, 3}}},
      {"a strip of 2 adds nothing; the next starts at the third vertex", false, {2, 3}, {{2, 3, 4}}},
      {"a strip of 1 moves on by one", false, {1, 3}, {{1, 2, 3}}},
      {"a strip of 0 moves on by none", false, {0, 3}, {{0, 1, 2}}},
      {"a negative count moves on by none", false, {-4, 3}, {{0, 1, 2}}},
      {"two strips", false, {3, 4}, {{0, 1, 2}, {3, 4, 5}, {5, 4, 6}}},
      {"a fan of 5", true, {5}, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}},
      {"a fan of 2 adds nothing; the next starts at the third vertex", true, {2, 4}, {{2, 3, 4}, {2, 4, 5}}},
      {"a fan of 1", true, {1, 3}, {{1, 2, 3}}},
      {"no primitives", true, {}, {}},
  };
  const std::vector<float> vertices = Vertices(16);
  for (const Case& c : cases) {
    CTriangleBatches batches;
    // Far more than any case here needs, so all primitives of a case share one batch.
    ASSERT_EQ(batches.SetCapacity(195), S_OK);
    Drawn drawn;
    const int count = static_cast<int>(c.counts.size());
    const HRESULT hr = c.fans ? batches.DrawFans(vertices.data(), c.counts.data(), count, Recorder(&drawn))
                              : batches.DrawStrips(vertices.data(), c.counts.data(), count, Recorder(&drawn));
    EXPECT_EQ(hr, S_OK) << c.what;
    EXPECT_EQ(drawn.triangles, c.triangles) << c.what;
    // Without triangles the callback must not be called at all, not even with a count of 0.
    EXPECT_EQ(drawn.batchSizes.size(), c.triangles.empty() ? 0u : 1u) << c.what;
  }
}

// The fill is checked before a step, not after each triangle. With capacity 3 a strip goes 0, 2, 4
// and is drawn at 4, so 10 triangles come out as 4, 4, 2. Fans add one at a time and stop exactly
// at 3, and a batch runs on across fans: two fans of 4 give 3, 3, 2. For 195 the strip reaches 196
// twice, leaving 8 of 400.
TEST(TriangleBatches, ABatchIsDrawnOnceTheCapacityIsHeldBeforeAStep) {
  struct Case {
    const char* what;
    bool fans;
    int capacity;
    std::vector<int> counts;
    std::vector<int> batches;
  } cases[] = {
      // Strip steps add two: a batch may hold capacity + 1.
      {"strip of 12 (10 triangles), capacity 3", false, 3, {12}, {4, 4, 2}},
      {"strip of 11 (9 triangles), capacity 4", false, 4, {11}, {4, 4, 1}},
      {"fans of 6 (4 each), capacity 3", true, 3, {6, 6}, {3, 3, 2}},
      {"capacity 195 and 400 strip triangles", false, 195, {402}, {196, 196, 8}},
      {"exactly the capacity", true, 4, {6}, {4}},
  };
  // Enough vertices for the longest case, the strip of 402.
  const std::vector<float> vertices = Vertices(402);
  for (const Case& c : cases) {
    CTriangleBatches batches;
    ASSERT_EQ(batches.SetCapacity(c.capacity), S_OK);
    Drawn drawn;
    const int count = static_cast<int>(c.counts.size());
    ASSERT_EQ(c.fans ? batches.DrawFans(vertices.data(), c.counts.data(), count, Recorder(&drawn))
                     : batches.DrawStrips(vertices.data(), c.counts.data(), count, Recorder(&drawn)),
              S_OK);
    EXPECT_EQ(drawn.batchSizes, c.batches) << c.what;
  }
}

TEST(TriangleBatches, AFailingDrawEndsTheWalkAndAnUnsetCapacityIsUnexpected) {
  const std::vector<float> vertices = Vertices(12);
  const int counts[1] = {12};
  CTriangleBatches batches;
  ClearRecordedError();
  // The callback would succeed, so the error can only come from the capacity not being set.
  EXPECT_EQ(batches.DrawStrips(vertices.data(), counts, 1, [](const float*, int) { return S_OK; }), E_UNEXPECTED);
  EXPECT_EQ(batches.SetCapacity(0), E_INVALIDARG);
  // The strip of 12 makes 10 triangles, five batches at this capacity, so a walk that ignored the
  // failure would call back more than once.
  ASSERT_EQ(batches.SetCapacity(2), S_OK);
  int calls = 0;
  EXPECT_EQ(batches.DrawStrips(vertices.data(), counts, 1,
                               [&](const float*, int) {
                                 ++calls;
                                 return kErrDirect3d;
                               }),
            kErrDirect3d);
  EXPECT_EQ(calls, 1);
  // The buffer only grows: a smaller capacity keeps it, a larger one grows it.
  ASSERT_EQ(batches.SetCapacity(1), S_OK);
  ASSERT_EQ(batches.SetCapacity(300), S_OK);
  Drawn drawn;
  // A strip of 302 makes 300 triangles, which fill the grown buffer exactly and leave no second
  // batch.
  const std::vector<float> many = Vertices(302);
  const int long_[1] = {302};
  EXPECT_EQ(batches.DrawStrips(many.data(), long_, 1, Recorder(&drawn)), S_OK);
  EXPECT_EQ(drawn.batchSizes, (std::vector<int>{300}));
}

// The capacities fit a third of the limit less 5, capped at 195: 600 gives 200 - 5 = 195, 599
// gives 199 - 5 = 194 and 18 gives 6 - 5 = 1. From 17 down nothing is left and the call fails.
TEST(TriangleBatches, PrimitiveLimitsGiveTheBatchSizes) {
  struct Case {
    unsigned limit;
    HRESULT result;
    int capacity;
  } capacities[] = {
      {32768, S_OK, 195}, {600, S_OK, 195}, {599, S_OK, 194}, {18, S_OK, 1},
      {17, E_UNEXPECTED, 0}, {3, E_UNEXPECTED, 0}, {2, E_UNEXPECTED, 0}, {0, E_UNEXPECTED, 0},
  };
  for (const Case& c : capacities) {
    int capacity = 0;
    ClearRecordedError();
    EXPECT_EQ(StripBatchCapacity(c.limit, &capacity), c.result) << c.limit;
    EXPECT_EQ(capacity, c.capacity) << c.limit;
    // A failure has to be recorded as well as returned, and a success must leave the record clear.
    EXPECT_EQ(GetRecordedError(), FAILED(c.result) ? c.result : S_OK) << c.limit;
  }
  // 20000 triangles under a limit of 32768: 10922, then 9078.
  std::vector<int> batches;
  for (int remaining = 20000; remaining > 0;) {
    int batch = 0;
    // A third of 32768, rounded down, is 10922, so the first batch is full and the second takes
    // the 9078 that remain.
    ASSERT_EQ(NextTriangleListBatch(remaining, 32768, &batch), S_OK);
    batches.push_back(batch);
    remaining -= batch;
  }
  EXPECT_EQ(batches, (std::vector<int>{10922, 9078}));
  int batch = -1;
  EXPECT_EQ(NextTriangleListBatch(5, 65535, &batch), S_OK);
  EXPECT_EQ(batch, 5);
  EXPECT_EQ(NextTriangleListBatch(30000, 65535, &batch), S_OK);
  // 65535 / 3 is 21845, less than the 30000 asked for; the 5 before fitted and came back
  // unchanged.
  EXPECT_EQ(batch, 21845);
  EXPECT_EQ(NextTriangleListBatch(5, 2, &batch), kErrDirect3dTextures) << "a limit below 3 is refused";
}

}  // namespace
