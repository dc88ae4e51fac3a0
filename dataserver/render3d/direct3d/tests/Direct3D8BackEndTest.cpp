// The Direct3D 8 back-end's drawing side on the scripted "D3D8.DLL": the
// transposed matrices and the projection's order, light and material,
// clearing, the batches of lists, strips and fans under the devices'
// primitive limit (a limit below 3 refused), quads, lines, the texture
// capability queries and a failing device call.
#include "dataserver/render3d/direct3d/Direct3D8BackEnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/render3d/direct3d/tests/ScriptedDirect3D8Test.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

using Direct3D8BackEndTest = yrel::testing::ScriptedDirect3D8Test<CDirect3D8BackEnd>;

// Just the first count entries belong to the call, so comparing the result with a list also checks
// how many values were recorded.
std::vector<double> Numbers(const ScriptedD3D8Call& call) {
  return std::vector<double>(call.numbers, call.numbers + call.count);
}

std::vector<std::string> Names(const std::vector<ScriptedD3D8Call>& calls) {
  std::vector<std::string> names;
  for (const ScriptedD3D8Call& c : calls) names.emplace_back(c.name);
  return names;
}

// Vertex i carries i in every float.
std::vector<float> Vertices(int count) {
  std::vector<float> v;
  // Six floats make a vertex of 24 bytes, the stride expected of strips and fans. Since they are
  // all equal, any recorded float tells which vertex it came from.
  for (int i = 0; i < count; ++i) v.insert(v.end(), 6, float(i));
  return v;
}

// SetModelTransform makes one device call. SetProjection makes five: the world transform is reset
// to identity, view, viewport and projection follow, and the model set earlier is put back last.
TEST_F(Direct3D8BackEndTest, MatricesGoTransposedAndTheProjectionSetsItsTransformsInOrder) {
  ASSERT_EQ(Start(TRUE, TRUE), S_OK);
  CMatrix4 model;
  // The elements run from 1 to 16 without a repeat, so an untransposed matrix cannot pass: element
  // (0, 1) is 2, element (1, 0) is 5.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) model.SetElement(r, c, r * 4 + c + 1);
  ASSERT_EQ(set.SetModelTransform(model), S_OK);
  std::vector<ScriptedD3D8Call> calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].numbers[0], D3DTS_WORLD);
  // numbers[0] is the transform's state, so the matrix starts at index 1. For i = 0, j = 1 the
  // device must have got numbers[2] = GetElement(1, 0) = 5.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(calls[0].numbers[1 + i * 4 + j], model.GetElement(j, i)) << i << j;
  // Reading the calls from this index on leaves out the model's own SetTransform.
  const size_t from = CallCount();
  CMatrix4 projection;
  projection.SetScaling(2, 3, 4);
  ASSERT_EQ(set.SetProjection(projection), S_OK);
  calls = Calls(0, from);
  ASSERT_EQ(Names(calls), (std::vector<std::string>{"SetTransform", "SetTransform", "SetViewport", "SetTransform",
                                                    "SetTransform"}));
  EXPECT_EQ(calls[0].numbers[0], D3DTS_WORLD);
  EXPECT_EQ(calls[0].numbers[1], 1) << "identity";
  EXPECT_EQ(calls[1].numbers[0], D3DTS_VIEW);
  // The viewport covers the 40 x 30 test window with the depth range 0 to 1.
  EXPECT_EQ(Numbers(calls[2]), (std::vector<double>{0, 0, 40, 30, 0, 1}));
  EXPECT_EQ(calls[3].numbers[0], D3DTS_PROJECTION);
  // One place for the state and five for row 1, column 1. On the diagonal the transposition makes
  // no difference.
  EXPECT_EQ(calls[3].numbers[1 + 5], 3) << "the scaling's second diagonal element";
  EXPECT_EQ(calls[4].numbers[0], D3DTS_WORLD);
  // This would be 0 rather than 5 if the identity of the first call had stayed in place.
  EXPECT_EQ(calls[4].numbers[1 + 1], model.GetElement(1, 0)) << "the model again";
  // Projecting and back gives the point; a singular matrix cannot go back.
  float x = 0, y = 0, z = 0, bx = 0, by = 0, bz = 0;
  CMatrix4 invertible;
  invertible.SetScaling(2, 4, 8);
  // Project applies the model and then the projection set above, so (1, 1, 1) becomes (2 * 2, 4 *
  // 3, 8 * 4) = (4, 12, 32). With TRUE as the last argument it goes the other way through the
  // inverse.
  ASSERT_EQ(set.SetModelTransform(invertible), S_OK);
  ASSERT_EQ(set.Project(&x, &y, &z, 1, 1, 1, FALSE), S_OK);
  EXPECT_FLOAT_EQ(x, 4);
  EXPECT_FLOAT_EQ(y, 12);
  EXPECT_FLOAT_EQ(z, 32);
  ASSERT_EQ(set.Project(&bx, &by, &bz, x, y, z, TRUE), S_OK);
  EXPECT_FLOAT_EQ(bx, 1);
  EXPECT_FLOAT_EQ(bz, 1);
  CMatrix4 flat;
  // A z scale of 0 makes the determinant 0: every z lands on the same plane and no inverse exists.
  flat.SetScaling(1, 1, 0);
  ASSERT_EQ(set.SetModelTransform(flat), S_OK);
  EXPECT_EQ(set.Project(&bx, &by, &bz, 1, 1, 1, TRUE), E_UNEXPECTED);
}

