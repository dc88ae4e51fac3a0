// The renderer set as the render window drives it: the variant table under
// each forced processor, the modes without an object, creation retried.
#include "dataserver/render3d/software/SoftwareRendererSet.h"

#include "dataserver/render3d/software/ShadowProjectionRendererBase.h"
#include "dataserver/render3d/software/ShadowRendererBase.h"
#include "dataserver/render3d/software/SliceRenderer.h"
#include "dataserver/render3d/software/VoxelSurfaceRendererBase.h"
#include "dataserver/render3d/software/tests/FrameTestSupport.h"

namespace {

using namespace yrel::testing;

// Drives a renderer set through creation, rendering and presentation, and checks which object and
// which variant answer each render mode. EnsureRenderObject creates the object for the mode in the
// settings and keeps it, so the processor has to be forced before the first creation. Render and
// Present need a mode that has an object and otherwise fail with a recorded error. RenderToBitmap
// draws the frame stored by the last Render and must match what Present draws at the same size.
class RendererSetTest : public FrameTest {};

// One forced processor with the GetVariant result expected from each of the five objects. Family 5
// gets variant 1 for the two shadow objects alone, families 6 and 15 for all five.
struct VariantRow {
  ForcedProcessor processor;
  int shadowProjection, shadow, transparency, maximum, voxelSurface;  // expected variant flags
};

TEST_F(RendererSetTest, EachProcessorGetsTheVariantsOfTheTable) {
  const VariantRow rows[] = {
      {ForcedProcessor::NoMmx, 0, 0, 0, 0, 0},
      {ForcedProcessor::MmxFamily5, 1, 1, 0, 0, 0},
      {ForcedProcessor::MmxFamily6, 1, 1, 1, 1, 1},
      {ForcedProcessor::MmxFamily15, 1, 1, 1, 1, 1},
  };
  for (const VariantRow& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.processor));
    ForceProcessorFeatures(row.processor);
    // A fresh set per row is required: existing objects survive a change of processor, so a shared
    // set would keep reporting the first row's variants.
    CSoftwareRendererSet set;
    CRenderPropertyData settings;
    // These five modes between them create all five objects, so none of the getters below returns
    // null.
    for (int mode : {0, 2, 3, 5, 6}) {
      settings.SetRenderMode(mode);
      ASSERT_EQ(set.EnsureRenderObject(&settings), S_OK);
    }
    EXPECT_EQ(set.GetShadowProjectionObject()->GetVariant(), row.shadowProjection);
    EXPECT_EQ(set.GetShadowObject()->GetVariant(), row.shadow);
    EXPECT_EQ(set.GetTransparencyObject()->GetVariant(), row.transparency);
    EXPECT_EQ(set.GetMaximumProjectionObject()->GetVariant(), row.maximum);
    EXPECT_EQ(set.GetVoxelSurfaceObject()->GetVariant(), row.voxelSurface);
  }
}

TEST_F(RendererSetTest, ModesWithoutASoftwareObjectAreRefused) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(8, 8, 4, {PhantomChannel{}}));
  CSoftwareRendererSet set;
  for (int mode : {4, 7, 8, 9, -1}) {
    SCOPED_TRACE(mode);
    CRenderPropertyData settings;
    settings.SetRenderMode(mode);
    EXPECT_EQ(set.EnsureRenderObject(&settings), E_NOTIMPL) << "no object to create";
    EXPECT_EQ(GetRecordedError(), E_NOTIMPL);
    EXPECT_EQ(set.Render(phantom.Image(), nullptr, nullptr, &settings), E_UNEXPECTED) << "no frame to render";
    EXPECT_EQ(GetRecordedError(), E_UNEXPECTED);
    // Render and Present fail with the same code, so the record is cleared between them; otherwise
    // Render's entry would satisfy Present's check. EnsureRenderObject records a different code
    // and needs no clearing.
    ClearRecordedError();
    EXPECT_EQ(set.Present(nullptr, RECT{0, 0, 10, 10}, &settings), E_UNEXPECTED);
    EXPECT_EQ(GetRecordedError(), E_UNEXPECTED);
  }
  EXPECT_EQ(set.GetShadowProjectionObject(), nullptr);
}

