// The deconvolution job end to end: real stores, the real image objects and
// the server double working through them as the engine would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/calc/DeconvolutionImageProvider.h"
#include "dataserver/calc/DeconvolutionJob.h"
#include "dataserver/calc/testing/FakeDeconvolutionServer.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleIlluminationChannel.h"
#include "dataserver/parameters/OleIlluminationChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "platform/com/Apartment.h"
#include "platform/win/UiService.h"

namespace {

// Every result lies in 0..249 and so fits a byte, which lets 8-bit and 12-bit stores carry the
// same numbers. Value(1, 0, 0, 1, 0) is 7 + 13 = 20. The different factors make a mix-up of two
// axes show up as a wrong sample.
int Value(int x, int y, int z, int t, int c) { return (7 * x + 5 * y + 11 * z + 13 * t + 17 * c) % 250; }

// The caller owns the returned store and gives it up with Release. The checks in here are EXPECT
// because gtest's ASSERT macros return without a value and do not compile in a function that
// returns one.
CImageDataStore* MakeStore(int type, int channels, int timePoints, int planes, int lines, int samples, bool fill) {
  auto* store = new CImageDataStore;
  std::vector<int> types(channels, type);
  EXPECT_EQ(store->Allocate(channels, timePoints, planes, lines, samples, types.data(), 0, nullptr), 1);
  store->SetVoxelSize(0.1e-6, 0.1e-6, 0.4e-6);
  if (fill)
    for (int c = 0; c < channels; ++c)
      for (int t = 0; t < timePoints; ++t)
        for (int z = 0; z < planes; ++z)
          for (int y = 0; y < lines; ++y) {
            // Both buffers are filled for each line, and the store's type picks the one that is
            // written, so the buffer's element size matches the type passed with it.
            std::vector<WORD> words(samples);
            std::vector<BYTE> bytes(samples);
            for (int x = 0; x < samples; ++x)
              words[x] = static_cast<WORD>(Value(x, y, z, t, c)), bytes[x] = static_cast<BYTE>(words[x]);
            EXPECT_TRUE(type == kImageType8Bit ? store->WriteLine(c, t, z, y, samples, type, bytes.data())
                                               : store->WriteLine(c, t, z, y, samples, type, words.data()));
          }
  return store;
}

// Takes x first, while GetPixelValue wants channel first and x last. The start value -1 is no
// valid sample, so a read that leaves v alone cannot pass for a black pixel.
int Sample(CImageDataStore* store, int x, int y, int z, int t, int c) {
  int v = -1;
  store->GetPixelValue(v, c, t, z, y, x);
  return v;
}

// Brackets each test with a COM apartment on the test's thread and with the base fixture's own
// set-up and tear-down, undone in reverse order.
class DeconvolutionThroughImageObjects : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  }
  void TearDown() override {
    // The shared server has to go while COM is still initialised; a COM object released after
    // CoUninitialize may no longer have its code or proxy behind it.
    ReleaseSharedDeconvolutionServer();
    CoUninitialize();
    ReportingTest::TearDown();
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  CDeconvolutionImageProvider provider;
};

// Sets the method number and leaves every other parameter at its default.
CDeconvolutionParameters Method(int method) {
  CDeconvolutionParameters p;
  p.method = method;
  return p;
}

}  // namespace

