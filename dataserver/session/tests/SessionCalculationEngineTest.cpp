// The image calculation engine on the road a user takes: every built kind
// started through the session's launcher on recordings made in the test,
// the result window checked for its geometry, types, name, processing
// summary, channel names and colours, calibration, time stamps, wavelengths
// and samples; the failures with their messages; a stop in the middle of a
// run; the progress in the status bar; swapped stacks; the deconvolution and
// the 3D reconstruction as jobs of the engine; a result saved and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/calc/ArithParameters.h"
#include "dataserver/calc/ByteListRecord.h"
#include "dataserver/calc/DeconvolutionParameters.h"
#include "dataserver/calc/ExtractChannelsRecord.h"
#include "dataserver/calc/FilterParameters.h"
#include "dataserver/calc/InterpolateCbParameters.h"
#include "dataserver/calc/PixelShiftParameters.h"
#include "dataserver/calc/ProjectionParameters.h"
#include "dataserver/calc/StereoImageParameters.h"
#include "dataserver/calc/kernels/FilterKernel.h"
#include "dataserver/calc/kernels/ShiftInterpolationKernels.h"
#include "dataserver/calc/volume/ProjectionOperations.h"
#include "dataserver/calc/GalleryExtractParameters.h"
#include "dataserver/calc/ImageCalculationEngine.h"
#include "dataserver/calc/RatioParameters.h"
#include "dataserver/calc/RegionMaskRecord.h"
#include "dataserver/calc/RenderSeriesJob.h"
#include "dataserver/calc/SpectralRoiParameters.h"
#include "dataserver/calc/TopographyParameters.h"
#include "dataserver/display/TopographyRenderSeries.h"
#include "dataserver/topography/TopographySeries.h"
#include "dataserver/calc/testing/CalculationTestStores.h"
#include "dataserver/calc/testing/FakeDeconvolutionServer.h"
#include "dataserver/document/ImageWindowPart.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RegionPixelBlock.h"
#include "dataserver/formats/ImageFormatRegistry.h"
#include "dataserver/formats/NativeImageFile.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageMemoryManager.h"
#include "dataserver/image/ImageMessages.h"
#include "platform/base/AllocationFaults.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/render3d/testing/FakeRenderSeries.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "dataserver/session/SessionOperations.h"
#include "dataserver/session/tests/CalculationSession.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/status/RecordingViewStatusBar.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/FileApi.h"
#include "platform/base/TempFile.h"
#include "platform/com/Apartment.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

using Ops = CSessionOperations;
using Value = std::function<double(int c, int t, int z, int y, int x)>;

// Each test makes source windows whose samples follow a known formula, describes a calculation in
// a descriptor, has the session run it as a job, and serves window messages until the job has
// ended. The result window is then compared with the same formula, or with a kernel run directly
// on the same source. Jobs run beside the test, so tests that look at a run in progress hold the
// source store's lock to keep the job waiting. Reading Boxes() also empties it, so a bare call
// drops older messages before a step whose messages are checked.
constexpr int kC = 3, kT = 2, kZ = 3, kY = 4, kX = 5;

// Gives each test an open session with the calculation engine and the image window views
// installed. Window, Description, Start and Finished are the usual path from samples to a finished
// result; the small readers below them copy single facts out of a result window.
class SessionCalculationEngineTest : public ::testing::Test, protected CalculationSession {
 protected:
  void SetUp() override {
    // The engine is one setting shared by the process, so the one found here is kept and TearDown
    // puts it back.
    previous = InstallImageCalculationEngine();
    RegisterImageWindowViews();
    ASSERT_NO_FATAL_FAILURE(OpenSession());
  }
  void TearDown() override {
    // The session closes first, while the engine and the view factory its windows were made with
    // are still installed.
    CloseSession();
    CImageWindowPart::SetFactory(nullptr);
    SetImageCalculationEngine(previous);
  }

  // Empties the thread's message queue without waiting: PeekMessageA returns FALSE once nothing is
  // queued, where GetMessage would block.
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // Serves the window's messages until its jobs have ended.
  static CRecordingDocument* Finished(CRecordingDocument* window) {
    // A null window falls straight through, so a refused calculation reaches the caller's own null
    // check. Do not call this while the test holds a lock that the job needs, because the loop
    // would then never end.
    while (window && window->GetCurrentScanJob()) {
      Pump();
      std::this_thread::yield();
    }
    // One more round serves the messages that were posted between the last pass of the loop and
    // the end of the job.
    Pump();
    return window;
  }
  // A window of the geometry, every channel of the type, named and
  // calibrated as a scan would leave it, its samples from the function.
  CRecordingDocument* Window(const char* title, int type, const Value& value, int channels = kC, int times = kT,
                             int planes = kZ, int lines = kY, int samples = kX) {
    // The session takes the sizes from the innermost outwards, samples, lines, planes, times,
    // channels, the reverse of this helper's own parameters. All are plain integers, so the
    // compiler does not notice a swap.
    CRecordingDocument* window =
        operations->MakeNewImageDocument(samples, lines, planes, times, channels, type, 0, FALSE);
    // The function returns a value, so gtest's ASSERT macros cannot be used here. The failure is
    // recorded and null goes back to the caller.
    EXPECT_NE(window, nullptr);
    if (!window) return nullptr;
    window->SetTitle(title);
    CImageDataStore* store = window->PeekMainStore();
    calctest::Fill(store, value);
    // The three voxel sizes differ, and so do the three origins, so a calculation that mixes up
    // two axes gives a wrong number instead of passing by chance.
    store->SetVoxelSize(0.2e-6, 0.3e-6, 1.5e-6);
    store->SetOrigin(1e-6, 2e-6, 3e-6);
    store->SetTimeInterval(2.5);
    store->ResetTimeStamps(times);
    std::vector<double> stamps;
    // The stamps start at 10.0 and not at 0: time point 1 is at 12.5 and time point 2 at 15.0. A
    // result that numbers its own time points from zero can therefore be told from one that copied
    // its source's stamps.
    for (int t = 0; t < times; ++t) stamps.push_back(10.0 + 2.5 * t);
    store->GetTimeLine()->SetStamps(0, times, stamps.data());
    store->SetSpectral(TRUE);
    CChannelColorTable* colours = nullptr;
    if (store->GetChannelColorTable(&colours) && colours) {
      for (int c = 0; c < channels; ++c) {
        // Names are the title and the channel index, such as Cells0 and Cells1. They differ from
        // the default names such as Ch2, so a test can tell an inherited name from a new one.
        colours->SetChannelName(c, (std::string(title) + std::to_string(c)).c_str());
        // Each channel gets its own multiple: 0x102030, then 0x204060, then 0x306090. The tests
        // use these numbers to find out which source channel a result channel was made from.
        colours->SetChannelColor(c, 0x102030 * (c + 1));
        // The bands are 9 nm wide and start 10 nm apart: channel 0 covers 500 to 509 nm, channel 2
        // covers 520 to 529 nm. The start of a result's band thus names its source channel.
        store->SetDetectionRange(c, (500 + 10 * c) * 1e-9, (509 + 10 * c) * 1e-9);
      }
      // Getting the table took a use of it, which is dropped once the changes are made. The
      // readers below do the same.
      colours->DropUse();
    }
    COleRecording* recording = nullptr;
    if (store->GetRecording(&recording) && recording) {
      // The summary starts as the single word Scan, and a calculation appends its own step to it,
      // as in "Scan -> Ratio".
      recording->SetProcessingSummaryText("Scan");
      recording->SetName(title);
      recording->Release();
    }
    return window;
  }
  static double At(CRecordingDocument* window, int c, int t, int z, int y, int x) {
    return calctest::Sample(window->PeekMainStore(), c, t, z, y, x);
  }
  static std::string ChannelName(CRecordingDocument* window, int c) {
    CChannelColorTable* colours = nullptr;
    CSafeString name;
    if (window->PeekMainStore()->GetChannelColorTable(&colours) && colours) {
      colours->GetChannelName(name, c);
      colours->DropUse();
    }
    return static_cast<const char*>(name);
  }
  // Without a colour table the answer is -1, which equals none of the colours the tests expect, so
  // a missing table shows up as a failed comparison.
  static int ChannelColour(CRecordingDocument* window, int c) {
    CChannelColorTable* colours = nullptr;
    int colour = -1;
    if (window->PeekMainStore()->GetChannelColorTable(&colours) && colours) {
      colour = colours->GetChannelColor(c);
      colours->DropUse();
    }
    return colour;
  }
  static std::string Summary(CRecordingDocument* window) {
    COleRecording* recording = nullptr;
    std::string text;
    if (window->PeekMainStore()->GetRecording(&recording) && recording) {
      // The text is copied into a string before the recording is released, so the result does not
      // depend on the recording's lifetime.
      text = static_cast<const char*>(recording->GetProcessingSummaryText());
      recording->Release();
    }
    return text;
  }
  static std::string Title(CRecordingDocument* window) {
    std::string title = static_cast<const char*>(window->GetTitle());
    // A changed document shows " *" after its title. The mark is cut off so that the tests compare
    // the plain name: "Cells *" becomes "Cells".
    if (title.size() > 2 && title.compare(title.size() - 2, 2, " *") == 0) title.resize(title.size() - 2);
    return title;
  }

  // Runs a calculation to its end and returns its window, or null if the launch was refused. The
  // set's type cannot be deduced from a bare nullptr, so calls without a parameter set name a
  // type, as in Start<int>, or pass a typed null pointer.
  template <class Set>
  CRecordingDocument* Start(int code, const CCalculationDescriptor& d, const Set* set) {
    return Finished(operations->CalculateWithoutDialog(d, set, code));
  }
  // The descriptor names its windows by handle id, with 0 for a source that is not there.
  // Channels, destination window and preview flag keep their defaults until the test sets them.
  CCalculationDescriptor Description(CRecordingDocument* first, CRecordingDocument* second, int mode) {
    CCalculationDescriptor d;
    d.DestinationKind = mode;
    d.Source1 = first ? first->GetHandleId() : 0;
    d.Source2 = second ? second->GetHandleId() : 0;
    return d;
  }

  // The engine that was installed before this test, kept for TearDown.
  IImageCalculationEngine* previous = nullptr;
};

// A ramp with a different weight for each index, so that a step along any axis changes the sample.
// The added 1 keeps every sample above zero, which lets a cleared or unwritten sample be
// recognised. The last sample used by many tests, A(0, 1, 2, 3, 4), is 1 + 4 + 6 + 6 + 5 = 22.
double A(int c, int t, int z, int y, int x) { return 1 + x + 2 * y + 3 * z + 5 * t + 7 * c; }
// Small values from 2 to 5 that never reach zero, so they can serve as divisors. B(1, 1, 2, 3, 4)
// is 2 + 11 % 4 = 5.
double B(int c, int t, int z, int y, int x) { return 2 + ((x + y + z + t + c) % 4); }

}  // namespace