TEST_F(Direct3D8BackEndTest, LightMaterialAndClear) {
  // The third argument asks for a back buffer, the fourth for a depth buffer. The second Start
  // below drops the depth buffer to compare the clearing.
  ASSERT_EQ(Start(TRUE, TRUE, TRUE, TRUE), S_OK);
  const float diffuse[4] = {0.1f, 0.2f, 0.3f, 1}, specular[4] = {0.4f, 0.5f, 0.6f, 1};
  const float ambient[4] = {0.7f, 0.8f, 0.9f, 1};
  ASSERT_EQ(set.SetPointLight(2, 1, 2, 3, diffuse, specular, ambient), S_OK);
  std::vector<ScriptedD3D8Call> calls = Calls();
  // The light goes out between two transform calls, the first of them on the view transform, while
  // its position reaches the device as passed: 1, 2, 3.
  ASSERT_EQ(Names(calls), (std::vector<std::string>{"SetTransform", "SetLight", "SetTransform"}));
  EXPECT_EQ(calls[0].numbers[0], D3DTS_VIEW);
  const std::vector<double> light = Numbers(calls[1]);
  EXPECT_EQ(light[0], 2);
  EXPECT_EQ(light[1], D3DLIGHT_POINT);
  EXPECT_EQ((std::vector<double>(light.begin() + 2, light.begin() + 5)), (std::vector<double>{1, 2, 3}));
  // The three checks look at diffuse[0], specular[1] and ambient[2]. As the colours share no value
  // but the last 1, a swapped colour or component would show.
  EXPECT_FLOAT_EQ(float(light[5]), 0.1f);
  EXPECT_FLOAT_EQ(float(light[6]), 0.5f);
  EXPECT_FLOAT_EQ(float(light[7]), 0.9f);
  // The root of about 3.4028235e38 is the largest range whose square still fits a float. Floats of
  // this size lie about 1.1e12 apart, so the tolerance covers some nine steps.
  EXPECT_NEAR(light[8], 1.8446743e19, 1e13) << "the root of the largest float";
  EXPECT_EQ(light[9], 1);
  EXPECT_EQ(set.SetPointLight(-1, 0, 0, 0, diffuse, specular, ambient), E_INVALIDARG);
  EXPECT_EQ(set.LightEnable(-1, TRUE), E_INVALIDARG);
  // Four groups of four floats and one closing value. The numbers 1 to 4 sit at indices 0, 5, 10
  // and 15, a different component in each group, so groups taken in the wrong order would show.
  const float material[17] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 50};
  size_t from = CallCount();
  ASSERT_EQ(set.SetMaterial(material), S_OK);
  EXPECT_EQ(Numbers(Calls(0, from).at(0)), (std::vector<double>{1, 2, 3, 4, 50}));
  from = CallCount();
  // RGB keeps red in the lowest byte and gives 0x332211, whereas Direct3D wants red on top. The
  // colour expected below, 0x112233, shows that red and blue change places on the way.
  ASSERT_EQ(set.Clear(RGB(0x11, 0x22, 0x33)), S_OK);
  calls = Calls(0, from);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(Numbers(calls[0]), (std::vector<double>{D3DCLEAR_ZBUFFER, 0, 1}));
  EXPECT_EQ(Numbers(calls[1]), (std::vector<double>{D3DCLEAR_TARGET, 0x112233, 1}));
  ASSERT_EQ(Start(TRUE, TRUE, TRUE, FALSE), S_OK);
  ASSERT_EQ(set.Clear(0), S_OK);
  EXPECT_EQ(Calls().size(), 1u) << "no depth buffer to clear";
}