TEST_F(DeconvolutionThroughImageObjects, TheServerReadsEachVolumeAndItsResultLandsInTheOutput) {
  struct Case {
    const char* name;
    int type, planes, lines;
    bool throughLines;
  } cases[] = {
      {"12-bit stacks, result by CopyFrom", kImageType12Bit, 3, 4, false},
      {"8-bit stacks, result by CopyFrom", kImageType8Bit, 3, 4, false},
      {"12-bit stacks, result written into the output's lines", kImageType12Bit, 3, 4, true},
      {"x-z scans", kImageType12Bit, 5, 1, false},
  };
  constexpr int samples = 6, channels = 2, timePoints = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Installed inside the loop, so each case starts with its own server state and the run count
    // below covers that case alone.
    FakeDeconvolutionServerInstall server;
    server.State().writeThroughLines = c.throughLines;
    CImageDataStore* input = MakeStore(c.type, channels, timePoints, c.planes, c.lines, samples, true);
    // Left unfilled, so a matching pixel can only come from the job.
    CImageDataStore* output = MakeStore(c.type, channels, timePoints, c.planes, c.lines, samples, false);
    CDeconvolutionJob job(input, output, -1, Method(2));
    ASSERT_EQ(job.Run(), 1u);
    EXPECT_TRUE(Boxes().empty());
    // The server double returns the complement of each sample. An input of 20 becomes 235 in 8
    // bits and 4075 in 12 bits; since inputs end at 249, no expected result is 0, the value of an
    // untouched pixel.
    const int full = c.type == kImageType8Bit ? 255 : 4095;
    for (int ch = 0; ch < channels; ++ch)
      for (int t = 0; t < timePoints; ++t)
        for (int z = 0; z < c.planes; ++z)
          for (int y = 0; y < c.lines; ++y)
            for (int x = 0; x < samples; ++x)
              ASSERT_EQ(Sample(output, x, y, z, t, ch), full - Value(x, y, z, t, ch))
                  << "x " << x << " y " << y << " z " << z << " t " << t << " c " << ch;
    const auto& runs = server.State().runs;
    // One run for each channel and time point, here 2 * 2 = 4; a volume is never split or merged
    // with another.
    ASSERT_EQ(runs.size(), static_cast<size_t>(channels * timePoints));
    for (const DeconvolutionRun& run : runs) {
      EXPECT_EQ(run.resultWritten, S_OK);
      EXPECT_EQ(run.width, samples);
      // An x-z scan has one line per plane, so its planes take the place of the lines: 5 planes of
      // 1 line and 6 samples reach the server as a 6 x 5 image of depth 1, not as five images one
      // line high.
      EXPECT_EQ(run.height, c.lines == 1 ? c.planes : c.lines);
      EXPECT_EQ(run.depth, c.lines == 1 ? 1 : c.planes);
      EXPECT_EQ(run.sampleType, c.type == kImageType8Bit ? 3 : 4);
      EXPECT_EQ(run.headerWidth, samples);
      // 12-bit samples occupy two bytes, so a line of 6 samples takes 12 bytes although the header
      // gives 12 bits per sample.
      EXPECT_EQ(run.headerLineBytes, samples * (c.type == kImageType8Bit ? 1 : 2));
      EXPECT_EQ(run.headerBits, c.type == kImageType8Bit ? 8 : 12);
      // The store holds metres and the server gets micrometres: 0.1e-6 becomes 0.1. The third
      // value stays the plane distance, 0.4, for x-z scans too.
      EXPECT_DOUBLE_EQ(run.voxelUm[0], 0.1);
      EXPECT_DOUBLE_EQ(run.voxelUm[2], 0.4);
    }
    COleRecording* recording = nullptr;
    ASSERT_TRUE(output->GetRecording(&recording));
    EXPECT_EQ(recording->GetPlanesPerVolume(), c.planes) << "the result's plane count is written";
    // GetRecording hands out a counted reference, so each successful call needs its Release.
    recording->Release();
    for (int ch = 0; ch < channels; ++ch)
      EXPECT_EQ(Sample(input, 1, 0, 0, 1, ch), Value(1, 0, 0, 1, ch)) << "the input is left as it was";
    input->Release();
    output->Release();
  }
}

TEST_F(DeconvolutionThroughImageObjects, AResultOfAnotherSampleTypeFailsTheRunAndLeavesTheOutput) {
  FakeDeconvolutionServerInstall server;
  server.State().resultSampleType = 3;  // 8-bit result for a 12-bit output
  CImageDataStore* input = MakeStore(kImageType12Bit, 1, 1, 2, 3, 4, true);
  CImageDataStore* output = MakeStore(kImageType12Bit, 1, 1, 2, 3, 4, false);
  CDeconvolutionJob job(input, output, -1, Method(2));
  // The refusal travels the whole way: the write of the result returns E_FAIL to the server, the
  // job returns 0 instead of 1, and one box is shown.
  EXPECT_EQ(job.Run(), 0u);
  ASSERT_EQ(server.State().runs.size(), 1u);
  EXPECT_EQ(server.State().runs[0].resultWritten, E_FAIL);
  EXPECT_EQ(Boxes().size(), 1u) << "the failure is reported";
  // This pixel's input is 14 + 5 + 11 = 30, so a result that slipped through would have left
  // something other than the 0 checked here.
  EXPECT_EQ(Sample(output, 2, 1, 1, 0, 0), 0);
  input->Release();
  output->Release();
}

TEST_F(DeconvolutionThroughImageObjects, TheIterativeMethodStartsFromACopyOfTheInput) {
  CImageDataStore* input = MakeStore(kImageType12Bit, 1, 1, 2, 3, 4, true);
  CImageDataStore* output = MakeStore(kImageType12Bit, 1, 1, 2, 3, 4, false);
  // Calls the provider directly, with neither job nor server. The pixel checked next is 21 + 10 +
  // 11 = 42 in both stores.
  EXPECT_TRUE(provider.CopyVolume(input, 0, 0, output, 0, 0));
  EXPECT_EQ(Sample(output, 3, 2, 1, 0, 0), Value(3, 2, 1, 0, 0));
  VolumeShape shape;
  ASSERT_TRUE(provider.GetShape(output, &shape));
  EXPECT_EQ(shape.planes, 2);
  EXPECT_EQ(shape.dataType, kImageType12Bit);
  EXPECT_EQ(shape.sampleBytes, 2);
  EXPECT_FALSE(provider.IsEmpty(output));
  CImageDataStore* empty = new CImageDataStore;
  // Emptiness means nothing allocated, not all samples black.
  EXPECT_TRUE(provider.IsEmpty(empty));
  empty->Release();
  input->Release();
  output->Release();
}

