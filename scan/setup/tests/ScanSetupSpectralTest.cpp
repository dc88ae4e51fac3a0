// Spectral interface routing of the scan set-up on the hardware double with
// a spectral interface board: video and input maps, spectral blocks and the
// switch settings sent by difference.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interfaces/scan/ScanHardwareIdentifiers.h"
#include "interfaces/scan/ScanParameterTypes.h"
#include "scan/hardware/tests/AccessFixture.h"
#include "scan/setup/ScanSetup.h"

namespace {

// Wavelengths are in metres throughout; this factor lets the cases be written in nanometres.
constexpr double kNm = 1e-9;
constexpr double kWidth = 10.7 * kNm;  // the double's spectral channel width

class ScanSetupSpectralTest : public AccessTest {
 protected:
  ScanSetupSpectralTest() {
    InitializeCriticalSection(&lock);
    // These answers have to be in place before SetUp initialises the set-up, which reads the board
    // and the grating range from the devices.
    server.FindDevice("pDsps", "Dsp1")->Answer("IsZovInterfaceBoard", "1");
    server.FindDevice("pServos", "GS1")->Answer("dMinPosition", "300").Answer("dMaxPosition", "1000");
    // Non-descanned detectors on video channels 0 and 1.
    server.FindDevice("pPhotoDetectors", "PmtD")->Answer("lInputChannelNo", "1");
    // The device counts its inputs from one, so the answer 2 means video channel 1.
    server.FindDevice("pPhotoDetectors", "NDD_Pmt6")->Answer("lInputChannelNo", "2");
  }
  ~ScanSetupSpectralTest() override { DeleteCriticalSection(&lock); }
  void SetUp() override {
    AccessTest::SetUp();
    ASSERT_EQ(setup.Initialize(access.get(), &model, &lock), S_OK);
    ASSERT_EQ(setup.HasSpectralInterface(), 1);
    ASSERT_NEAR(model.GetZovMinimumCenterWavelength(), 300 * kNm, 1e-15);
    ASSERT_NEAR(model.GetZovMaximumCenterWavelength(), 1000 * kNm, 1e-15);
    // Drops the calls made during initialisation, so that tests can compare the recorded calls
    // exactly.
    DeviceCalls();
  }
  // Tests name detectors by identifier, such as 102, while sets and maps use the model's index.
  int Detector(int identifier) const { return model.DetectorIndexFromIdentifier(identifier); }
  // Track t of the set acquires exactly these detectors; other tracks are off.
  void Use(CScanParameterSet& set, int t, const std::vector<int>& identifiers) {
    // Clears the detectors of every track, so nothing is left over from an earlier case. Other
    // tracks keep their own acquire flag; they are out of use because no detector of theirs
    // acquires.
    for (int u = 0; u < set.GetTrackCount(); ++u) {
      if (u == t) set.SetTrackAcquire(u, 1);
      for (int d = 0; d < set.GetDetectorCount(u); ++d) set.SetDetectorAcquire(u, d, 0);
    }
    for (int id : identifiers) ASSERT_TRUE(set.SetDetectorAcquire(t, Detector(id), 1)) << id;
  }
  // Sets up track 0 with the spectral detector alone and a single wavelength range. channels is
  // the number of image channels wanted, not of physical channels.
  void UseSpectral(CScanParameterSet& set, int channels, double start, double end) {
    const int d = Detector(eDetectorSpectralDetector1);
    Use(set, 0, {eDetectorSpectralDetector1});
    set.SetDetectorZovSpectralScanChannels(0, d, channels);
    ASSERT_TRUE(set.SetZovWavelengthCount(0, d, 1, false));
    set.SetZovWavelengthStart(0, d, 0, start);
    set.SetZovWavelengthEnd(0, d, 0, end);
  }
  // Matches any part of a call, so "Dsp1.SetZov" counts both the multiplexer and the data type
  // calls.
  int Count(const std::vector<std::string>& calls, const std::string& piece) const {
    return int(std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& c) { return c.find(piece) != std::string::npos; }));
  }
  CRITICAL_SECTION lock;
  CScanSetup setup;
};

