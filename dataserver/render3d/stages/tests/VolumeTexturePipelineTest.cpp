// The texture-slicing volume pipeline through the recording device: the
// texture format chosen from the device and the settings, no enabled
// channel, the rebuild on a changed hardware setting, the budget (resident,
// streamed), display lists reused, an abort giving its reservation back,
// and textures released only by the thread that made them.
#include "dataserver/render3d/stages/VolumeTexturePipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/testing/FakeRenderDevice.h"
#include "dataserver/render3d/testing/RecordingProgress.h"
#include "dataserver/render3d/testing/VolumePhantom.h"

namespace yrel::testing {
namespace {

// The tests share one fixture: each renders a small phantom volume through the pipeline into a
// FakeRenderDevice, then compares the device's log, textures and booked bytes with the pipeline's
// statistics. The fixture holds one reference to the device and one to the progress object, and
// gives both back in TearDown.
class VolumeTexturePipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRecordedError();
    device = new FakeRenderDevice;
    progress = MakeRecordingProgress();
    settings.SetRenderMode(kRenderSurfaceAccurate);
  }
  // The order matters: ReleaseResources still calls into the device, and the device deletes itself
  // when its last reference goes. It also has to run on the thread that rendered, because the
  // pipeline leaves the textures alone when another thread asks.
  void TearDown() override {
    pipeline.ReleaseResources(device, -1);
    device->Release();
    progress->Release();
    ClearRecordedError();
  }
  // An ASSERT that fails in here returns from Build only, not from the test that called it, so the
  // test would go on with no image attached.
  void Build(int channels) {
    std::vector<PhantomChannel> list(channels, PhantomChannel{PhantomChannel::Box});
    ASSERT_TRUE(phantom.Build(16, 16, 8, list));
    image.Attach(phantom.Image());
  }
  HRESULT Frame() { return pipeline.Render(device, settings, image, progress); }
  int Count(const std::string& name) const {
    // Names() builds a new vector on each call, so begin and end must come from this one local
    // copy.
    const auto names = device->Names();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  // Bytes of the textures on the device.
  LONG ResidentBytes() const {
    LONG bytes = 0;
    // Works for slices and bricks alike, because the fake stores a depth of 1 for a
    // two-dimensional texture. A 16 by 16 slice with two bytes per texel adds 16 * 16 * 1 * 2 =
    // 512.
    for (const auto& [id, t] : device->textures)
      bytes += t.width * t.height * t.depth * TexelSizeOf(t.format);
    return bytes;
  }

  FakeRenderDevice* device = nullptr;
  CComObject<CRecordingProgress>* progress = nullptr;
  VolumePhantom phantom;
  CImageSource image;
  CRenderPropertyData settings;
  CVolumeTexturePipeline pipeline;
};

TEST_F(VolumeTexturePipelineTest, TheTextureFormatFollowsTheDeviceTheSettingsAndTheChannels) {
  // Each row gives the channel count, the four formats the device offers, the two pipeline
  // switches and the format expected. Read together, the rows fix the preference order: palette,
  // intensity-alpha, BGRA, RGBA. The first two are left out with two channels, even when offered
  // and enabled, and the remaining ones do not depend on the switches.
  struct Row {
    const char* name;
    int channels;
    bool palette, intensityAlpha, bgra, rgba, enablePalette, enableIA;
    LONG format;  // -1: fails
  } rows[] = {
      {"palette first", 1, true, true, true, true, true, true, kTexturePalette},
      {"palette switched off", 1, true, true, true, true, false, true, kTextureIntensityAlpha},
      {"intensity-alpha switched off", 1, false, true, true, true, true, false, kTextureBgra},
      {"one channel, only RGBA", 1, false, false, false, true, true, true, kTextureRgba},
      {"two channels never palette or intensity", 2, true, true, true, true, true, true, kTextureBgra},
      {"two channels, only RGBA", 2, true, true, false, true, true, true, kTextureRgba},
      {"two channels, no 32-bit format", 2, true, true, false, false, true, true, -1},
      {"no format at all", 1, false, false, false, false, true, true, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    VolumePhantom volume;
    std::vector<PhantomChannel> list(row.channels, PhantomChannel{PhantomChannel::Box});
    ASSERT_TRUE(volume.Build(16, 16, 8, list));
    CImageSource source(volume.Image());
    // Every row gets its own device and pipeline, so no texture, palette or pending rebuild
    // carries over from the row before. Turning 3D textures off keeps all rows on the slice path.
    FakeRenderDevice* fake = new FakeRenderDevice;
    fake->caps.palette = row.palette, fake->caps.intensityAlpha = row.intensityAlpha;
    fake->caps.bgra = row.bgra, fake->caps.rgba = row.rgba, fake->caps.textures3d = false;
    CVolumeTexturePipeline p;
    p.SetEnablePaletteTextures(row.enablePalette);
    p.SetEnableTexturesIA(row.enableIA);
    ClearRecordedError();
    const HRESULT hr = p.Render(fake, settings, source, progress);
    if (row.format < 0) {
      // With no usable format the same code must come back as the result and stand in the error
      // record, and no texture may have been created on the way.
      EXPECT_EQ(hr, static_cast<HRESULT>(0x80150001));
      EXPECT_EQ(GetRecordedError(), static_cast<HRESULT>(0x80150001));
      EXPECT_TRUE(fake->textures.empty());
    } else {
      ASSERT_EQ(hr, S_OK);
      ASSERT_FALSE(fake->textures.empty());
      for (const auto& [id, t] : fake->textures) EXPECT_EQ(t.format, row.format);
      // The fake fills its palette only in SetPalette, which takes 256 entries, so an empty
      // palette shows that the other formats never sent one.
      EXPECT_EQ(fake->palette.size(), row.format == kTexturePalette ? 256u : 0u);
    }
    p.ReleaseResources(fake, -1);
    EXPECT_TRUE(fake->textures.empty());
    fake->Release();
  }
}

TEST_F(VolumeTexturePipelineTest, WithoutAnEnabledChannelNothingIsDrawn) {
  Build(1);
  // A frame with nothing to show is a success and not an error: the pipeline returns S_OK without
  // a quad or a texture.
  settings.SetChannelEnabled(0, 0);
  EXPECT_EQ(Frame(), S_OK);
  EXPECT_EQ(Count("DrawTexturedQuad"), 0);
  EXPECT_TRUE(device->textures.empty());
  EXPECT_EQ(pipeline.GetStatistic(11), 0);
}

TEST_F(VolumeTexturePipelineTest, AChangedHardwareSettingMakesTheNextFrameReleaseEveryTexture) {
  Build(1);
  // Passing the value already in force must not ask for a rebuild, since that would throw away
  // every texture for nothing.
  pipeline.SetUseXyTexturesOnly(FALSE);
  EXPECT_FALSE(pipeline.RebuildRequested()) << "the value it had";
  ASSERT_EQ(Frame(), S_OK);
  const size_t made = device->textures.size();
  ASSERT_GT(made, 0u);
  pipeline.SetUseXyTexturesOnly(TRUE);
  EXPECT_TRUE(pipeline.RebuildRequested());
  // The second call changes nothing, yet it must not cancel the request raised by the first; only
  // a rendered frame clears it.
  pipeline.SetUseXyTexturesOnly(TRUE);
  EXPECT_TRUE(pipeline.RebuildRequested()) << "setting the same value keeps the request";
  // Emptying the log limits the counts and positions below to the second frame.
  device->calls.clear();
  ASSERT_EQ(Frame(), S_OK);
  EXPECT_FALSE(pipeline.RebuildRequested());
  const auto names = device->Names();
  const auto firstDelete = std::find(names.begin(), names.end(), "DeleteTexture");
  // The prefix test matches whichever of the four CreateTexture members the chosen format uses.
  // Both iterators point into the same vector, so comparing them compares the order of the calls.
  const auto firstCreate = std::find_if(names.begin(), names.end(),
                                        [](const std::string& n) { return n.rfind("CreateTexture", 0) == 0; });
  EXPECT_EQ(Count("DeleteTexture"), static_cast<int>(made));
  EXPECT_LT(firstDelete, firstCreate) << "released before the new ones are made";
}

TEST_F(VolumeTexturePipelineTest, TheBudgetDecidesBetweenResidentAndStreamedTextures) {
  Build(1);
  ASSERT_EQ(Frame(), S_OK);
  EXPECT_EQ(pipeline.GetStatistic(10), 3) << "the budget holds every texture";
  EXPECT_GT(pipeline.GetStatistic(15), 0);
  EXPECT_EQ(pipeline.GetStatistic(15), pipeline.GetStatistic(11));
  EXPECT_EQ(pipeline.GetStatistic(16), ResidentBytes());
  // The fake books nothing when a texture is created, so this equality holds only if the
  // pipeline's own bookings and returns add up to the bytes it kept.
  EXPECT_EQ(device->booked, ResidentBytes()) << "the reservation became the resident textures";
  EXPECT_EQ(device->lists.size(), 1u) << "a list once every slice is resident";
  // The same view: the list is called, nothing is uploaded.
  device->calls.clear();
  ASSERT_EQ(Frame(), S_OK);
  EXPECT_EQ(Count("CallDisplayList"), 1);
  EXPECT_EQ(Count("DrawTexturedQuad"), 0);
  EXPECT_EQ(pipeline.GetStatistic(15), 0);
  EXPECT_GT(pipeline.GetStatistic(11), 0);
  EXPECT_GT(pipeline.GetStatistic(14), 0) << "the estimated fill";
  // A budget below the frame's need: every texture is uploaded, drawn and
  // deleted at once.
  pipeline.ReleaseResources(device, -1);
  EXPECT_EQ(device->booked, 0);
  // The fake refuses a booking that would take the total above 1000 bytes: it sets the over-budget
  // flag, books nothing and still returns S_OK. The pipeline has to react to the flag, not to a
  // failure code.
  device->caps.budget = 1000;
  device->calls.clear();
  ASSERT_EQ(Frame(), S_OK);
  EXPECT_EQ(pipeline.GetStatistic(10), 1);
  EXPECT_TRUE(device->textures.empty());
  EXPECT_TRUE(device->lists.empty());
  EXPECT_GT(Count("DeleteTexture"), 0);
  // Every upload of a streamed frame is matched by a deletion, which is why the texture map is
  // empty again afterwards.
  EXPECT_EQ(Count("DeleteTexture"), pipeline.GetStatistic(15));
  EXPECT_EQ(device->booked, 0);
}

TEST_F(VolumeTexturePipelineTest, ABudgetThatHoldsTheFrameKeepsItsTexturesResidentFrameAfterFrame) {
  Build(1);
  ASSERT_EQ(Frame(), S_OK);
  const LONG need = pipeline.GetStatistic(16);
  ASSERT_GT(need, 0);
  pipeline.ReleaseResources(device, -1);
  // The first budget is the exact limit, which the fake accepts because it refuses only totals
  // above the budget. Neither budget has room for the frame twice: with a need of 4096 the larger
  // one is 6144, and a second booking on top of the first would reach 8192. A frame that booked
  // resident textures again would therefore be refused.
  for (const LONG budget : {need, need + need / 2}) {
    SCOPED_TRACE(budget);
    device->caps.budget = budget;
    ASSERT_EQ(Frame(), S_OK);
    EXPECT_EQ(pipeline.GetStatistic(16), need) << "the first frame uploads the axis";
    EXPECT_NE(pipeline.GetStatistic(10), 1);
    for (int frame = 0; frame < 3; ++frame) {
      ASSERT_EQ(Frame(), S_OK);
      EXPECT_EQ(pipeline.GetStatistic(16), 0) << "nothing uploaded again, frame " << frame;
      EXPECT_NE(pipeline.GetStatistic(10), 1) << "not streamed";
    }
    EXPECT_EQ(device->booked, need);
    // Brings the booked total back to 0, so the next budget is tried from an empty device.
    pipeline.ReleaseResources(device, -1);
  }
}

TEST_F(VolumeTexturePipelineTest, AnAbortEndsTheFrameAndGivesTheReservationBack) {
  Build(1);
  // The abort comes after two textures have been made, so the frame ends with part of its
  // reservation used and the rest still to be returned.
  progress->abortAfter = 2;
  EXPECT_EQ(Frame(), E_ABORT);
  EXPECT_EQ(GetRecordedError(), E_ABORT);
  EXPECT_EQ(device->textures.size(), 2u) << "what was drawn stays, for the next frame";
  EXPECT_EQ(device->booked, ResidentBytes()) << "the unused reservation is given back";
  EXPECT_EQ(pipeline.GetStatistic(10), 0) << "no frame completed";
}

TEST_F(VolumeTexturePipelineTest, OnlyTheThreadThatUploadedTheTexturesDeletesThem) {
  Build(1);
  ASSERT_EQ(Frame(), S_OK);
  const size_t resident = device->textures.size();
  const size_t records = pipeline.SliceTextureCount();
  ASSERT_GT(records, 0u);
  HRESULT other = E_FAIL;
  // The join comes before anything is read, so the result is visible here and the unlocked fake is
  // never used by two threads at once. Starting from E_FAIL proves that S_OK came from the call.
  std::thread([&] { other = pipeline.ReleaseResources(device, -1); }).join();
  EXPECT_EQ(other, S_OK);
  EXPECT_EQ(device->textures.size(), resident);
  EXPECT_EQ(pipeline.SliceTextureCount(), records) << "the arrays are kept";
  // The same call from the rendering thread does the work that the other thread's call left
  // undone, so that earlier call must not have marked the resources as released.
  EXPECT_EQ(pipeline.ReleaseResources(device, -1), S_OK);
  EXPECT_TRUE(device->textures.empty());
  EXPECT_EQ(pipeline.SliceTextureCount(), 0u);
  EXPECT_EQ(device->booked, 0);
}

TEST_F(VolumeTexturePipelineTest, InThreeDModeTheBricksAreDrawnAsCutPolygons) {
  Build(1);
  pipeline.SetEnable3DTextures(TRUE);
  ASSERT_EQ(Frame(), S_OK);
  EXPECT_GT(pipeline.BrickTextureCount(), 0u);
  EXPECT_EQ(pipeline.SliceTextureCount(), 0u);
  ASSERT_FALSE(device->textures.empty());
  for (const auto& [id, t] : device->textures) EXPECT_GT(t.depth, 1);
  int polygons = 0;
  for (const auto& call : device->calls)
    if (call.name == "DrawTexturedQuad") {
      // The fake logs the texture id, the dimension and the colour in that order, so index 1 is
      // the number of texture coordinates.
      EXPECT_EQ(call.numbers[1], 3.0) << "three texture coordinates";
      ++polygons;
    }
  EXPECT_EQ(polygons, phantom.SizeZ()) << "one cut polygon per plane (seen from the top)";
  // Without 3D textures on the device the slices are used.
  pipeline.ReleaseResources(device, -1);
  device->caps.textures3d = false;
  ASSERT_EQ(Frame(), S_OK);
  EXPECT_EQ(pipeline.BrickTextureCount(), 0u);
  EXPECT_GT(pipeline.SliceTextureCount(), 0u);
}

}  // namespace
}  // namespace yrel::testing