// A batch holds a third of the limit, rounded down, after the limit is capped at 32768. So 32768 /
// 3 gives 10922 triangles and leaves 9078 of 20000, a limit of 30 cuts 25 into 10, 10 and 5, and a
// limit of 2 leaves room for no triangle, which is an error.
TEST_F(Direct3D8BackEndTest, ListsAreCutToThePrimitiveLimit) {
  struct Case {
    DWORD limit;
    int triangles;
    HRESULT result;
    std::vector<int> batches;
  } cases[] = {
      {65535, 20000, S_OK, {10922, 9078}},  // at most 32768
      {30, 25, S_OK, {10, 10, 5}},
      {3, 2, S_OK, {1, 1}},
      {2, 5, kErrDirect3dTextures, {}},
      {0, 5, kErrDirect3dTextures, {}},
  };
  const std::vector<float> vertices = Vertices(3 * 20000);
  for (const Case& c : cases) {
    // Each case starts the set anew with its limit. Calls() then leaves out what the case before
    // drew.
    script.adapters[0].maxPrimitiveCount = c.limit;
    ASSERT_EQ(Start(TRUE, TRUE), S_OK);
    EXPECT_EQ(set.DrawTriangles(vertices.data(), c.triangles), c.result) << c.limit;
    std::vector<int> batches;
    // Other device calls are passed over; numbers[1] of a DrawPrimitiveUP call is its primitive
    // count.
    for (const ScriptedD3D8Call& call : Calls())
      if (std::string(call.name) == "DrawPrimitiveUP") batches.push_back(int(call.numbers[1]));
    EXPECT_EQ(batches, c.batches) << c.limit;
  }
}