TEST_F(RendererSetTest, AFailedCreationIsTriedAgainAndModesZeroAndOneShareTheirObject) {
  CSoftwareRendererSet set;
  CRenderPropertyData settings;
  settings.SetRenderMode(0);
  CSoftwareRendererSet::FailNextCreations(1);
  EXPECT_EQ(set.EnsureRenderObject(&settings), E_OUTOFMEMORY);
  EXPECT_EQ(GetRecordedError(), E_OUTOFMEMORY);
  // The failure leaves no half-made object behind, which is what lets the next call try again.
  EXPECT_EQ(set.GetShadowProjectionObject(), nullptr);
  ASSERT_EQ(set.EnsureRenderObject(&settings), S_OK);
  CShadowProjectionRendererBase* object = set.GetShadowProjectionObject();
  ASSERT_NE(object, nullptr);
  settings.SetRenderMode(1);
  ASSERT_EQ(set.EnsureRenderObject(&settings), S_OK);
  EXPECT_EQ(set.GetShadowProjectionObject(), object);
  // A later processor change never replaces an existing object.
  ForceProcessorFeatures(object->GetVariant() ? ForcedProcessor::NoMmx : ForcedProcessor::MmxFamily6);
  ASSERT_EQ(set.EnsureRenderObject(&settings), S_OK);
  // The forced processor was chosen to call for the other variant, so a set that looked at the
  // processor again would show a different object here.
  EXPECT_EQ(set.GetShadowProjectionObject(), object);
}

TEST_F(RendererSetTest, RenderToBitmapDrawsTheLastFrameAtTheBitmapsSize) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(16, 16, 8, {PhantomChannel{}}));
  CRenderPropertyData settings;
  settings.SetRenderMode(5);
  settings.SetBackgroundColor(0x000000);
  CSoftwareRendererSet set;
  CDibSurface empty;
  EXPECT_EQ(set.RenderToBitmap(&empty, &settings), S_OK);  // no bitmap: nothing drawn
  // The empty bitmap returns before any object is created, so success here doesn't mean that a
  // frame exists.
  EXPECT_EQ(set.GetMaximumProjectionObject(), nullptr);
  ASSERT_EQ(set.Render(phantom.Image(), nullptr, nullptr, &settings), S_OK);
  CDibSurface bitmap, direct;
  ASSERT_EQ(bitmap.Resize(40, 30), S_OK);
  ASSERT_EQ(direct.Resize(40, 30), S_OK);
  {
    const HRESULT drawn = set.RenderToBitmap(&bitmap, &settings);
    CSafeString text;
    HRESULT code = 0;
    // The error is fetched before the assertion so that a failure prints its recorded text.
    GetRecordedErrorAndText(&code, &text);
    ASSERT_EQ(drawn, S_OK) << static_cast<const char*>(text);
  }
  ASSERT_EQ(set.Present(direct.GetDC(), RECT{0, 0, 40, 30}, &settings), S_OK);
  // GDI may batch drawing calls, so they must be flushed before the pixels are read straight from
  // memory.
  GdiFlush();
  const auto* a = static_cast<const DWORD*>(bitmap.GetBits());
  const auto* b = static_cast<const DWORD*>(direct.GetBits());
  int lit = 0;
  for (int i = 0; i < 40 * 30; ++i) {
    // The top byte is masked off because GDI drawing gives it no dependable value.
    ASSERT_EQ(a[i] & 0xFFFFFF, b[i] & 0xFFFFFF) << i;
    lit += (a[i] & 0xFFFFFF) != 0;
  }
  // Two black pictures would also be equal. With a black background, lit pixels prove that the
  // volume was drawn.
  EXPECT_GT(lit, 20);
  settings.SetRenderMode(4);
  // Unlike the empty bitmap, one with a size needs a mode that has an object.
  EXPECT_EQ(set.RenderToBitmap(&bitmap, &settings), E_UNEXPECTED);
}

}  // namespace