TEST_F(ScanSetupSpectralTest, VideoMapPlacesDetectorsOnOutputs) {
  struct Case {
    const char* name;
    std::vector<int> detectors;
    int ok, multiplexed;
    // In these cases up to four detectors take every second output, 0, 2 and 4, and from five on
    // they fill the outputs without gaps and are multiplexed. The order of the list does not
    // matter: 401, 301, 501 end up as 301, 401, 501. Nine detectors exceed the eight outputs and
    // fail.
    std::vector<int> outputs;  // identifier on outputs 0-7, 0 for none
    std::vector<int> groups;
  } cases[] = {
      {"three", {301, 102, 103}, 1, 0, {301, 0, 102, 0, 103, 0, 0, 0}, {1, 0, 0, 0}},
      {"two non-descanned", {401, 301, 501}, 1, 0, {301, 0, 401, 0, 501, 0, 0, 0}, {1, 1, 0, 0}},
      {"five multiplex", {301, 102, 103, 104, 501}, 1, 1, {301, 102, 103, 104, 501, 0, 0, 0}, {1, 0, 0, 0}},
      {"eight", {102, 103, 104, 501, 201, 202, 203, 204}, 1, 1, {102, 103, 104, 501, 201, 202, 203, 204},
       {0, 0, 0, 0}},
      {"nine", {102, 103, 104, 501, 201, 202, 203, 204, 205}, 0, 0, {}, {}},
  };
  for (const Case& c : cases) {
    CScanParameterSet& set = setup.EditSet();
    // Track 1 is used, not track 0, so the check on track 0 below can show that routing stays with
    // its own track.
    Use(set, 1, c.detectors);
    CSpectralMaps maps;
    ASSERT_EQ(setup.BuildSpectralVideoMap(&maps, &set), c.ok) << c.name;
    if (!c.ok) continue;
    EXPECT_EQ(maps.multiplexed, c.multiplexed) << c.name;
    for (int o = 0; o < 8; ++o) {
      const int d = maps.tracks[1].outputs[size_t(o)];
      // An unused output holds -1, which is compared as identifier 0.
      EXPECT_EQ(d < 0 ? 0 : model.GetDetectorIdentifier(d), c.outputs[size_t(o)]) << c.name << " output " << o;
      if (d < 0) continue;
      int amplifier = -1;
      ASSERT_EQ(setup.GetAmplifierIndex(&amplifier, 1, d, &set), 1);
      EXPECT_EQ(amplifier, o) << "the amplifier is the output";
    }
    for (int g = 0; g < 4; ++g) EXPECT_EQ(maps.tracks[1].groups[size_t(g)], c.groups[size_t(g)]) << c.name;
    EXPECT_EQ(maps.tracks[0].outputs[0], -1) << "unused tracks stay unrouted";
  }
}

TEST_F(ScanSetupSpectralTest, InputMapRoutesPhotomultipliersDiodeAndImagerRanges) {
  CScanParameterSet& set = setup.EditSet();
  // Four detectors take the outputs 0, 2, 4 and 6 in this order. The input map holds these output
  // numbers, which explains the values expected below.
  Use(set, 0, {102, 104, 501, 201});
  const int imager = Detector(201);
  const double centre = 550 * kNm;
  // The centre lies between channels 15 and 16, so channel c starts at centre + (c - 16) widths.
  // The first range, -4 to +4 widths, covers channels 12 to 19. The second starts at +14, channel
  // 30, and its end at +40 is cut at the last channel, 31.
  set.SetTrackZovCenterWavelength(0, centre);
  ASSERT_TRUE(set.SetZovWavelengthCount(0, imager, 2, false));
  set.SetZovWavelengthStart(0, imager, 0, centre - 4 * kWidth);  // channels 12..19
  set.SetZovWavelengthEnd(0, imager, 0, centre + 4 * kWidth);
  set.SetZovWavelengthStart(0, imager, 1, centre + 14 * kWidth);  // channel 30 up to the edge
  set.SetZovWavelengthEnd(0, imager, 1, centre + 40 * kWidth);
  CSpectralMaps maps;
  ASSERT_EQ(setup.BuildSpectralInputMap(&maps, &set), 1);
  const CSpectralTrackMap& map = maps.tracks[0];
  EXPECT_EQ(map.inputs[32], 0) << "photomultiplier 2";
  EXPECT_EQ(map.inputs[33], -1) << "photomultiplier 3 is not used";
  EXPECT_EQ(map.inputs[34], 2) << "photomultiplier 4";
  EXPECT_EQ(map.inputs[35], 4) << "monitor diode";
  // Both ranges of the detector lead to its one output, 6; channels between and below them stay
  // unrouted.
  for (int c = 0; c < 32; ++c) {
    const bool covered = (c >= 12 && c < 20) || c >= 30;
    EXPECT_EQ(map.inputs[size_t(c)], covered ? 6 : -1) << "channel " << c;
  }
}