// A strip or fan of n vertices gives n - 2 triangles. The strip of 402 makes 400, sent as 196 +
// 196 + 8. The fans of 5, 5 and 6 make 3 + 3 + 4 = 10, sent as 5 + 5, so a batch may begin in one
// fan and end in the next.
TEST_F(Direct3D8BackEndTest, StripsAndFansGoOutAsTriangleListBatches) {
  struct Case {
    const char* what;
    DWORD limit;
    bool fans;
    std::vector<int> counts;
    HRESULT result;
    std::vector<int> batches;
  } cases[] = {
      {"a long strip, capacity 195", 65535, false, {402}, S_OK, {196, 196, 8}},
      {"fans, capacity 5 (limit 30)", 30, true, {5, 5, 6}, S_OK, {5, 5}},
      {"a strip of 2 then 3", 65535, false, {2, 3}, S_OK, {1}},
      {"limit 17: no capacity", 17, false, {5}, E_UNEXPECTED, {}},
      {"limit 2: no capacity", 2, true, {5}, E_UNEXPECTED, {}},
  };
  const std::vector<float> vertices = Vertices(402);
  for (const Case& c : cases) {
    script.adapters[0].maxPrimitiveCount = c.limit;
    ASSERT_EQ(Start(TRUE, TRUE), S_OK);
    const int n = int(c.counts.size());
    // Both methods take the vertices of all strips or fans back to back, with one vertex count for
    // each.
    EXPECT_EQ(c.fans ? set.DrawTriangleFans(vertices.data(), c.counts.data(), n)
                     : set.DrawTriangleStrips(vertices.data(), c.counts.data(), n),
              c.result)
        << c.what;
    std::vector<int> batches;
    for (const ScriptedD3D8Call& call : Calls())
      if (std::string(call.name) == "DrawPrimitiveUP") {
        batches.push_back(int(call.numbers[1]));
        // Whatever the source shape, separate triangles go out, which is what lets one batch join
        // several strips or fans. The stride of 24 is six floats.
        EXPECT_EQ(call.numbers[0], D3DPT_TRIANGLELIST);
        EXPECT_EQ(call.numbers[2], 24);
      }
    EXPECT_EQ(batches, c.batches) << c.what;
  }
  // The strip of 2 is skipped: the triangle is vertices 2, 3, 4.
  script.adapters[0].maxPrimitiveCount = 65535;
  ASSERT_EQ(Start(TRUE, TRUE), S_OK);
  const int counts[2] = {2, 3};
  ASSERT_EQ(set.DrawTriangleStrips(vertices.data(), counts, 2), S_OK);
  const ScriptedD3D8Call draw = Calls().back();
  // numbers[3] and numbers[4] are the first floats of the first and last vertex sent. A strip of 2
  // yields no triangle, but its vertices must still be stepped over, or the next strip would start
  // at vertex 0.
  EXPECT_EQ(draw.numbers[3], 2);
  EXPECT_EQ(draw.numbers[4], 4);
}

TEST_F(Direct3D8BackEndTest, QuadsAndLinesOnEveryAdapter) {
  script.adapterCount = 2;
  ASSERT_EQ(Start(TRUE, TRUE), S_OK);
  float quad[32];
  // Four vertices of eight floats: position, normal and texture coordinates. Each float holds its
  // own index, so a recorded value gives its place in the array.
  for (int i = 0; i < 32; ++i) quad[i] = float(i);
  ASSERT_EQ(set.DrawTexturedQuad(quad), S_OK);
  ASSERT_EQ(set.DrawLine(1, 2, 3, 4, 5, 6, 1, 0.5f, 0), S_OK);
  // Each adapter has its own device and record. The quad and the line each bring two calls, the
  // vertex format and then the draw, so four are due on both.
  for (int adapter = 0; adapter < 2; ++adapter) {
    const std::vector<ScriptedD3D8Call> calls = Calls(adapter);
    ASSERT_EQ(calls.size(), 4u) << adapter;
    EXPECT_EQ(Numbers(calls[0]), (std::vector<double>{D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1}));
    // Two triangles with a stride of 8 * 4 = 32 bytes; the last vertex starts at quad[24], hence
    // 24.
    EXPECT_EQ(Numbers(calls[1]), (std::vector<double>{D3DPT_TRIANGLESTRIP, 2, 32, 0, 24}));
    EXPECT_EQ(Numbers(calls[2]), (std::vector<double>{D3DFVF_XYZ | D3DFVF_DIFFUSE}));
    // Three floats and a packed colour make 16 bytes a vertex. The ends start with x = 1 and x =
    // 4.
    EXPECT_EQ(Numbers(calls[3]), (std::vector<double>{D3DPT_LINELIST, 1, 16, 1, 4}));
  }
}