// The optics the recording describes reach the server: the objective's
// name gives aperture, magnification and immersion; the emission filter and
// the laser lines the wavelengths; the pinhole its size in Airy units. A
// channel scanned through a pinhole is deconvolved as confocal, one whose
// pinhole is blank as wide-field.
TEST_F(DeconvolutionThroughImageObjects, TheRecordedOpticsOfEachChannelReachTheServer) {
  FakeDeconvolutionServerInstall server;
  CImageDataStore* input = MakeStore(kImageType8Bit, 2, 1, 3, 4, 6, true);
  CImageDataStore* output = MakeStore(kImageType8Bit, 2, 1, 3, 4, 6, false);
  COleRecording* recording = nullptr;
  ASSERT_TRUE(input->GetRecording(&recording) && recording);
  recording->SetAvailableObjective("EC 63x/1.4 Oil");
  auto* track = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
  track->SetMultiplexOrder(1);
  track->SetAcquire(-1);
  const struct {
    const char* name;
    double pinhole;
    const char* filter;
    const char* pinholeName;
  } detectors[] = {{"Ch1", 100, "BP 505-530", "PH1"}, {"Ch2", 80, "LP 560", " "}};
  for (const auto& d : detectors) {
    auto* channel = static_cast<COleDetectionChannel*>(track->DetectionChannels()->AddNewItem());
    channel->SetName(d.name);
    channel->SetAcquire(-1);
    channel->SetPinholeDiameter(d.pinhole);
    channel->SetIdPotentialFilter(d.filter);
    channel->SetIdAvailablePinhole(d.pinholeName);
  }
  // Each channel is expected to get the highest acquired line below its emission: 488 for 517,
  // because 543 lies above it, and 543 for 580. The 633 line is not acquired.
  for (auto [wavelength, acquire] : {std::pair{488.0, true}, {543.0, true}, {633.0, false}}) {
    auto* line = static_cast<COleIlluminationChannel*>(track->IlluminationChannels()->AddNewItem());
    line->SetWavelength(wavelength);
    line->SetAcquire(acquire ? -1 : 0);
  }
  recording->Release();
  CChannelColorTable* colours = nullptr;
  ASSERT_TRUE(input->GetChannelColorTable(&colours) && colours);
  // The table's names carry a track suffix, while the parameters are expected to end up with the
  // bare detector names "Ch1" and "Ch2".
  colours->SetChannelName(0, "Ch1-T1");
  colours->SetChannelName(1, "Ch2-T1");
  colours->DropUse();

  CDeconvolutionParameters parameters = Method(2);
  // The elements must exist before the optics of channel 0 and 1 are copied into them.
  parameters.SetSize(2);
  for (int c = 0; c < 2; ++c) ASSERT_EQ(CopyOpticsFromRecording(&parameters, c, input), 1) << c;
  CDeconvolutionJob job(input, output, -1, parameters);
  ASSERT_EQ(job.Run(), 1u);
  // The pinhole terms come to about 1.087 and 0.779. The blank pinhole name changes the kind from
  // 3 to 2, but the diameter of 80 is still converted and passed on.
  const struct {
    const char* name;
    LONG kind;
    double emission, excitation, pinhole;
  } want[] = {{"Ch1", 3, 517, 488, 100 * 1.4 * 48 / ((517.0 + 488) * 63 * 0.0976)},
              {"Ch2", 2, 580, 543, 80 * 1.4 * 48 / ((580.0 + 543) * 63 * 0.0976)}};
  const auto& runs = server.State().runs;
  ASSERT_EQ(runs.size(), 2u);
  for (int c = 0; c < 2; ++c) {  // the channels' volumes in order
    const DeconvolutionRun& run = runs[static_cast<size_t>(c)];
    const auto& w = want[c];
    SCOPED_TRACE(w.name);
    EXPECT_STREQ(static_cast<const char*>(parameters.ElementAt(c)->name), w.name);
    EXPECT_EQ(run.microscopeKind, w.kind);
    EXPECT_DOUBLE_EQ(run.aperture, 1.4);
    EXPECT_DOUBLE_EQ(run.magnification, 63);
    EXPECT_DOUBLE_EQ(run.immersion, 1.518);
    EXPECT_NEAR(run.emissionNm, w.emission, 1e-6);
    EXPECT_NEAR(run.excitationNm, w.excitation, 1e-6);
    EXPECT_NEAR(run.pinhole, w.pinhole, 1e-12);
  }
  input->Release();
  output->Release();
}