TEST_F(ScanSetupSpectralTest, SpectralBlocksBinAndFitTheGrating) {
  struct Case {
    const char* name;
    int channels;
    double start, end;
    // Binning is the number of physical channels joined into one image channel: 32 widths for 8
    // image channels give 4. A block spans at most 32 physical channels, so 16 image channels at
    // binning 4 need two blocks of 8.
    int ok, binning;
    // An offset counts physical channels from the start of the 32, and the block centre lies at
    // 16. In the short last block two image channels cover 8 physical ones; with the centre at 24
    // widths above the start, the 32 channels reach from 8 to 40 widths, and the last 8 begin at
    // offset 24.
    std::vector<int> offsets, counts;
    std::vector<double> centres;
  } cases[] = {
      {"32 channels into 8", 8, 500 * kNm, 500 * kNm + 32 * kWidth, 1, 4, {0}, {8}, {500 * kNm + 16 * kWidth}},
      {"16 at binning 4", 16, 400 * kNm, 400 * kNm + 64 * kWidth, 1, 4, {0, 0}, {8, 8},
       {400 * kNm + 16 * kWidth, 400 * kNm + 48 * kWidth}},
      // Runs past 1000 nm: shifted down, then the block slides to the grating maximum.
      {"past the maximum", 8, 1150 * kNm, 1150 * kNm + 8 * kWidth, 1, 1, {24}, {8}, {1000 * kNm}},
      // Ten channels at binning 4: the short last block slides down while its channels fit.
      {"short last block", 10, 310 * kNm, 310 * kNm + 40 * kWidth, 1, 4, {0, 24}, {8, 2},
       {310 * kNm + 16 * kWidth, 310 * kNm + 24 * kWidth}},
      // Four channels from 300 nm: the block slides down to the grating minimum.
      {"grating minimum", 4, 300 * kNm, 300 * kNm + 4 * kWidth, 1, 1, {16}, {4}, {300 * kNm}},
      {"no channels", 0, 500 * kNm, 600 * kNm, 1, 1, {}, {}, {}},
      {"start out of range", 8, 0.0, 500 * kNm, 0, 0, {}, {}, {}},
  };
  for (const Case& c : cases) {
    CScanParameterSet& set = setup.EditSet();
    UseSpectral(set, c.channels, c.start, c.end);
    CSpectralBlocks blocks;
    ASSERT_EQ(setup.ComputeSpectralBlocks(&blocks, &set), c.ok) << c.name;
    // After a refused request the contents of blocks are not looked at.
    if (!c.ok) continue;
    EXPECT_EQ(blocks.binning, c.binning) << c.name;
    EXPECT_EQ(blocks.offsets, c.offsets) << c.name;
    EXPECT_EQ(blocks.channels, c.counts) << c.name;
    ASSERT_EQ(blocks.centres.size(), c.centres.size()) << c.name;
    // The tolerance of 1e-13 m is a ten-thousandth of a nanometre, far below one channel width.
    for (size_t i = 0; i < c.centres.size(); ++i) EXPECT_NEAR(blocks.centres[i], c.centres[i], 1e-13) << c.name;
    EXPECT_EQ(blocks.notAcquired, 0);
  }
}