// Runs five operations on each of three sample types. Every run gets a new window, whose
// description is checked in full and whose last sample is checked in every channel.
TEST_F(SessionCalculationEngineTest, RatioAndArithmeticGiveNamedCalibratedRecordingsInEveryType) {
  struct Type {
    int code;
    // Factor on both sources' samples: 16 moves the small 8-bit values up into the 12-bit range,
    // and 0.5 gives the float images fractions.
    double scale;
  } types[] = {{kImageType8Bit, 1}, {kImageType12Bit, 16}, {kImageTypeFloat, 0.5}};
  struct Case {
    int code;
    const char* title;
    const char* suffix;
    // The result as a real number. Limiting it to the sample type and cutting off its fraction
    // come later, where the expected sample is formed.
    double (*formula)(double a, double b);
  } cases[] = {
      {Ops::kCodeRatio, "Ratio", " -> Ratio", [](double a, double b) { return 64 * (a - b) / b; }},
      {Ops::kCodeAdd, "Add", " -> Add", [](double a, double b) { return (a + b) / 2; }},
      {Ops::kCodeSubtract, "Subtract", " -> Subtract", [](double a, double b) { return a - b + 128; }},
      {Ops::kCodeMultiply, "Multiply", " -> Multiply", [](double a, double b) { return a * b / 64; }},
      {Ops::kCodeDivide, "Divide", " -> Divide", [](double a, double b) { return 64 * a / (b + 1); }},
  };
  for (const Type& type : types) {
    CRecordingDocument* first = Window("Cells", type.code, [&](int c, int t, int z, int y, int x) { return type.scale * A(c, t, z, y, x); });
    CRecordingDocument* second = Window("Beads", type.code, [&](int c, int t, int z, int y, int x) { return type.scale * B(c, t, z, y, x); });
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.title) + " type " + std::to_string(type.code));
      CCalculationDescriptor d = Description(first, second, Ops::NewWindowMode(first));
      // The channels are numbered 0 to 2, so kC, one past the last, selects them all.
      d.Source1Channel = kC;  // all channels of the first
      d.Source2Channel = 1;   // with channel 1 of the second
      CRecordingDocument* result = Start<int>(c.code, d, nullptr);
      ASSERT_NE(result, nullptr);
      EXPECT_TRUE(Boxes().empty());
      CImageDataStore* store = result->PeekMainStore();
      const CImageGeometry g = store->GetGeometry();
      // This check stops the test on a mismatch, since the checks that follow read channels 1 and
      // 2 of the result.
      ASSERT_EQ(g.m_nChannels, static_cast<DWORD>(kC));
      EXPECT_EQ(g.m_nTimePoints, static_cast<DWORD>(kT));
      EXPECT_EQ(g.m_nPlanes, static_cast<DWORD>(kZ));
      EXPECT_EQ(g.GetChannelDataType(2), type.code);
      EXPECT_EQ(Title(result), std::string(c.title) + " - Cells , Beads");
      EXPECT_EQ(Summary(result), std::string("Scan") + c.suffix);
      EXPECT_EQ(ChannelName(result, 1), "Ch2") << "a new window takes the default names";
      EXPECT_EQ(ChannelColour(result, 1), 0x00FF00);
      // The saved block holds one colour and one name per channel.
      CChannelColorTable* colours = nullptr;
      ASSERT_TRUE(store->GetChannelColorTable(&colours) && colours);
      CChannelColorTable saved;
      unsigned size = 0;
      // The caller owns the returned block and gives it back with free. It is a copy, so the
      // table's use can be dropped before the block is read into a second table.
      BYTE* block = colours->Serialize(&size);
      colours->DropUse();
      ASSERT_NE(block, nullptr);
      EXPECT_TRUE(saved.Deserialize(block, size));
      std::free(block);
      EXPECT_EQ(saved.GetColorCount(), kC);
      EXPECT_EQ(saved.GetNameCount(), kC);
      for (int ch = 0; ch < kC; ++ch) EXPECT_EQ(saved.GetChannelColor(ch), CChannelColorTable::DefaultColor(ch)) << ch;
      EXPECT_DOUBLE_EQ(store->GetVoxelSizeZ(), 1.5e-6);
      EXPECT_DOUBLE_EQ(store->GetTimeInterval(), 2.5);
      double stamp = 0;
      ASSERT_TRUE(store->GetTimeLine()->GetTimeStampRaw(1, &stamp));
      // Time point 1 of the sources lies at 10.0 + 2.5 = 12.5, so the stamps were copied and not
      // counted anew.
      EXPECT_DOUBLE_EQ(stamp, 12.5);
      double start = 0, end = 0;
      store->GetDetectionRange(2, start, end);
      EXPECT_DOUBLE_EQ(start, 520e-9);
      EXPECT_EQ(store->GetDataKind(), 1) << "calculated data";
      for (int ch = 0; ch < kC; ++ch) {
        // The second operand stays on channel 1 while the first runs through all channels, as the
        // descriptor asks. The point is the last sample of the last line, plane and time point, so
        // a run that ends early is noticed.
        const double a = type.scale * A(ch, 1, 2, 3, 4), b = type.scale * B(1, 1, 2, 3, 4);
        const double v = c.formula(a, b);
        const double maximum = type.code == kImageType8Bit ? 255 : 4095;
        // Integer results are limited to their range and then cut, not rounded. For the 8-bit
        // ratio, channel 0 has a = 22 and b = 5, so 64 * 17 / 5 = 217.6 becomes 217; channel 1 has
        // a = 29, and 307.2 is limited to 255. Float results keep their fraction and are compared
        // with a small tolerance.
        const double want = type.code == kImageTypeFloat ? static_cast<float>(v) : v < 0.5 ? 0 : v > maximum + 0.5 ? maximum : std::trunc(v);
        EXPECT_NEAR(At(result, ch, 1, 2, 3, 4), want, type.code == kImageTypeFloat ? 1e-3 : 0) << "channel " << ch;
      }
    }
  }
}

// The target already has two channels and the sum goes into channel 2, one past its last, which
// adds a channel to the window and leaves the old ones in place.
TEST_F(SessionCalculationEngineTest, ArithmeticIntoAnExistingWindowAddsUniquelyNamedChannels) {
  CRecordingDocument* first = Window("Cells", kImageType8Bit, A);
  CRecordingDocument* second = Window("Beads", kImageType8Bit, B);
  CRecordingDocument* target = Window("Target", kImageType8Bit, B, 2);
  CChannelColorTable* colours = nullptr;
  ASSERT_TRUE(target->PeekMainStore()->GetChannelColorTable(&colours));
  // One old channel already has a name of the generated form. The new one takes the next number,
  // Calc5, instead of starting at Calc1.
  colours->SetChannelName(0, "Calc4");
  // Colours are 0x00BBGGRR, so the old channels are red here and blue below, which leaves green
  // for the new one.
  colours->SetChannelColor(0, 0x0000FF);
  colours->SetChannelColor(1, 0xFF0000);
  colours->DropUse();
  CCalculationDescriptor d = Description(first, second, kDestinationExisting);
  d.Destination = target->GetHandleId();
  d.DestinationChannel = 2;
  CRecordingDocument* result = Start<int>(Ops::kCodeAdd, d, nullptr);
  ASSERT_EQ(result, target);
  ASSERT_EQ(target->PeekMainStore()->GetGeometry().m_nChannels, 3u);
  EXPECT_EQ(ChannelName(target, 2), "Calc5");
  EXPECT_EQ(ChannelColour(target, 2), 0x00FF00) << "the first colour the old channels leave";
  // The sources' channel 0 is used because the descriptor sets no other: (12 + 2) / 2 = 7, with no
  // fraction to cut.
  EXPECT_EQ(At(target, 2, 1, 1, 1, 1), (A(0, 1, 1, 1, 1) + B(0, 1, 1, 1, 1)) / 2);
  EXPECT_EQ(At(target, 0, 1, 1, 1, 1), B(0, 1, 1, 1, 1)) << "the old channels stay";
  EXPECT_EQ(Title(target), "Target") << "an existing window keeps its name";
}

// Three channels are added at once to targets with different old colours. All three get the same
// colour, chosen by what the old channels use; an added channel does not use up a colour for the
// next one.
TEST_F(SessionCalculationEngineTest, ChannelsAddedToAnExistingWindowAllTakeTheColourItsOldChannelsLeave) {
  struct Case {
    const char* what;
    // The number of entries is also the number of channels the target is made with.
    std::vector<int> old;  // the target's channel colours
    // The rows fit a search in the order green, red, blue that takes the first unused colour and
    // falls back to white when all three are in use.
    int colour;            // of every added channel
  } cases[] = {
      {"red used", {0x0000FF}, 0x00FF00},
      {"green used", {0x00FF00}, 0x0000FF},
      {"red and green used", {0x00FF00, 0x0000FF}, 0xFF0000},
      {"all three used", {0xFF0000, 0x00FF00, 0x0000FF}, 0xFFFFFF},
  };
  CRecordingDocument* first = Window("Cells", kImageType8Bit, A);
  CRecordingDocument* second = Window("Beads", kImageType8Bit, B);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = static_cast<int>(c.old.size());
    // Each row needs its own target, because the calculation enlarges the window it writes into.
    CRecordingDocument* target = Window("Target", kImageType8Bit, B, before);
    CChannelColorTable* colours = nullptr;
    ASSERT_TRUE(target->PeekMainStore()->GetChannelColorTable(&colours));
    for (int ch = 0; ch < before; ++ch) colours->SetChannelColor(ch, c.old[static_cast<size_t>(ch)]);
    colours->DropUse();
    CCalculationDescriptor d = Description(first, second, kDestinationExisting);
    d.Destination = target->GetHandleId();
    // The first new channel lies directly behind the old ones: with two old channels the results
    // fill channels 2, 3 and 4.
    d.DestinationChannel = before;
    d.Source1Channel = d.Source2Channel = kC;  // every channel of both: kC results
    ASSERT_EQ(Start<int>(Ops::kCodeAdd, d, nullptr), target);
    ASSERT_EQ(target->PeekMainStore()->GetGeometry().m_nChannels, static_cast<DWORD>(before + kC));
    for (int k = 0; k < kC; ++k) {
      // The target's own channels are called Target0, Target1 and so on, so no generated name is
      // taken and the numbering starts at Calc1.
      EXPECT_EQ(ChannelName(target, before + k), "Calc" + std::to_string(k + 1)) << "channel " << before + k;
      EXPECT_EQ(ChannelColour(target, before + k), c.colour) << "channel " << before + k;
    }
    for (int ch = 0; ch < before; ++ch) EXPECT_EQ(ChannelColour(target, ch), c.old[static_cast<size_t>(ch)]);
  }
}