TEST_F(Direct3D8BackEndTest, TextureCapabilitiesAndAFailingCall) {
  script.adapterCount = 2;
  script.adapters[1].maxTextureSize = 512;
  ASSERT_EQ(Start(TRUE, TRUE), S_OK);
  int minW = 0, minH = 0, maxW = 0, maxH = 0;
  ASSERT_EQ(set.GetTextureSizeRange(&minW, &minH, &maxW, &maxH), S_OK);
  // A texture is created on every adapter, so its size must suit them all: the second adapter's
  // 512 bounds the whole set.
  EXPECT_EQ((std::vector<int>{minW, minH, maxW, maxH}), (std::vector<int>{2, 2, 512, 512}));
  EXPECT_FALSE(set.RequiresSquareTextures());
  // One adapter that takes square textures only is enough to bind the set.
  script.adapters[0].textureCaps |= D3DPTEXTURECAPS_SQUAREONLY;
  ASSERT_EQ(Start(TRUE, TRUE), S_OK);
  EXPECT_TRUE(set.RequiresSquareTextures());
  fail("BeginScene");
  ClearRecordedError();
  EXPECT_EQ(set.BeginScene(), kErrDirect3d);
  EXPECT_EQ(GetRecordedError(), kErrDirect3d);
  EXPECT_EQ(Calls(1).size(), 0u) << "the loop ends at the first failure";
  fail("");
  // The earlier failure does not stop later calls: this one reaches the second adapter again.
  EXPECT_EQ(set.SetRenderState(kD3dRenderStateLighting, 1), S_OK);
  EXPECT_EQ(Numbers(Calls(1).back()), (std::vector<double>{kD3dRenderStateLighting, 1}));
}

// Two monitors side by side, one adapter each: what lies on the second only
// is neither presented nor drawn by the first, and moving there swaps them.
TEST_F(Direct3D8BackEndTest, AdaptersWhoseMonitorMissesTheWindowAreSkipped) {
  // The monitor list outlives the test's own objects, so the old one is kept to be put back at the
  // end.
  const std::vector<yrel::platform::MonitorRect> saved = yrel::platform::DisplayMonitors();
  yrel::platform::SetDisplayMonitors(
      {{{0, 0, 1024, 768}, {0, 0, 1024, 740}}, {{1024, 0, 2048, 768}, {1024, 0, 2048, 740}}});
  script.adapterCount = 2;
  // The handles 1 and 2 stand for the first and second rectangle of the list above.
  script.adapters[0].monitor = reinterpret_cast<HMONITOR>(1);
  script.adapters[1].monitor = reinterpret_cast<HMONITOR>(2);
  ASSERT_EQ(Start(TRUE, TRUE), S_OK);
  EXPECT_TRUE(set.IsAdapterVisible(0));
  EXPECT_FALSE(set.IsAdapterVisible(1));
  float quad[32] = {};
  ASSERT_EQ(set.DrawTexturedQuad(quad), S_OK);
  ASSERT_EQ(set.DrawLine(0, 0, 0, 1, 1, 1, 1, 1, 1), S_OK);
  ASSERT_EQ(set.Present(), S_OK);
  EXPECT_EQ(device(0)->presents, 1);
  EXPECT_EQ(device(1)->presents, 0);
  // Two calls for the quad and two for the line. The second adapter has just the line's two.
  EXPECT_EQ(Calls(0).size(), 4u);
  EXPECT_EQ(Calls(1).size(), 2u) << "only the line, which goes to every adapter";
  // From x = 1100 to 1140 the window lies wholly within the second monitor, 1024 to 2048. Its size
  // stays the same, so only the position differs when Resize runs.
  MoveWindow(window, 1100, 10, 40, 30, FALSE);
  ASSERT_EQ(set.Resize(40, 30), S_OK);
  EXPECT_FALSE(set.IsAdapterVisible(0));
  EXPECT_TRUE(set.IsAdapterVisible(1));
  ASSERT_EQ(set.Present(), S_OK);
  EXPECT_EQ(device(1)->presents, 1);
  yrel::platform::SetDisplayMonitors(saved);
}

}  // namespace