TEST_F(ScanSetupSpectralTest, ImageChannelsOfBlocksOrOfUnmixingRatios) {
  CScanParameterSet& set = setup.EditSet();
  UseSpectral(set, 16, 400 * kNm, 400 * kNm + 64 * kWidth);
  int count = -1;
  ASSERT_EQ(setup.CountSpectralImageChannels(&count, &set), 1);
  EXPECT_EQ(count, 16);
  // The spectral detector only feeds two unmixing ratios.
  const int d = Detector(eDetectorSpectralDetector1);
  // Track 0 stays on while its detector no longer acquires, so the ratios alone keep the spectral
  // detector in use.
  set.SetDetectorAcquire(0, d, 0);
  for (int r = 0; r < 3; ++r) {
    // The third ratio divides and reads the same sources. It must not count, which is why the
    // result below is 2 and not 3.
    set.SetRatioType(r, r < 2 ? eRatioUnmix : eRatioDivide);
    for (int source = 0; source < 2; ++source) {
      set.SetRatioTrackSource(r, source, 0);
      set.SetRatioChannelSource(r, source, d);
    }
    set.SetRatioUsed(r, 1);
  }
  CSpectralBlocks blocks;
  ASSERT_EQ(setup.ComputeSpectralBlocks(&blocks, &set), 1);
  EXPECT_EQ(blocks.notAcquired, 1);
  ASSERT_EQ(setup.CountSpectralImageChannels(&count, &set), 1);
  // Counts one image channel per unmixing ratio in place of the 16 spectral ones.
  EXPECT_EQ(count, 2);
}

TEST_F(ScanSetupSpectralTest, LambdaPassesRouteBinnedChannelsTrackByTrack) {
  CScanParameterSet& set = setup.EditSet();
  // One block of 16 image channels of two physical channels each: two passes.
  UseSpectral(set, 16, 400 * kNm, 400 * kNm + 32 * kWidth);
  CSpectralMaps maps;
  ASSERT_EQ(setup.BuildSpectralInputMap(&maps, &set), 1);
  EXPECT_EQ(maps.multiplexed, 1);
  // Each pass uses the map entry of one track: entry 0 takes the physical channels 0 to 15, entry
  // 1 the channels 16 to 31.
  for (int t = 0; t < 2; ++t) {
    const CSpectralTrackMap& map = maps.tracks[size_t(t)];
    for (int o = 0; o < 8; ++o) EXPECT_EQ(map.outputs[size_t(o)], o);
    for (int g = 0; g < 4; ++g) EXPECT_EQ(map.groups[size_t(g)], 0);
    for (int i = 0; i < 36; ++i) {
      // l is the channel's position within its pass, and two neighbours share an output: inputs 16
      // and 17 both go to output 0 of the second pass. Inputs 32 to 35 fall outside both passes
      // and stay at -1.
      const int l = i - 16 * t;
      EXPECT_EQ(map.inputs[size_t(i)], l >= 0 && l < 16 ? l / 2 : -1) << "track " << t << " input " << i;
    }
  }
  EXPECT_EQ(maps.tracks[2].outputs[0], -1);
  setup.SetCurrentSpectralBlock(1);
  EXPECT_EQ(setup.BuildSpectralInputMap(&maps, &set), 0) << "there is one block only";
  // Back to the valid block, so that the failure below can only come from the number of tracks.
  setup.SetCurrentSpectralBlock(0);
  CScanParameterSet oneTrack;
  oneTrack.CopyFrom(&set);
  ASSERT_TRUE(oneTrack.SetTrackCount(1, false));
  EXPECT_EQ(setup.BuildSpectralInputMap(&maps, &oneTrack), 0) << "two passes need two tracks";
}