// The recording that goes with a result comes from the source, but its image counts must describe
// the result. Two copies and a projection are checked, the last because its plane count changes
// during the run.
TEST_F(SessionCalculationEngineTest, AResultsRecordingCountsTheResultsImagesNotTheSourcesScan) {
  CRecordingDocument* first = Window("Cells", kImageType8Bit, A);
  COleRecording* scanned = nullptr;
  ASSERT_TRUE(first->PeekMainStore()->GetRecording(&scanned) && scanned);
  // Each count differs from the window's real size of 5 x 4 samples, 3 planes, 2 time points and 3
  // channels, so a count carried over from the source cannot pass.
  scanned->SetImageCounts(64, 64, 9, 7, 4);  // what a scan would have stored
  scanned->Release();
  // Collects the counts in the order of their kinds. A window without a recording gives an empty
  // list, which fails the comparison.
  auto counts = [](CRecordingDocument* window) {
    std::vector<long> n;
    COleRecording* recording = nullptr;
    if (window->PeekMainStore()->GetRecording(&recording) && recording) {
      for (int kind = 0; kind < COleRecording::kImageCountKinds; ++kind) n.push_back(recording->GetImageCount(kind));
      recording->Release();
    }
    return n;
  };
  struct Case {
    const char* what;
    int sourceChannel;
    std::vector<long> counts;  // width, height, planes, time points, channels
  } cases[] = {
      {"a copy of every channel", kC, {kX, kY, kZ, kT, kC}},
      {"a copy of one channel", 1, {kX, kY, kZ, kT, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCalculationDescriptor d = Description(first, nullptr, kDestinationNew8Bit);
    d.Source1Channel = c.sourceChannel;
    CRecordingDocument* result = Start<int>(Ops::kCodeChannelCopy, d, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(counts(result), c.counts);
  }
  // A projection made with one plane counts the planes its views have grown.
  CProjectionParameters projection;
  // Three views, at 10, 50 and 90 degrees, each of which becomes a plane of the result.
  projection.m_axis = 'Y', projection.m_firstAngle = 10, projection.m_differenceAngle = 40, projection.m_numberAngles = 3;
  projection.m_singleTimeIndex = 0, projection.m_transparency.m_transparent = 0;
  CCalculationDescriptor d = Description(first, nullptr, kDestinationNew8Bit);
  d.Source1Channel = kAllChannels;
  CRecordingDocument* result = Start(Ops::kCodeProjection, d, &projection);
  ASSERT_NE(result, nullptr);
  const CImageGeometry g = result->PeekMainStore()->GetGeometry();
  ASSERT_EQ(g.m_nPlanes, 3u);
  // Width and height of a projection depend on its angles, so they are read from the result's
  // store; the plane count is written out as 3 because it has to match the number of views.
  EXPECT_EQ(counts(result), (std::vector<long>{static_cast<long>(g.m_nSamples), static_cast<long>(g.m_nLines), 3,
                                                static_cast<long>(g.m_nTimePoints), static_cast<long>(g.m_nChannels)}));
}

// Makes a preview, makes it again in the same window with another sample type, then runs a full
// calculation with one window as both sources.
TEST_F(SessionCalculationEngineTest, APreviewIsOnePlaneNamedPreviewAndTheSameSourceIsNamedOnce) {
  CRecordingDocument* first = Window("Cells", kImageType12Bit, [](int c, int t, int z, int y, int x) { return 16 * A(c, t, z, y, x); });
  CRatioParameters ratio;
  // The preview takes its plane and time point from the parameter set, not from the descriptor,
  // which just says that a preview is wanted.
  ratio.m_previewPlane = 2, ratio.m_previewTime = 1;
  CCalculationDescriptor d = Description(first, first, kDestinationNew12Bit);
  d.IsPreview = 1;
  CRecordingDocument* preview = Start(Ops::kCodeRatio, d, &ratio);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(Title(preview), "Ratio - Preview");
  const CImageGeometry g = preview->PeekMainStore()->GetGeometry();
  EXPECT_EQ(g.m_nPlanes, 1u);
  EXPECT_EQ(g.m_nTimePoints, 1u);
  EXPECT_EQ(At(preview, 0, 0, 0, 0, 0), 0) << "a / a - 1 over the preview plane";
  // Again into the same preview window, re-formed.
  d.DestinationKind = kDestinationReuse8Bit;
  d.Destination = preview->GetHandleId();
  // The same window comes back, changed from 12 to 8 bit, so the reuse re-forms its store instead
  // of opening a second preview.
  EXPECT_EQ(Start(Ops::kCodeRatio, d, &ratio), preview);
  EXPECT_EQ(preview->PeekMainStore()->GetGeometry().GetChannelDataType(0), kImageType8Bit);
  // The descriptor is made anew, because the old one still carries the preview flag and the
  // destination window.
  d = Description(first, first, kDestinationNew12Bit);
  // The typed null pointer means no parameter set, and it lets the compiler deduce the template
  // argument.
  CRecordingDocument* same = Start(Ops::kCodeAdd, d, static_cast<CArithParameters*>(nullptr));
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(Title(same), "Add - Cells");
}

// Copies, a duplicate and the written contrast pass on names, colours and the plain title, unlike
// the arithmetic, which opens a window with default names and a composed title.
TEST_F(SessionCalculationEngineTest, CopiesDuplicatesAndWrittenContrastKeepTheirChannelInformation) {
  CRecordingDocument* source = Window("Cells", kImageType12Bit, [](int c, int t, int z, int y, int x) { return 16 * A(c, t, z, y, x); });
  // One row holds the launch settings, then the expected channel count, type, summary and names,
  // and last the function that turns a source sample into the expected one.
  struct Case {
    const char* name;
    int code, mode, channel;
    DWORD channels;
    int type;
    const char* suffix;
    std::vector<std::string> names;
    double (*value)(double sample);
  } cases[] = {
      {"copy of channel 2 into 8 bit", Ops::kCodeChannelCopy, kDestinationNew8Bit, 2, 1, kImageType8Bit, " -> Copy",
       {"Cells2"}, [](double s) { return std::floor(s / 16); }},
      {"copy of every channel", Ops::kCodeChannelCopy, kDestinationNew12Bit, kAllChannels, 3, kImageType12Bit,
       " -> Copy", {"Cells0", "Cells1", "Cells2"}, [](double s) { return s; }},
      {"duplicate", Ops::kCodeDuplicate, kDestinationNew12Bit, 0, 3, kImageType12Bit, " -> Duplicate",
       {"Cells0", "Cells1", "Cells2"}, [](double s) { return s; }},
      {"written contrast (identity tables)", Ops::kCodeCurrentBandC, kDestinationNew8Bit, 0, 3, kImageType8Bit,
       " -> Contrast+Brightness", {"Cells0", "Cells1", "Cells2"}, [](double s) { return std::floor(s * 255 / 4095 + 0.5); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CCalculationDescriptor d = Description(source, nullptr, c.mode);
    d.Source1Channel = c.channel;
    CRecordingDocument* result = Start<int>(c.code, d, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(Boxes().empty());
    const CImageGeometry g = result->PeekMainStore()->GetGeometry();
    ASSERT_EQ(g.m_nChannels, c.channels);
    EXPECT_EQ(g.GetChannelDataType(0), c.type);
    EXPECT_EQ(Title(result), "Cells");
    EXPECT_EQ(Summary(result), std::string("Scan") + c.suffix);
    for (size_t k = 0; k < c.names.size(); ++k) EXPECT_EQ(ChannelName(result, static_cast<int>(k)), c.names[k]);
    // The first result channel comes from source channel 2 in the single copy, hence three times
    // the base colour, and from channel 0 in the other rows.
    EXPECT_EQ(ChannelColour(result, 0), 0x102030 * (c.channel == 2 ? 3 : 1));
    // Copies and the duplicate keep the source's data kind, 0; writing the contrast into the
    // samples makes them calculated data, 1.
    EXPECT_EQ(result->PeekMainStore()->GetDataKind(), c.code == Ops::kCodeCurrentBandC ? 1 : 0);
    const int from = c.channels == 1 ? c.channel : 0;
    // The source sample in channel 0 is 16 * 22 = 352. The contrast row expects 352 * 255 / 4095 =
    // 21.9, rounded to 22, and may be off by one; the other rows must match exactly.
    EXPECT_NEAR(At(result, 0, 1, 2, 3, 4), c.value(16 * A(from, 1, 2, 3, 4)), c.code == Ops::kCodeCurrentBandC ? 1 : 0);
  }
}

// Filters, shifts, interpolations, projections and stereo pairs started as a
// user starts them: each result window against its kernel run on the same
// source into a store of the result's shape.
TEST_F(SessionCalculationEngineTest, FiltersShiftsInterpolationsProjectionsAndStereoPairsFillTheirWindows) {
  // The factor from 1 to 3 breaks up the even ramp, so neighbouring samples differ by more than a
  // constant step. The largest possible sample stays below 36 * 16 * 3 = 1728, well inside the
  // 12-bit range.
  CRecordingDocument* source = Window("Cells", kImageType12Bit, [](int c, int t, int z, int y, int x) { return 16 * A(c, t, z, y, x) * (1 + (x + y) % 3); });
  CImageDataStore* store = source->PeekMainStore();
  CFilterParameters filter;
  filter.m_mode = CFilterParameters::kSharpness, filter.m_sizeX = filter.m_sizeY = 5, filter.m_sharpnessDivisor = 3;
  filter.m_sourceChannel = kAllChannels, filter.m_xz = 0;
  CPixelShiftParameters shift;
  shift.m_shiftX = 2, shift.m_shiftY = -1;
  // Channel 0 is left out of the shift and channels 1 and 2 take part, so both treatments are
  // compared with the kernel.
  shift.SetUseChannel(0, 0), shift.SetUseChannel(1, 1), shift.SetUseChannel(2, 1);
  CInterpolateCbParameters interpolation;
  interpolation.m_startIndex = 0, interpolation.m_endIndex = 2;
  interpolation.Set(CInterpolateCbParameters::kEndContrast, 1, 0.8);
  CProjectionParameters projection;
  // The angles are 10, 50 and 90 degrees, so the last view looks along the sample axis and sees
  // the depth of the stack as its width.
  projection.m_axis = 'Y', projection.m_firstAngle = 10, projection.m_differenceAngle = 40, projection.m_numberAngles = 3;
  projection.m_singleTimeIndex = 0, projection.m_transparency.m_transparent = 0;
  CStereoImageParameters stereo;
  stereo.m_split = 1, stereo.m_numberAngles = 2, stereo.m_basicAngle = 0, stereo.m_rightLeftAngle = 8;
  stereo.m_differenceAngle = 20, stereo.m_singleTimeIndex = 0, stereo.m_transparency.m_transparent = 0;
  struct Case {
    const char* name;
    int code;
    // Starts the calculation through the session and returns the finished window.
    std::function<CRecordingDocument*(const CCalculationDescriptor&)> start;
    // Computes the same result directly into a store prepared by the test, and returns 1 on
    // success.
    std::function<int(CImageDataStore* expected)> kernel;
  };
  // Hides the type of the parameter set, so that sets of five different classes fit into one
  // table. The set is captured by pointer and must live as long as the table does.
  auto starter = [this](int code, const auto* set) {
    return [this, code, set](const CCalculationDescriptor& d) { return Start(code, d, set); };
  };
  // Stands in for the engine's job in the direct kernel runs, which happen on the test's own
  // thread.
  calctest::KernelJob job(0);
  const Case cases[] = {
      {"filter", Ops::kCodeFilter, starter(Ops::kCodeFilter, &filter),
       [&](CImageDataStore* e) { return FilterKernel(&filter, &job, 0, e, store); }},
      {"plane shift", Ops::kCodePixelShift, starter(Ops::kCodePixelShift, &shift),
       [&](CImageDataStore* e) { return PlaneShiftKernel(&shift, &job, 0, e, store); }},
      {"interpolation", Ops::kCodeInterpolation, starter(Ops::kCodeInterpolation, &interpolation),
       [&](CImageDataStore* e) { return InterpolateContrastKernel(&interpolation, &job, 0, e, store); }},
      {"projection", Ops::kCodeProjection, starter(Ops::kCodeProjection, &projection),
       [&](CImageDataStore* e) {
         // A projection kernel renders one view of one time point, so the test loops over both
         // time points and all three angles, as the engine's job has to. The first value other
         // than 1 ends both loops and is returned as the failure.
         int r = 1;
         for (int t = 0; t < kT && r == 1; ++t)
           for (int j = 0; j < 3 && r == 1; ++j) r = RenderProjectionView(&projection, &job, e, store, nullptr, t, j);
         return r;
       }},
      {"stereo pairs", Ops::kCodeStereoImage, starter(Ops::kCodeStereoImage, &stereo),
       [&](CImageDataStore* e) {
         // The same loops, with the set's two angles in place of the projection's three.
         int r = 1;
         for (int t = 0; t < kT && r == 1; ++t)
           for (int j = 0; j < 2 && r == 1; ++j) r = RenderStereoPair(&stereo, &job, e, store, nullptr, t, j);
         return r;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCalculationDescriptor d = Description(source, nullptr, kDestinationNew12Bit);
    d.Source1Channel = kAllChannels;
    CRecordingDocument* result = c.start(d);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(Boxes().empty());
    const CImageGeometry g = result->PeekMainStore()->GetGeometry();
    // The expected store copies its shape from the result window, so the line comparison covers
    // the samples alone. The sizes that matter are checked separately below.
    calctest::Shape shape{static_cast<int>(g.m_nChannels), static_cast<int>(g.m_nTimePoints), static_cast<int>(g.m_nPlanes),
                          static_cast<int>(g.m_nLines), static_cast<int>(g.m_nSamples)};
    calctest::TestStore expected(shape, {kImageType12Bit});
    // The kernel has to see the calibration of the source window: for the projection, the ratio of
    // plane distance to sample width decides how deep the stack appears.
    expected->SetVoxelSize(0.2e-6, 0.3e-6, 1.5e-6);
    ASSERT_EQ(c.kernel(expected), 1);
    for (int ch = 0; ch < shape.channels; ++ch)
      for (int t = 0; t < shape.timePoints; ++t)
        for (int z = 0; z < shape.planes; ++z)
          for (int y = 0; y < shape.lines; ++y)
            ASSERT_EQ(calctest::Line(result->PeekMainStore(), ch, t, z, y), calctest::Line(expected, ch, t, z, y))
                << ch << " " << t << " " << z << " " << y;
    if (c.code == Ops::kCodeProjection) {
      EXPECT_EQ(g.m_nPlanes, 3u);
      // A plane distance of 1.5 over a sample width of 0.2 micrometres makes 7.5 samples a plane.
      // Three planes are 22.5 samples deep, which needs 23 samples in the view at 90 degrees.
      EXPECT_EQ(g.m_nSamples, 23u) << "three planes of 7.5 samples deep";
    }
    if (c.code == Ops::kCodeStereoImage) EXPECT_EQ(g.m_nSamples % 2, 0u);
  }
  // A filter preview: one plane, the set's preview plane and time.
  filter.m_previewPlane = 2, filter.m_previewTime = 1, filter.m_sourceChannel = 1;
  // The descriptor is new, and its channel agrees with the source channel set in the filter's own
  // parameters.
  CCalculationDescriptor d = Description(source, nullptr, kDestinationNew12Bit);
  d.IsPreview = 1, d.Source1Channel = 1;
  CRecordingDocument* preview = Start(Ops::kCodeFilter, d, &filter);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->PeekMainStore()->GetGeometry().m_nPlanes, 1u);
  EXPECT_EQ(ChannelName(preview, 0), "Cells1") << "the preview shows the filtered channel under its name";
  EXPECT_EQ(ChannelColour(preview, 0), 0x204060) << "and in its colour";
  calctest::TestStore expected(calctest::Shape{1, 1, 1, kY, kX}, {kImageType12Bit});
  // The kernel gets 1 here where the full runs above passed 0, and writes into a store of a single
  // plane.
  ASSERT_EQ(FilterKernel(&filter, &job, 1, expected, store), 1);
  for (int y = 0; y < kY; ++y) EXPECT_EQ(calctest::Line(preview->PeekMainStore(), 0, 0, 0, y), calctest::Line(expected, 0, 0, 0, y));
}

// Four kinds of extraction from one source of 4 channels, 3 time points, 6 planes, 6 lines and 8
// samples. Each result is checked for its size, for a sample traced back to its source position,
// and for the calibration that follows from the part taken.
TEST_F(SessionCalculationEngineTest, ExtractionsSizeTheirResultsAndCalibrateThem) {
  CRecordingDocument* source = Window("Cells", kImageType8Bit, A, 4, 3, 6, 6, 8);
  source->PeekMainStore()->SetImageKind(6);  // a time series of stacks
  // Slices: planes 2..6 every second, time points 1..3 every second, channels 2..4.
  CGalleryExtractParameters slices;
  // With the three force flags off, the first, last and step values below are used on each axis.
  slices.m_forceCurrentZ = slices.m_forceCurrentTime = slices.m_forceCurrentChannel = 0;
  // Positions count from 1. Planes 2, 4 and 6 are the source's indexes 1, 3 and 5.
  slices.m_firstZ = 2, slices.m_lastZ = 6, slices.m_everyNthZ = 2;
  slices.m_firstTime = 1, slices.m_lastTime = 3, slices.m_everyNthTime = 2;
  slices.m_firstChannel = 2, slices.m_lastChannel = 4, slices.m_everyNthChannel = 1;
  CRecordingDocument* subset = Start(Ops::kCodeStackReduction, Description(source, nullptr, kDestinationNew8Bit), &slices);
  ASSERT_NE(subset, nullptr);
  CImageDataStore* s = subset->PeekMainStore();
  CImageGeometry g = s->GetGeometry();
  EXPECT_EQ(g.m_nPlanes, 3u);
  EXPECT_EQ(g.m_nTimePoints, 2u);
  ASSERT_EQ(g.m_nChannels, 3u);
  // Result position channel 0, time 1, plane 2 leads back to channel 1, time 2, plane 5 of the
  // source: the second, third and sixth when counted from 1.
  EXPECT_EQ(At(subset, 0, 1, 2, 1, 1), A(1, 2, 5, 1, 1));
  EXPECT_DOUBLE_EQ(s->GetVoxelSizeZ(), 3e-6) << "every second plane";
  double x = 0, y = 0, z = 0;
  s->GetOrigin(x, y, z);
  // The first plane taken is the second of the source, so the origin moves up by one plane
  // distance.
  EXPECT_DOUBLE_EQ(z, 3e-6 + 1.5e-6);
  // Every second time point doubles the interval of 2.5.
  EXPECT_DOUBLE_EQ(s->GetTimeInterval(), 5.0);
  double stamp = 0;
  ASSERT_TRUE(s->GetTimeLine()->GetTimeStampRaw(1, &stamp));
  EXPECT_DOUBLE_EQ(stamp, 15.0) << "the stamps of time points 1 and 3";
  EXPECT_EQ(ChannelName(subset, 0), "Cells1") << "each channel is named after the one it comes from";
  EXPECT_EQ(Summary(subset), "Scan -> Extract Slices");
  double start = 0, end = 0;
  s->GetDetectionRange(2, start, end);
  // Result channel 2 is source channel 3, whose band starts at 500 + 30 nm.
  EXPECT_DOUBLE_EQ(start, 530e-9);

  // Spectral regions: channels 0..1 and 2..3, named and coloured as the regions.
  CSpectralRoiParameters regions;
  regions.SetRegionCount(2);
  // A region's end is exclusive: 0 to 2 sums channels 0 and 1, and the next region can start at 2
  // without overlap.
  regions.SetStart(0, 0), regions.SetEnd(0, 2), regions.SetName(0, "Blue"), regions.SetColor(0, 0xFF0000);
  regions.SetStart(1, 2), regions.SetEnd(1, 4), regions.SetName(1, "Red"), regions.SetColor(1, 0x0000FF);
  CRecordingDocument* bands = Finished(source->ExtractChannels(regions));
  ASSERT_NE(bands, nullptr);
  g = bands->PeekMainStore()->GetGeometry();
  ASSERT_EQ(g.m_nChannels, 2u);
  EXPECT_EQ(ChannelName(bands, 1), "Red");
  EXPECT_EQ(ChannelColour(bands, 0), 0xFF0000);
  // A region's sample is the mean of its channels with the fraction cut: (57 + 64) / 2 = 60.5
  // gives 60.
  EXPECT_EQ(At(bands, 1, 2, 5, 5, 7), std::floor((16 * (A(2, 2, 5, 5, 7) + A(3, 2, 5, 5, 7)) / 2) / 16));
  bands->PeekMainStore()->GetDetectionRange(1, start, end);
  // The band starts where channel 2 starts, at 520 nm, and ends where channel 3 ends, at 539 nm.
  EXPECT_DOUBLE_EQ(start, 520e-9);
  EXPECT_DOUBLE_EQ(end, 539e-9) << "to the end of the last summed band";
  EXPECT_EQ(Summary(bands), "Scan -> Extract Channels");

  // A region: the masked pixels of its rectangle, the origin moved.
  std::vector<BYTE> bits(4 * 3, 0xFF);
  CRegionMaskRecord region;
  ASSERT_EQ(region.SetMask(bits.data(), 2, 1, 7, 4), 1);
  CRecordingDocument* cut = Start(Ops::kCodeRegionExtraction, Description(source, nullptr, kDestinationNew8Bit), &region);
  ASSERT_NE(cut, nullptr);
  g = cut->PeekMainStore()->GetGeometry();
  EXPECT_EQ(g.m_nSamples, 5u);
  EXPECT_EQ(g.m_nLines, 3u);
  EXPECT_EQ(g.m_nPlanes, 6u);
  EXPECT_EQ(At(cut, 3, 2, 5, 2, 4), A(3, 2, 5, 3, 6));
  cut->PeekMainStore()->GetOrigin(x, y, z);
  EXPECT_DOUBLE_EQ(x, (2 + 7 - 8) * 0.2e-6);
  EXPECT_DOUBLE_EQ(y, (1 + 4 - 6) * 0.3e-6);
  EXPECT_EQ(Summary(cut), "Scan -> Extract Regions");

  // Colocalisation and histogram masks.
  CExtractChannelsRecord pairs;
  pairs.channelOne = 1, pairs.channelTwo = 3, pairs.thresholdOne = 20;
  pairs.table.assign(CExtractChannelsRecord::kTableBytes, 0);
  CRecordingDocument* coloc = Start(23, Description(source, nullptr, kDestinationNew8Bit), &pairs);
  ASSERT_NE(coloc, nullptr);
  // The result has just the two chosen channels, in the order channelOne, channelTwo, so its
  // channel 1 holds source channel 3.
  ASSERT_EQ(coloc->PeekMainStore()->GetGeometry().m_nChannels, 2u);
  EXPECT_EQ(ChannelName(coloc, 1), "Cells3");
  // Source channel 1 is 8 at the first sample, below the threshold of 20, so the pixel is cleared.
  // At the last pixel it is 50, and the check below finds the sample of channel 3 kept.
  EXPECT_EQ(At(coloc, 0, 0, 0, 0, 0), 0) << "below the first threshold";
  EXPECT_EQ(At(coloc, 1, 2, 5, 5, 7), A(3, 2, 5, 5, 7));
  EXPECT_EQ(coloc->PeekMainStore()->GetDataKind(), 0) << "the extraction keeps the source's data kind";
  coloc->PeekMainStore()->GetDetectionRange(1, start, end);
  EXPECT_DOUBLE_EQ(start, 530e-9) << "the band of channel two";
  EXPECT_DOUBLE_EQ(end, 539e-9);
  coloc->PeekMainStore()->GetDetectionRange(0, start, end);
  EXPECT_DOUBLE_EQ(start, 510e-9) << "the band of channel one";
  CByteListRecord mask;
  mask.bytes.assign(6 * 8, 0);
  // The mask has one byte per pixel, line after line, and a non-zero byte clears its pixel. Index
  // 8 * 5 + 7 is the last sample of the last line.
  mask.bytes[8 * 5 + 7] = 1;
  CRecordingDocument* histogram = Start(24, Description(source, nullptr, kDestinationNew8Bit), &mask);
  ASSERT_NE(histogram, nullptr);
  EXPECT_EQ(At(histogram, 2, 2, 5, 5, 7), 0);
  EXPECT_EQ(At(histogram, 2, 2, 5, 5, 6), A(2, 2, 5, 5, 6));
  EXPECT_EQ(Title(histogram), "Cells");
  EXPECT_TRUE(Boxes().empty());
}

// The histogram view's cut mask reaches image operations 24 and 23 through
// its document: new windows with the pixels the masks keep.
TEST_F(SessionCalculationEngineTest, TheHistogramViewsMasksRunAsExtractionsOfTheirDocument) {
  // The sizes are 4 channels, 2 time points, 3 planes, 6 lines and 8 samples; the mask covers a
  // single plane of 6 x 8 pixels.
  CRecordingDocument* source = Window("Cells", kImageType8Bit, A, 4, 2, 3, 6, 8);
  CByteListRecord mask;
  mask.bytes.assign(6 * 8, 0);
  mask.bytes[8 * 2 + 3] = 1;
  CRecordingDocument* kept = Finished(source->ExtractUnmaskedPixels(mask));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(At(kept, 1, 1, 2, 2, 3), 0) << "the masked pixel is cleared in every plane";
  EXPECT_EQ(At(kept, 1, 1, 2, 2, 4), A(1, 1, 2, 2, 4));
  CExtractChannelsRecord pairs;
  pairs.channelOne = 0, pairs.channelTwo = 2;
  pairs.table.assign(CExtractChannelsRecord::kTableBytes, 0);
  CRecordingDocument* both = Finished(source->ExtractUnmaskedScatterPixels(pairs));
  ASSERT_NE(both, nullptr);
  ASSERT_EQ(both->PeekMainStore()->GetGeometry().m_nChannels, 2u);
  // The second channel of the result is source channel 2, as channelTwo asks.
  EXPECT_EQ(At(both, 1, 1, 2, 2, 4), A(2, 1, 2, 2, 4));
  EXPECT_TRUE(Boxes().empty());
}

// The gallery's subset and the overlay's region sub-stack are the slice and
// region extractions: jobs of their new window, named and calibrated.
TEST_F(SessionCalculationEngineTest, TheGallerySubsetAndTheRegionSubStackRunAsExtractions) {
  CRecordingDocument* source = Window("Cells", kImageType8Bit, A, 3, 4, 3, 2, 8);
  const size_t windows = root->GetRecordingDocumentList()->size();
  CGalleryExtractParameters choice;
  // Counted from 1, time points 2 and 4 are the source's indexes 1 and 3.
  choice.m_firstTime = 2, choice.m_lastTime = 4, choice.m_everyNthTime = 2, choice.m_forceCurrentTime = 0;
  // The forced current plane is an index counted from 0, unlike the first and last values around
  // it: 1 is the second plane.
  choice.m_forceCurrentZ = 1, choice.m_currentZ = 1;
  choice.m_firstChannel = 1, choice.m_lastChannel = 3, choice.m_everyNthChannel = 2, choice.m_forceCurrentChannel = 0;
  choice.m_force8Bit = 0;
  ASSERT_TRUE(source->CreateSubsetRecording(&choice));
  // CreateSubsetRecording reports just success, so the new window is picked up as the session's
  // current document. The check that follows makes sure it is not still the source.
  CRecordingDocument* subset = Finished(root->GetCurrentDocument());
  ASSERT_NE(subset, source);
  const CImageGeometry g = subset->PeekMainStore()->GetGeometry();
  EXPECT_EQ(g.m_nTimePoints, 2u);
  EXPECT_EQ(g.m_nPlanes, 1u);
  ASSERT_EQ(g.m_nChannels, 2u);
  const int channels[] = {0, 2}, times[] = {1, 3};
  for (int c = 0; c < 2; ++c)
    for (int t = 0; t < 2; ++t) EXPECT_EQ(At(subset, c, t, 0, 1, 5), A(channels[c], times[t], 1, 1, 5)) << c << " " << t;
  EXPECT_EQ(ChannelName(subset, 1), "Cells2");
  EXPECT_EQ(Summary(subset), "Scan -> Extract Slices");
  double x = 0, y = 0, z = 0;
  subset->PeekMainStore()->GetOrigin(x, y, z);
  EXPECT_DOUBLE_EQ(z, 3e-6 + 1.5e-6) << "the current plane's depth";
  // One extraction adds one window; the refusals below are measured against the same starting
  // count.
  EXPECT_EQ(root->GetRecordingDocumentList()->size(), windows + 1);

  choice.m_firstTime = 7, choice.m_lastTime = 9;  // past the last time point
  Boxes();
  EXPECT_FALSE(source->CreateSubsetRecording(&choice));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameters for subset extraction."});
  EXPECT_EQ(root->GetRecordingDocumentList()->size(), windows + 1) << "no window for a refused subset";

  // Samples 2..5 of both lines, all but the top-left one inside.
  RegionMask mask;
  mask.rect = RECT{2, 0, 6, 2};
  mask.bits = static_cast<DWORD*>(std::calloc(2, sizeof(DWORD)));
  mask.bits[0] = 0xE, mask.bits[1] = 0xF;
  ASSERT_TRUE(source->CreateRegionSubStack(mask));
  CRecordingDocument* cut = Finished(root->GetCurrentDocument());
  ASSERT_NE(cut, source);
  ASSERT_NE(cut, subset);
  const CImageGeometry sub = cut->PeekMainStore()->GetGeometry();
  EXPECT_EQ(sub.m_nSamples, 4u);
  EXPECT_EQ(sub.m_nLines, 2u);
  EXPECT_EQ(sub.m_nPlanes, 3u);
  EXPECT_EQ(sub.m_nChannels, 3u);
  EXPECT_EQ(At(cut, 1, 3, 2, 0, 0), 0) << "outside the mask";
  EXPECT_EQ(At(cut, 1, 3, 2, 0, 1), A(1, 3, 2, 0, 3));
  // The second line has its first bit set, so its leftmost sample is kept, and it comes from
  // source sample 2.
  EXPECT_EQ(At(cut, 2, 1, 0, 1, 0), A(2, 1, 0, 1, 2));
  EXPECT_EQ(Summary(cut), "Scan -> Extract Regions");
  EXPECT_EQ(Title(cut), "Cells");

  // Samples 6 and 7 still lie in the image, 8 and 9 do not. A rectangle that reaches over the edge
  // is refused, not trimmed to the part inside.
  mask.rect = RECT{6, 0, 10, 2};  // past the last sample
  Boxes();
  EXPECT_FALSE(source->CreateRegionSubStack(mask));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameters for cut stack operation."});
  EXPECT_EQ(root->GetRecordingDocumentList()->size(), windows + 2) << "no window for a region off the image";
}

// A calculation can be refused at the launch, which gives no window, or by its kernel, which
// leaves an empty result window behind. In both cases exactly one message tells the user, and the
// test closes the window of the second kind.
TEST_F(SessionCalculationEngineTest, FailuresAreToldAndLeaveNoWindow) {
  CRecordingDocument* first = Window("Cells", kImageType8Bit, A);
  // One plane more than the first window, everything else equal, so the plane count alone makes
  // the ratio's sources unfit.
  CRecordingDocument* deeper = Window("Deep", kImageType8Bit, B, kC, kT, kZ + 1);
  CRecordingDocument* floats = Window("Means", kImageTypeFloat, A);
  struct Case {
    const char* name;
    int code;
    CRecordingDocument *a, *b;
    std::vector<std::string> boxes;
  } cases[] = {
      {"a filter of float data", 12, floats, nullptr, {"Invalid parameter for filter operation."}},
      {"depth coding of a single plane", 0, Window("Flat", kImageType8Bit, A, 1, 1, 1), nullptr,
       {"Invalid parameter for depth coding."}},
      {"sources of other plane counts", Ops::kCodeRatio, first, deeper,
       {"Both source operands and destination must be of same size!"}},
      {"written contrast of float data", Ops::kCodeCurrentBandC, floats, nullptr, {"Invalid parameter for Write Brightness and Contrast"}},
      {"a region extraction without a region", Ops::kCodeRegionExtraction, first, nullptr,
       {"Invalid parameters for cut stack operation."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boxes();
    // Counted inside the loop, after the table has made its own windows.
    const size_t windows = root->GetRecordingDocumentList()->size();
    CRecordingDocument* result = Start<int>(c.code, Description(c.a, c.b, kDestinationNew8Bit), nullptr);
    // Start has already served the messages until the job ended, so a message raised during the
    // run has arrived by now.
    const std::vector<std::string> boxes = Boxes();
    if (c.code == Ops::kCodeCurrentBandC || c.code == 12 || c.code == 0) {
      // Refused by its kernel: the window stays, and the message says why.
      ASSERT_NE(result, nullptr);
      // Closing the window brings the count back to where it was, so the check below holds for
      // both kinds of refusal.
      result->OnCloseDocument();
    } else {
      EXPECT_EQ(result, nullptr);
    }
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(root->GetRecordingDocumentList()->size(), windows);
  }
}

// Runs the same addition twice, once with a stop requested before the first line can be worked on
// and once to its end, and compares exit code, progress and written samples.
TEST_F(SessionCalculationEngineTest, AStopEndsTheRunAfterItsLineAndTheProgressEndsAtOne) {
  CRecordingDocument* first = Window("Cells", kImageType8Bit, A);
  CRecordingDocument* second = Window("Beads", kImageType8Bit, B);
  auto run = [&](bool stop, double& progress, DWORD& exit) {
    // The test keeps its own reference to the job, because exit code and progress are read after
    // the run.
    auto* job = new CImageCalculation();
    job->SetCode(Ops::kCodeAdd);
    job->Description() = Description(first, second, kDestinationNew8Bit);
    CRecordingDocument* result = nullptr;
    {
      // The job waits for the first source's lock until the stop is asked.
      CImageDataStore::Hold hold(*first->PeekMainStore());
      result = operations->RunCalculation(job);
      // The stop is requested while the lock still keeps the job from its first line, so the run
      // sees it at the same place every time.
      if (stop) job->RequestStop();
    }
    while (!job->IsFinished()) std::this_thread::yield();
    // The job has already ended, so this does not cut anything short; it delivers the exit code.
    exit = job->Stop(0);
    progress = job->GetProgressFraction();
    job->Release();
    return Finished(result);
  };
  double progress = 0;
  DWORD exit = 0;
  CRecordingDocument* stopped = run(true, progress, exit);
  ASSERT_NE(stopped, nullptr);
  EXPECT_EQ(exit, 1u) << "a stopped run ends as done";
  EXPECT_EQ(progress, 0.0) << "the line that saw the stop adds no progress";
  // The sources hold 2 and 3 at this sample, and the mean of 2.5 is cut to 2.
  EXPECT_EQ(At(stopped, 0, 0, 0, 0, 1), std::trunc((A(0, 0, 0, 0, 1) + B(0, 0, 0, 0, 1)) / 2)) << "that line is written";
  EXPECT_EQ(At(stopped, 0, 0, 0, 1, 1), 0) << "the next line was not written";
  EXPECT_TRUE(Boxes().empty()) << "a stop is no failure";
  CRecordingDocument* whole = run(false, progress, exit);
  EXPECT_EQ(exit, 1u);
  EXPECT_NEAR(progress, 1.0, 1e-9);
  EXPECT_EQ(At(whole, 0, 1, 2, 3, 4), std::trunc((A(0, 1, 2, 3, 4) + B(0, 1, 2, 3, 4)) / 2));
}

// Looks at the status bar twice, once while the job is held back and once after it has ended.
TEST_F(SessionCalculationEngineTest, TheStatusBarShowsTheRunningCalculation) {
  CRecordingDocument* first = Window("Cells", kImageType8Bit, A);
  CRecordingDocument* result = nullptr;
  CRecordingViewStatusBar* bar = nullptr;
  CRecordingView* view = nullptr;
  {
    // The job waits for the source's lock while the bar is asked.
    CImageDataStore::Hold hold(*first->PeekMainStore());
    CCalculationDescriptor d = Description(first, nullptr, kDestinationNew8Bit);
    // Started without Start, which would wait for the end of the job while this test holds the
    // lock the job is waiting for.
    result = operations->CalculateWithoutDialog<int>(d, nullptr, Ops::kCodeDuplicate);
    ASSERT_NE(result, nullptr);
    CFrameWnd* frame = result->ViewManager().GetFrameWindow();
    ASSERT_NE(frame, nullptr);
    // The bar is found through its control id in the frame, the way the window itself is built, so
    // its text is what a user would see.
    bar = dynamic_cast<CRecordingViewStatusBar*>(CWnd::FromHandlePermanent(::GetDlgItem(frame->m_hWnd, kStatusBarId)));
    ASSERT_NE(bar, nullptr);
    // The current view is a mode view that wraps the recording view; the status line belongs to
    // the inner one.
    auto* mode = dynamic_cast<CWindowModeView*>(result->ViewManager().GetCurrentView());
    view = mode ? mode->GetView() : nullptr;
    ASSERT_NE(view, nullptr);
    view->UpdateStatusLine();
    EXPECT_STREQ(bar->GetText(), "Duplicating Image");
    EXPECT_EQ(bar->GetFraction(), 0.0);
  }
  Finished(result);
  // The bar keeps its old text until the view is asked to refresh it, so the call is repeated
  // after the job has ended.
  view->UpdateStatusLine();
  EXPECT_STRNE(bar->GetText(), "Duplicating Image") << "the ready line once the job has ended";
  EXPECT_EQ(At(result, 2, 1, 2, 3, 4), A(2, 1, 2, 3, 4));
}

// Adds two stacks kept in swap files and checks that the result was computed through a small
// number of mapped views instead of a mapping for each line.
TEST_F(SessionCalculationEngineTest, ASwappedStackIsComputedWithAFewMappedLinesPerStore) {
  // Set before the windows are made, because a store gets its memory when its window is created.
  root->Options().SetUseDiskForImageMemory(TRUE);
  // One channel and one time point of 24 planes with 256 x 256 samples of 2 bytes, 3 MB in all, so
  // there are far more lines than views that may stay mapped.
  CRecordingDocument* first = Window("Cells", kImageType12Bit, [](int c, int t, int z, int y, int x) { return (c + t + z + y + x) % 4096; },
                                     1, 1, 24, 256, 256);
  CRecordingDocument* second = Window("Beads", kImageType12Bit, [](int, int, int, int, int) { return 1; }, 1, 1, 24, 256, 256);
  // LockData is paired with the UnlockData below; a lock left in place would keep the job from
  // reading its source.
  ASSERT_TRUE(CImageMemoryManager::IsSwapped(first->PeekMainStore()->LockData(nullptr)));
  first->PeekMainStore()->UnlockData();
  CRecordingDocument* result = Start<int>(Ops::kCodeAdd, Description(first, second, kDestinationNew12Bit), nullptr);
  ASSERT_NE(result, nullptr);
  CImageDataStore* store = result->PeekMainStore();
  const CImageGeometry* g = nullptr;
  // This root is the store's line structure. It hides the fixture's session root until the end of
  // the test.
  ImageWord* root = store->LockData(&g);
  ASSERT_NE(root, nullptr);
  CMappedViewCache* swap = CImageMemoryManager::SwapFileOf(CImageMemoryManager::LineArray(root, 0, 0, 0));
  store->UnlockData();
  ASSERT_NE(swap, nullptr) << "the result swaps as the session's option says";
  // The cache may pass its recycling threshold by one view, the one mapped last.
  EXPECT_LE(swap->GetMappedViewCount(), CMappedViewCache::kRecycleThreshold + 1);
  // The last sample is 23 + 255 + 255 = 533; adding 1 and halving gives 267.
  EXPECT_EQ(At(result, 0, 0, 23, 255, 255), ((23 + 255 + 255) % 4096 + 1) / 2);
}

// Covers two ways data enter a window without a scan: a bitmap block handed over with the job, and
// a native file written from a calculated result and opened again.
TEST_F(SessionCalculationEngineTest, APastedBitmapAndASavedResultReadBack) {
  // A packed bitmap handed with the job: red x, green y, blue 9.
  const int width = 6, height = 4, row = (width * 3 + 3) / 4 * 4;
  // The 54 bytes are the file header of 14 and the info header of 40. A line of 18 bytes is padded
  // to 20, as bitmap lines end on a 4-byte boundary, so the block has 54 + 4 * 20 = 134 bytes.
  std::vector<BYTE> block(static_cast<size_t>(54 + row * height), 0);
  // Copies byte by byte because some header fields, such as the one at offset 2, do not lie on a
  // 4-byte boundary.
  auto put32 = [&](size_t at, DWORD v) { std::memcpy(&block[at], &v, 4); };
  block[0] = 'B', block[1] = 'M';
  // In order: the size of the file, the offset of the pixels, the size of the info header, the
  // width and the height.
  put32(2, static_cast<DWORD>(block.size())), put32(10, 54), put32(14, 40), put32(18, width), put32(22, height);
  // One colour plane and 24 bits a pixel. Both are 16-bit fields whose upper bytes are already
  // zero.
  block[26] = 1, block[28] = 24;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      BYTE* p = &block[static_cast<size_t>(54 + (height - 1 - y) * row + 3 * x)];
      p[0] = 9, p[1] = static_cast<BYTE>(y), p[2] = static_cast<BYTE>(x);
    }
  auto* job = new CImageCalculation();
  job->SetCode(Ops::kCodePaste);
  // The pixels travel with the job, so no descriptor with source windows is needed.
  job->m_sourceData = block;
  CRecordingDocument* pasted = Finished(operations->RunCalculation(job));
  job->Release();
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(At(pasted, 0, 0, 0, 3, 5), 5);
  EXPECT_EQ(At(pasted, 1, 0, 0, 3, 5), 3);
  EXPECT_EQ(At(pasted, 2, 0, 0, 3, 5), 9);
  EXPECT_EQ(ChannelColour(pasted, 0), 0x0000FF);
  EXPECT_EQ(ChannelColour(pasted, 2), 0xFF0000);

  // A ratio saved to a native file and read back.
  CRecordingDocument* first = Window("Cells", kImageType12Bit, [](int c, int t, int z, int y, int x) { return 16 * A(c, t, z, y, x); });
  CRecordingDocument* second = Window("Beads", kImageType12Bit, [](int c, int t, int z, int y, int x) { return 16 * B(c, t, z, y, x); });
  CRatioParameters ratio;
  ratio.SetType(1);
  CRecordingDocument* result = Start(Ops::kCodeRatio, Description(first, second, kDestinationNew12Bit), &ratio);
  ASSERT_NE(result, nullptr);
  char folder[MAX_PATH] = {};
  ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
  // GetTempPathA returns the folder with its closing backslash, so the file name can follow
  // directly.
  const std::string path = std::string(folder) + "ratio_result.kqv";
  CNativeImageFile file;
  ASSERT_EQ(file.WriteImages(path.c_str(), result->PeekMainStore(), nullptr, nullptr, nullptr, TRUE), 1);
  // Opened as a user opens it: through the format table.
  CImageDataStore* back = new CImageDataStore;
  CImageFormatRegistry registry;
  // The format table has to be built before anything can be imported through it.
  ASSERT_TRUE(registry.Build());
  ASSERT_EQ(registry.ImportImages(back, 0, 0, path.c_str(), nullptr, nullptr), 1);
  const CImageGeometry g = back->GetGeometry();
  EXPECT_EQ(g.m_nPlanes, static_cast<DWORD>(kZ));
  EXPECT_EQ(g.GetChannelDataType(0), kImageType12Bit);
  EXPECT_DOUBLE_EQ(back->GetVoxelSizeX(), 0.2e-6);
  WORD line[kX] = {};
  ASSERT_TRUE(back->ReadLine(0, 1, 2, 3, kX, kImageType12Bit, line));
  EXPECT_EQ(line[4], At(result, 0, 1, 2, 3, 4));
  // This ratio type adds 1 to both samples and 128 to the quotient: 353 / 65 + 128 = 133.4, stored
  // as 133.
  EXPECT_EQ(line[4], static_cast<WORD>((16 * A(0, 1, 2, 3, 4) + 1) / (16 * B(0, 1, 2, 3, 4) + 1) + 128));
  back->Release();
  DeleteFileA(path.c_str());
}

// The fake server records each run and inverts the samples it is given, which shows both how often
// it was called and which volume it read.
TEST_F(SessionCalculationEngineTest, TheDeconvolutionRunsAsAJobOfTheEngine) {
  FakeDeconvolutionServerInstall server;
  CRecordingDocument* source = Window("Cells", kImageType8Bit, A);
  CDeconvolutionParameters set;
  set.method = 2;
  CCalculationDescriptor d = Description(source, nullptr, kDestinationNew8Bit);
  // One channel is chosen, so the server gets one volume for each time point and not one for each
  // channel.
  d.Source1Channel = 1;
  CRecordingDocument* result = Start(Ops::kCodeDeconvolution, d, &set);
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(Boxes().empty());
  const CImageGeometry g = result->PeekMainStore()->GetGeometry();
  EXPECT_EQ(g.m_nChannels, 1u) << "one source channel gives one channel";
  EXPECT_EQ(g.m_nTimePoints, static_cast<DWORD>(kT));
  {
    // The server's state is guarded by its own lock, which every reader here takes; the braces
    // give it back before the samples are compared.
    std::lock_guard<std::mutex> guard(server.State().lock);
    EXPECT_EQ(server.State().runs.size(), static_cast<size_t>(kT)) << "one volume per time point";
  }
  // The double inverts the volume it reads: channel 1 of each time point.
  for (int t = 0; t < kT; ++t) EXPECT_EQ(At(result, 0, t, 2, 3, 4), 255 - A(1, t, 2, 3, 4)) << t;
  EXPECT_EQ(ChannelName(result, 0), "Cells1");
  EXPECT_EQ(Title(result), "Cells");
  // Reads the instance count under the lock each time, because it is compared both before and
  // after the logout.
  auto alive = [&] {
    std::lock_guard<std::mutex> guard(server.State().lock);
    return server.State().instancesAlive;
  };
  EXPECT_EQ(alive(), 1) << "the server stays for the session's next run";
  SHORT ok = 0;
  ASSERT_EQ(darvo->Logout(&ok), S_OK);
  EXPECT_EQ(alive(), 0) << "logging out lets the deconvolution server go";
}

// Renders one source in two kinds of series. The fake paints each picture with a value made from
// its plane, its channel and the source's first sample, so a misplaced picture can be seen.
TEST_F(SessionCalculationEngineTest, TheRenderSeriesRendersThroughTheEngineIntoANewWindowAsItsJob) {
  CRecordingDocument* source = Window("Cells", kImageType8Bit, A, 2, 1, 2, 8, 8);
  struct Case {
    const char* name;
    LONG kind, frames;
    // The pictures of the first row lie in 5 planes of one time point, those of the second in 2
    // time points of one plane, as the source has 2 channels.
    DWORD planes, times;
  } cases[] = {
      {"a turn: one plane a view", 0, 5, 5, 1},
      {"the current view: one time point a source channel", 4, 1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The test holds its own reference until the end of the row, since the number of renders is
    // read after the job has finished.
    auto* series = new yrel::testing::FakeRenderSeries(4);
    RenderSeriesSettings settings;
    settings.kind = c.kind, settings.width = 16, settings.height = 12, settings.frameCount = c.frames;
    const size_t before = root->GetRecordingDocumentList()->size();
    CRecordingDocument* result = nullptr;
    {
      // The render waits for the source's lock while its job is looked at.
      CImageDataStore::Hold hold(*source->PeekMainStore());
      result = source->RunRenderSeries(series, settings);
      ASSERT_NE(result, nullptr);
      EXPECT_EQ(root->GetRecordingDocumentList()->size(), before + 1);
      // The status line follows the rendering until it ends.
      IBackgroundJob* job = result->GetCurrentScanJob();
      ASSERT_NE(job, nullptr);
      EXPECT_STREQ(job->GetName(), "Rendering");
    }
    Finished(result);
    // The series is rendered in one call for the whole job, not once for each picture.
    EXPECT_EQ(series->renders, 1);
    CImageDataStore* store = result->PeekMainStore();
    ASSERT_NE(store, nullptr);
    const CImageGeometry g = store->GetGeometry();
    EXPECT_EQ(g.m_nSamples, 16u);
    EXPECT_EQ(g.m_nLines, 12u);
    EXPECT_EQ(g.m_nPlanes, c.planes);
    EXPECT_EQ(g.m_nTimePoints, c.times);
    ASSERT_EQ(g.m_nChannels, 3u) << "an 8-bit colour image";
    EXPECT_EQ(store->GetDataKind(), 2) << "rendered pictures";
    // Each picture is the series' own: 10 x (plane + 1) + channel + the source's first sample.
    for (int z = 0; z < static_cast<int>(c.planes); ++z)
      for (int channel = 0; channel < 3; ++channel) {
        int value = -1;
        // The last pixel of the 16 x 12 picture, so a picture that was not filled to its end is
        // noticed.
        ASSERT_TRUE(store->GetPixelValue(value, channel, 0, z, 11, 15));
        // The source's first sample is 1, so plane 0 holds 11, 12 and 13 in its three channels and
        // plane 4 holds 51, 52 and 53.
        EXPECT_EQ(value, 10 * (z + 1) + channel + A(0, 0, 0, 0, 0)) << z << "/" << channel;
      }
    EXPECT_EQ(Title(result), "Cells");
    EXPECT_EQ(Summary(result), "Scan -> 3D Reconstruction");
    series->Release();
  }
  // A series that cannot tell its pictures leaves no window and says why.
  auto* broken = new yrel::testing::FakeRenderSeries(4);
  // Makes the fake fail before a window exists, so the refusal can be checked by an unchanged
  // window count.
  broken->failCount = true;
  RenderSeriesSettings settings;
  settings.width = 16, settings.height = 12, settings.frameCount = 5;
  Boxes();
  const size_t before = root->GetRecordingDocumentList()->size();
  EXPECT_EQ(source->RunRenderSeries(broken, settings), nullptr);
  EXPECT_EQ(root->GetRecordingDocumentList()->size(), before);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameters for render series operation."});
  broken->Release();
}

namespace {

// A turning series of a ramp over 16 x 12 samples in frames of the size asked.
std::shared_ptr<CTopographySeries> TurningSeries(int width, int height) {
  auto series = std::make_shared<CTopographySeries>();
  // The height map has 12 rows of 16 samples: the rows come first in the sizes and in the access
  // through the row pointers. The highest sample is 16 * (10 * 15 + 5 * 11) = 3280.
  EXPECT_TRUE(series->m_heightMap.Create(sizeof(WORD), 2, 12, 16));
  auto* rows = static_cast<WORD**>(series->m_heightMap.GetAccessRoot());
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) rows[y][x] = static_cast<WORD>(16 * (10 * x + 5 * y));
  series->m_frameWidth = width, series->m_frameHeight = height, series->m_frameCount = 3;
  // Three different colour components, so a frame with exchanged channels differs from the
  // background everywhere. The test counts each pixel of another colour as drawn.
  series->m_background = RGB(250, 240, 230);
  // One key frame for each of the three frames. Just the rotation changes between them, so a
  // difference between two frames comes from the turn.
  for (double turn : {0.0, 60.0, 120.0}) {
    CRender3dPropertiesEx key;
    key.rotation = turn, key.tilt = 40, key.height = 50;
    series->m_keyFrames.push_back(key);
  }
  return series;
}

}  // namespace

// Renders the same series twice, directly into a store and through a job into a window, and
// compares every pixel. A second set of checks on the drawn pixels makes sure that the frames are
// not simply equal because both are empty.
TEST_F(SessionCalculationEngineTest, ATopographySeriesRendersItsFramesIntoANewWindowAsItsJob) {
  CRecordingDocument* source = Window("Cells", kImageType8Bit, A, 1, 1, 1, 8, 8);
  Boxes();
  // Frames with room for the axes, and frames a small pane asks for (the
  // surface alone, 5 pixels in from every side), down to the smallest the
  // surface has room in.
  struct Size {
    int width, height;
    // Whether the frame is large enough for axes. Without them nothing may be drawn in the border
    // of 5 pixels.
    bool axes;
  } sizes[] = {{400, 300, true}, {90, 70, false}, {64, 64, false}, {33, 17, false}, {11, 11, false}};
  for (const Size& size : sizes) {
    const int width = size.width, height = size.height;
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    std::shared_ptr<CTopographySeries> series = TurningSeries(width, height);
    CImageGeometry expected;
    // The store for the direct run gets its shape from the set-up function and not from the result
    // window, so the sizes are checked independently below.
    ASSERT_EQ(SetupRenderSeriesGeometry(&expected, series.get()), 1);
    CImageDataStore* direct = new CImageDataStore;
    ASSERT_EQ(direct->AllocateLike(expected), 1);
    ASSERT_EQ(RenderTopographySeries(direct, series.get(), nullptr), 1) << "every frame renders";
    EXPECT_EQ(Boxes(), std::vector<std::string>{}) << "nothing to tell";

    const size_t before = root->GetRecordingDocumentList()->size();
    CRecordingDocument* result = Finished(source->RunTopographySeries(series));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(root->GetRecordingDocumentList()->size(), before + 1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    CImageDataStore* store = result->PeekMainStore();
    ASSERT_NE(store, nullptr);
    const CImageGeometry g = store->GetGeometry();
    EXPECT_EQ(static_cast<int>(g.m_nSamples), width);
    EXPECT_EQ(static_cast<int>(g.m_nLines), height);
    EXPECT_EQ(g.m_nPlanes, 3u) << "one plane a frame";
    ASSERT_EQ(g.m_nChannels, 3u) << "an 8-bit colour image";
    int differing = 0;
    // Keeps all pixels of each frame, so that whole frames can be compared with each other after
    // the loop.
    std::vector<std::vector<COLORREF>> frames(3);
    for (int z = 0; z < 3; ++z) {
      int drawn = 0, outside = 0;
      for (int y = 0; y < height; ++y) {
        std::vector<BYTE> got[3], want[3];
        for (int channel = 0; channel < 3; ++channel) {
          got[channel].resize(width), want[channel].resize(width);
          ASSERT_TRUE(store->ReadLine(channel, 0, z, y, width, kImageType8Bit, got[channel].data()));
          ASSERT_TRUE(direct->ReadLine(channel, 0, z, y, width, kImageType8Bit, want[channel].data()));
        }
        for (int x = 0; x < width; ++x) {
          const COLORREF pixel = RGB(got[0][x], got[1][x], got[2][x]);
          // The comparison adds 1 for each pixel that differs, which gives one total for all
          // frames instead of a message for each pixel.
          differing += pixel != RGB(want[0][x], want[1][x], want[2][x]);
          frames[static_cast<size_t>(z)].push_back(pixel);
          if (pixel == series->m_background) continue;
          ++drawn;
          outside += x < 5 || x >= width - 5 || y < 5 || y >= height - 5;
        }
      }
      if (size.axes) {
        // More drawn pixels than one full line has, so a single stray line is not enough to pass.
        EXPECT_GT(drawn, width) << "frame " << z << " shows the surface and its axes";
      } else {
        // A room of one pixel may hold no pixel of the filled surface.
        if ((width - 10) * (height - 10) > 1) EXPECT_GT(drawn, 0) << "frame " << z << " shows the surface";
        EXPECT_EQ(outside, 0) << "frame " << z << " shows the surface alone, in its room";
      }
    }
    EXPECT_EQ(differing, 0) << "the frames are those the series renders";
    // At 11 x 11 the room is one pixel, where two views may well look the same, so the turn is
    // checked in the larger sizes alone.
    if ((width - 10) * (height - 10) > 1) {
      EXPECT_NE(frames[0], frames[1]) << "the surface turns from frame to frame";
      EXPECT_NE(frames[1], frames[2]);
    }
    direct->Release();
  }

  // Frames the surface has no room in make no window, and the user is told the smallest.
  struct Refused {
    // The rows cover no room in both directions, too little height alone, and no width at all.
    // With a border of 5 pixels on each side, 11 is the first size that leaves a pixel.
    int width, height;
  } refused[] = {{10, 10}, {400, 8}, {0, 300}};
  const size_t before = root->GetRecordingDocumentList()->size();
  for (const Refused& r : refused) {
    const std::string size = std::to_string(r.width) + " x " + std::to_string(r.height);
    SCOPED_TRACE(size);
    // Finished passes the null on, so a refusal can be checked with the same call as a successful
    // run.
    EXPECT_EQ(Finished(source->RunTopographySeries(TurningSeries(r.width, r.height))), nullptr);
    EXPECT_EQ(root->GetRecordingDocumentList()->size(), before);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"The frames of " + size +
                                                " pixels are too small for a topography series: the smallest are "
                                                "11 x 11 pixels."});
  }

  // Without a series nothing is made and the user is told.
  EXPECT_EQ(operations->RunTopographySeries(source, nullptr), nullptr);
  EXPECT_EQ(root->GetRecordingDocumentList()->size(), before);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameters for render series operation."});
}

// Asks for a copy that is larger than the reported memory, once answering no and once yes, and
// checks that the answer decides whether a window is made.
TEST_F(SessionCalculationEngineTest, AResultLargerThanThePhysicalMemoryIsMadeOnlyWhenTheUserSaysYes) {
  // Made before the memory is reported as small, so that creating the source raises no question of
  // its own.
  CRecordingDocument* first = Window("Cells", kImageType12Bit, A);
  // A computer of 500 bytes: the copy of the window (720 bytes) exceeds its memory.
  // The sink is the process's: given back however the test ends.
  struct SmallComputer {
    // Replaces the sink as the object is built and keeps the old one for the destructor. The copy
    // needs 3 * 2 * 3 * 4 * 5 = 360 samples of 2 bytes, which is more than the 500 reported here.
    const ImageMessageSink old = SetImageMessageSink({{}, {}, [] { return ULONGLONG{500}; }});
    ~SmallComputer() { SetImageMessageSink(old); }
  } computer;
  struct Case {
    int answer;
    bool made;
  } cases[] = {{IDNO, false}, {IDYES, true}};
  for (const Case& c : cases) {
    std::vector<std::string> asked;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      asked.push_back(call.text);
      yrel::platform::UiAnswer answer;
      // Every question gets the same answer, and its text is recorded, so a second question would
      // show up in the count below.
      answer.result = c.answer;
      return answer;
    });
    const size_t windows = root->GetRecordingDocumentList()->size();
    CCalculationDescriptor d = Description(first, nullptr, kDestinationNew12Bit);
    d.Source1Channel = kAllChannels;
    CRecordingDocument* result = Start<int>(Ops::kCodeChannelCopy, d, nullptr);
    EXPECT_EQ(result != nullptr, c.made) << c.answer;
    // A refusal leaves the list of windows as it was; a yes adds exactly one.
    EXPECT_EQ(root->GetRecordingDocumentList()->size(), windows + (c.made ? 1 : 0));
    ASSERT_EQ(asked.size(), 1u) << "one question and nothing more";
    EXPECT_NE(asked[0].find("exceeds the size of the physical memory"), std::string::npos) << asked[0];
    if (result) EXPECT_EQ(At(result, 2, 1, 2, 3, 4), A(2, 1, 2, 3, 4));
  }
}

// Copies a small block between windows of different size and sample type, then checks the block,
// the samples around it and the target's unchanged channel count.
TEST_F(SessionCalculationEngineTest, ASubregionIsCopiedIntoAnExistingWindowAsTheAutomationAsks) {
  CRecordingDocument* source = Window("Cells", kImageType12Bit, [](int c, int t, int z, int y, int x) { return 16 * A(c, t, z, y, x); });
  // The target is filled with 7 throughout, so any sample written outside the region can be seen.
  CRecordingDocument* target = Window("Target", kImageType8Bit, [](int, int, int, int, int) { return 7; }, 2, 1, 1, 6, 8);
  // Channel 1 of the target from (2, 0, 1, 1) of channel 2 of the source,
  // every second sample, 3 x 4 samples of one plane and time point.
  const LONG to[9] = {1, 4, 1, 0, 0, 1, 1, 1, 1};
  // Both arrays start with the channel, the first sample and the first line, followed by the plane
  // and time indexes; the last four entries are steps. The 2 after the fifth entry takes every
  // second source sample.
  const LONG from[9] = {2, 0, 0, 1, 1, 2, 1, 1, 1};
  const LONG sizes[4] = {3, 4, 1, 1};
  ASSERT_TRUE(target->CopySubregion(to, source, from, sizes));
  Finished(target);
  EXPECT_TRUE(Boxes().empty());
  for (int y = 0; y < 4; ++y)
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(At(target, 1, 0, 0, 1 + y, 4 + k), std::floor(A(2, 1, 1, y, 2 * k)) ) << y << " " << k;
  EXPECT_EQ(At(target, 1, 0, 0, 0, 4), 7) << "outside the region";
  EXPECT_EQ(At(target, 0, 0, 0, 1, 4), 7) << "another channel";
  EXPECT_EQ(target->PeekMainStore()->GetGeometry().m_nChannels, 2u) << "the target is not resized";
  const LONG beyond[9] = {5000, 0, 0, 0, 0, 1, 1, 1, 1};
  EXPECT_FALSE(target->CopySubregion(beyond, source, from, sizes)) << "channel 1023 is no channel of the target";
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameter for image copy"});
}

// The result window opens with one plane and gains the others while the job runs, so a stopped
// projection keeps the planes it had reached. Both a whole and a stopped run are looked at.
TEST_F(SessionCalculationEngineTest, AProjectionStartsWithOnePlaneAndGrowsByAPlanePerView) {
  CRecordingDocument* source = Window("Cells", kImageType8Bit, A);
  CProjectionParameters projection;
  projection.m_axis = 'Y', projection.m_firstAngle = 10, projection.m_differenceAngle = 40, projection.m_numberAngles = 3;
  projection.m_singleTimeIndex = 0, projection.m_transparency.m_transparent = 0;
  auto run = [&](bool stop, DWORD& planesAtLaunch, DWORD& exit) {
    // The job comes from NewImageCalculation and is started by hand instead of through Start,
    // because the test has to look at the window before the run gets going.
    CImageCalculation* job = NewImageCalculation(Ops::kCodeProjection);
    job->Description() = Description(source, nullptr, kDestinationNew8Bit);
    job->Description().Source1Channel = kAllChannels;
    job->SetParameters(projection);
    CRecordingDocument* result = nullptr;
    {
      // The first view waits for the source's lock.
      CImageDataStore::Hold hold(*source->PeekMainStore());
      result = operations->RunCalculation(job);
      // Read while the lock is still held. After its release the job may add planes at any moment,
      // and the number would depend on timing.
      if (result) planesAtLaunch = result->PeekMainStore()->GetGeometry().m_nPlanes;
      // Requested before the first view can be rendered, so the run stops before it needs a second
      // plane.
      if (stop) job->RequestStop();
    }
    while (!job->IsFinished()) std::this_thread::yield();
    exit = job->Stop(0);
    job->Release();
    return Finished(result);
  };
  DWORD planes = 0, exit = 0;
  CRecordingDocument* whole = run(false, planes, exit);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(planes, 1u) << "launched with one plane";
  EXPECT_EQ(exit, 1u);
  const CImageGeometry g = whole->PeekMainStore()->GetGeometry();
  EXPECT_EQ(g.m_nPlanes, 3u) << "one plane per view";
  EXPECT_EQ(g.m_nTimePoints, static_cast<DWORD>(kT));
  CRecordingDocument* stopped = run(true, planes, exit);
  ASSERT_NE(stopped, nullptr);
  EXPECT_EQ(planes, 1u);
  EXPECT_EQ(exit, 1u) << "a stopped run ends as done";
  // The stopped run still has its launch plane, which shows that planes are added one at a time
  // and not all at the start.
  EXPECT_EQ(stopped->PeekMainStore()->GetGeometry().m_nPlanes, 1u) << "the later views were never grown";
  EXPECT_TRUE(Boxes().empty());
}

// Kinds that run a job of their own need the class that NewImageCalculation makes for them. A
// plain CImageCalculation with the same code still opens its window, but ends with 0 and leaves
// the samples empty.
TEST_F(SessionCalculationEngineTest, APlainJobOfTheDeconvolutionOrReconstructionEndsAtOnceWithZero) {
  FakeDeconvolutionServerInstall server;
  CRecordingDocument* source = Window("Cells", kImageType8Bit, A);
  CDeconvolutionParameters set;
  set.method = 2;
  // Made directly, past the factory function, to get the plain class in spite of the deconvolution
  // code.
  auto* job = new CImageCalculation();
  job->SetCode(Ops::kCodeDeconvolution);
  job->Description() = Description(source, nullptr, kDestinationNew8Bit);
  job->Description().Source1Channel = 1;
  job->SetParameters(set);
  CRecordingDocument* result = operations->RunCalculation(job);
  ASSERT_NE(result, nullptr);
  while (!job->IsFinished()) std::this_thread::yield();
  // The exit code tells the two apart: a run that did its work ends with 1.
  EXPECT_EQ(job->Stop(0), 0u) << "the plain job's Run does no deconvolution";
  job->Release();
  Finished(result);
  {
    std::lock_guard<std::mutex> guard(server.State().lock);
    // An empty list shows that the server was never asked, and that it did not merely fail.
    EXPECT_TRUE(server.State().runs.empty());
  }
  EXPECT_EQ(At(result, 0, 1, 2, 3, 4), 0) << "nothing was written";
  // The job made for the kind runs it.
  CImageCalculation* own = NewImageCalculation(Ops::kCodeDeconvolution);
  // The cast checks which class the factory chose; the jobs from here on are released without
  // being run.
  ASSERT_NE(dynamic_cast<CInnerJobCalculation*>(own), nullptr);
  EXPECT_EQ(own->GetCode(), Ops::kCodeDeconvolution);
  own->Release();
  CImageCalculation* plain = NewImageCalculation(Ops::kCodeAdd);
  EXPECT_EQ(dynamic_cast<CInnerJobCalculation*>(plain), nullptr);
  plain->Release();
  CImageCalculation* render = NewImageCalculation(Ops::kCodeRenderSeries);
  // The 3D reconstruction gets the inner-job class as well, while the addition above stays with
  // the plain one.
  EXPECT_NE(dynamic_cast<CInnerJobCalculation*>(render), nullptr);
  render->Release();
}

// Makes one named allocation fail during a projection, and checks that the window survives, the
// run ends with 0 and the user gets a single message.
TEST_F(SessionCalculationEngineTest, AProjectionWithoutItsChannelTypeTableSaysMemoryIsLowAndEnds) {
  CRecordingDocument* source = Window("Cells", kImageType8Bit, A);
  CProjectionParameters projection;
  projection.m_axis = 'Y', projection.m_firstAngle = 10, projection.m_differenceAngle = 40, projection.m_numberAngles = 3;
  projection.m_singleTimeIndex = 0, projection.m_transparency.m_transparent = 0;
  CImageCalculation* job = NewImageCalculation(Ops::kCodeProjection);
  job->Description() = Description(source, nullptr, kDestinationNew8Bit);
  job->Description().Source1Channel = kAllChannels;
  job->SetParameters(projection);
  // Armed after the source window and the job exist, so the failure falls into the run of the
  // projection.
  yrel::platform::FailAllocations("CalculationChannelTypes", 1);
  CRecordingDocument* result = operations->RunCalculation(job);
  ASSERT_NE(result, nullptr);
  while (!job->IsFinished()) std::this_thread::yield();
  EXPECT_EQ(job->Stop(0), 0u);
  job->Release();
  Finished(result);
  // The fault setting outlives this test unless it is cleared, so it is reset once the job has
  // ended and before the results are checked.
  yrel::platform::FailAllocations("CalculationChannelTypes", 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"System is low on memory."});
  EXPECT_EQ(result->PeekMainStore()->GetGeometry().m_nPlanes, 1u) << "no view was grown";
}