TEST_F(ScanSetupSpectralTest, MultiplexerIsSentByDifference) {
  CScanParameterSet& edit = setup.EditSet();
  Use(edit, 0, {301, 102});
  edit.SetScanBitsPerSample(12);
  // Equal sets stand for routing already applied, so the first call must find no difference.
  setup.RunningSet().CopyFrom(&edit);
  ASSERT_EQ(setup.ApplySpectralMultiplexer(), 1);
  std::vector<std::string> calls = DeviceCalls();
  EXPECT_EQ(Count(calls, "Dsp1.SetZov"), 0) << "nothing changed";
  EXPECT_EQ(Count(calls, "VideoSwitch."), 0);

  // Photomultiplier 3 joins track 0: its multiplexer and one input change
  // (input 33 to sum channel 4, one-based on the switch).
  Use(edit, 0, {301, 102, 103});
  ASSERT_EQ(setup.ApplySpectralMultiplexer(), 1);
  calls = DeviceCalls();
  // The whole list is compared, so it also fixes the order: multiplexer, changed input, then the
  // register write. Inputs of detectors 301 and 102 keep their outputs and are not sent again.
  const std::vector<std::string> expected = {"Dsp1.SetZovMultiplexer(0,-1,0,-1,0,-1,0,0,0,-1,0,0,0)",
                                             "VideoSwitch.SetVideoChannel(0,34,5,-1)",
                                             "VideoSwitch.WriteSwitchRegister()"};
  EXPECT_EQ(calls, expected);
  // After a successful send the running set takes over the detector, so the next comparison starts
  // from the new routing.
  EXPECT_EQ(setup.RunningSet().GetDetectorAcquire(0, Detector(103)), 1);

  // Unknown routing (the sample width already applied): everything is sent,
  // the data type with 16 bits for 12.
  setup.RunningSet().Invalidate();
  setup.RunningSet().SetScanBitsPerSample(12);
  ASSERT_EQ(setup.ApplySpectralMultiplexer(), 1);
  calls = DeviceCalls();
  EXPECT_EQ(Count(calls, "Dsp1.SetZovInputDataType(16,0)"), 1);
  EXPECT_EQ(Count(calls, "Dsp1.SetZovMultiplexer("), 4);
  // Four tracks with 36 inputs each: 32 spectral channels and 4 further detector inputs.
  EXPECT_EQ(Count(calls, "VideoSwitch.SetVideoChannel("), 4 * 36);
  // The register is written once for all inputs together, not once per input.
  EXPECT_EQ(Count(calls, "VideoSwitch.WriteSwitchRegister()"), 1);
}

TEST_F(ScanSetupSpectralTest, MultiplexerFailuresAndHolds) {
  CScanParameterSet& edit = setup.EditSet();
  Use(edit, 0, {301, 102});
  setup.RunningSet().CopyFrom(&edit);
  setup.RunningSet().SetScanBitsPerSample(10);
  // Five detectors instead of two force a change of multiplexing, so the sample width comes into
  // play.
  Use(edit, 0, {301, 102, 103, 104, 501});  // now multiplexed
  EXPECT_EQ(setup.ApplySpectralMultiplexer(), 0) << "10 bits have no input data type";

  setup.RunningSet().SetScanBitsPerSample(12);
  // Makes the double refuse this one call, to show that a device error reaches the result.
  server.FindDevice("pDsps", "Dsp1")->failures["SetZovMultiplexer"] = E_FAIL;
  EXPECT_EQ(setup.ApplySpectralMultiplexer(), 0);
  server.FindDevice("pDsps", "Dsp1")->failures.clear();

  // With the scan size held only the switch inputs follow.
  DeviceCalls();
  // The hold keeps every board call back. The switch inputs still go out because the failed
  // attempts above did not record the new routing as applied.
  setup.LockFlags().Set(EScanLock::kHoldScanSize, 1);
  ASSERT_EQ(setup.ApplySpectralMultiplexer(), 1);
  std::vector<std::string> calls = DeviceCalls();
  EXPECT_EQ(Count(calls, "Dsp1.SetZov"), 0);
  EXPECT_GT(Count(calls, "VideoSwitch.SetVideoChannel("), 0);
  // ... and nothing at all while the spectral detector is in use.
  UseSpectral(edit, 8, 500 * kNm, 500 * kNm + 32 * kWidth);
  ASSERT_EQ(setup.ApplySpectralMultiplexer(), 1);
  EXPECT_TRUE(DeviceCalls().empty());
}

// Uses no fixture: the set-up is never initialised and has no devices, and each call must return
// 0.
TEST(ScanSetupSpectralPlainTest, NothingWithoutTheBoardOrInitialisation) {
  CScanSetup idle;
  CSpectralMaps maps;
  EXPECT_EQ(idle.HasSpectralInterface(), 0);
  EXPECT_EQ(idle.BuildSpectralVideoMap(&maps, &idle.EditSet()), 0);
  EXPECT_EQ(idle.ApplySpectralMultiplexer(), 0);
}

}  // namespace
