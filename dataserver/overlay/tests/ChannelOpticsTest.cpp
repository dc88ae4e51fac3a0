// Optical parameters from the names a recording stores: objectives,
// filters, beam splitters and laser lines to wavelengths, Airy units and the
// optical section.
#include <gtest/gtest.h>

#include <cmath>

#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/ChannelOptics.h"

namespace {

TEST(ChannelOpticsTest, NamesToValues) {
  const struct {
    const char* name;
    // A name without an aperture behind the x keeps the defaults 1.0 and 40. The index follows the
    // immersion word and is 1.0 without one.
    double na, magnification, index;
  } objectives[] = {
      {"EC 63x/1.4 Oil", 1.4, 63, 1.518}, {"40x/1.2 W Korr", 1.2, 40, 1.333}, {"Plan 10x", 1.0, 40, 1.0},
      {"LD 25x/0.8 Glyc", 0.8, 25, 1.456}, {"0x/0.5", 0.5, 40, 1.0},  // a magnification of 0 keeps 40
  };
  for (const auto& o : objectives) {
    double na = 0, m = 0, n = 0;
    CChannelOptics::ParseObjectiveName(o.name, &na, &m, &n);
    EXPECT_DOUBLE_EQ(na, o.na) << o.name;
    EXPECT_DOUBLE_EQ(m, o.magnification) << o.name;
    EXPECT_DOUBLE_EQ(n, o.index) << o.name;
  }
  const struct {
    const char* filter;
    // -1 means that the name does not give the value. A band's emission is its centre, (505 + 530)
    // / 2 truncated to 517. A long pass adds 20 to its edge, and a short pass subtracts 20.
    int upper, lower, centre, emission;
  } filters[] = {{"BP 505-530", 530, 505, 517, 517}, {"LP 560", 1000, 560, -1, 580}, {"KP 685", 685, -1, -1, 665},
                 {"Plate", -1, -1, -1, -1}};
  for (const auto& f : filters) {
    int u, l, c;
    CChannelOptics::ParseFilterName(f.filter, &u, &l, &c);
    EXPECT_EQ(u, f.upper) << f.filter;
    EXPECT_EQ(l, f.lower) << f.filter;
    EXPECT_EQ(c, f.centre) << f.filter;
    OpticsTrack track;
    track.detections.push_back({"Ch2", 100, f.filter});
    EXPECT_EQ(CChannelOptics::EmissionFromChannelFilter(track, "Ch2"), f.emission) << f.filter;
  }
  EXPECT_EQ(CChannelOptics::NthThreeDigitNumber("HFT 488/543", 1), 543);
  EXPECT_EQ(CChannelOptics::NthThreeDigitNumber("NFT 5450", 0), 5450) << "the number starting at the run";
  EXPECT_EQ(CChannelOptics::NthThreeDigitNumber("NFT 5450", 1), -1) << "the scan goes on behind the run's three digits";
  // The six digits are read as two runs, 123 and 456.
  EXPECT_EQ(CChannelOptics::NthThreeDigitNumber("123456", 1), 456);
  EXPECT_EQ(CChannelOptics::NthThreeDigitNumber("12", 0), -1);
}

TEST(ChannelOpticsTest, WavelengthsFromFiltersSplittersAndLines) {
  OpticsTrack track;
  track.detections.push_back({"Ch1", 100, "BP 505-530"});
  track.detections.push_back({"Ch3", 100, "none"});
  // The 633 line is switched off and must not be chosen for any emission.
  track.lasers = {{488, true}, {543, true}, {633, false}};
  int em, ex, two;
  ASSERT_EQ(CChannelOptics::GetWavelengths(track, "Ch1", &em, &ex, &two), 1);
  EXPECT_EQ(em, 517);
  EXPECT_EQ(ex, 488) << "the largest active line below the emission";
  EXPECT_EQ(two, 0);
  // Ch3 has no usable filter, so the emission comes from the splitter: 545 + 30. That raises the
  // limit for the excitation, and the 543 line now qualifies.
  track.beamSplitters = {{"NT2", "NFT 545"}};
  ASSERT_EQ(CChannelOptics::GetWavelengths(track, "Ch3", &em, &ex, &two), 1);
  EXPECT_EQ(em, 575) << "NT2 for Ch3, plus 30";
  EXPECT_EQ(ex, 543);
  track.beamSplitters = {{"HT", "HFT 488/543"}};
  bool several = false;
  EXPECT_EQ(CChannelOptics::EmissionFromBeamSplitters(track, "Ch3", &several), 518) << "488 matches the line, + 30";
  // With no splitter left, only the active lines remain. Their integer mean is 515, and the flag
  // reports that more than one line was active.
  track.beamSplitters.clear();
  EXPECT_EQ(CChannelOptics::EmissionFromBeamSplitters(track, "Ch3", &several), 515 - 30) << "mean of 488 and 543";
  EXPECT_TRUE(several);
  OpticsTrack twoPhoton;
  twoPhoton.detections.push_back({"Ch1", 100, "none"});
  // The only line lies above any emission it could excite with one photon. It is treated as
  // two-photon: 800 / 2 + 30 gives 430, while the excitation stays at 800.
  twoPhoton.lasers = {{800, true}};
  ASSERT_EQ(CChannelOptics::GetWavelengths(twoPhoton, "Ch1", &em, &ex, &two), 1);
  EXPECT_EQ(ex, 800);
  EXPECT_EQ(two, 1);
  EXPECT_EQ(em, 430);
  // The filter alone would give an emission, but without an excitation the call fails.
  OpticsTrack dark;
  dark.detections.push_back({"Ch1", 100, "BP 505-530"});
  EXPECT_EQ(CChannelOptics::GetWavelengths(dark, "Ch1", &em, &ex, &two), 0) << "no active line";
}

TEST(ChannelOpticsTest, AiryUnitsAndSection) {
  const struct {
    const char* name;
    double na, magnification, index, emission, excitation, pinhole;
    int twoPhoton;
    // A section of -1 means that it is not compared here. The first row works out at about 1.084
    // Airy units, with 1008 as the sum of both wavelengths in nanometres.
    double airy, section;
  } cases[] = {
      {"one-photon", 1.4, 63, 1.518, 520e-9, 488e-9, 100, 0, 100 * 1.4 * 48 / (1008 * 63 * 0.0976), -1},
      {"no aperture", 0, 63, 1.518, 520e-9, 488e-9, 100, 0, 1.0, 0.0},
      {"no emission", 1.4, 63, 1.518, 0, 488e-9, 100, 0, 1.0, 0.0},
  };
  for (const auto& c : cases) {
    CChannelOptics o;
    o.numericalAperture = c.na, o.magnification = c.magnification, o.refractiveIndex = c.index;
    o.emission = c.emission, o.excitation = c.excitation, o.twoPhoton = c.twoPhoton;
    EXPECT_NEAR(o.AiryUnits(c.pinhole), c.airy, 1e-12) << c.name;
    if (c.section >= 0) EXPECT_EQ(o.OpticalSection(c.pinhole), c.section) << c.name;
  }
  // The section from its formula.
  CChannelOptics o;
  o.numericalAperture = 1.4, o.magnification = 63, o.refractiveIndex = 1.518, o.emission = 520e-9, o.excitation = 488e-9;
  // The root requires an index above the aperture; 1.518 and 1.4 give a d of about 0.931. Emission
  // and excitation are both divided by it, while p carries the pinhole scaled by magnification and
  // aperture.
  const double d = 1.518 - std::sqrt(1.518 * 1.518 - 1.4 * 1.4);
  const double e = 0.88 * 520e-9 / d, x = 0.88 * 488e-9 / d, p = 100 * 1.518 * 4.24e-7 / 1.4 / 63;
  const double want = (e * e + p * p) * std::sqrt(488e-9 * 488e-9 + 520e-9 * 520e-9) * 0.707 /
                      std::sqrt(e * e + p * p + x * x) / 520e-9;
  EXPECT_DOUBLE_EQ(o.OpticalSection(100), want);
  o.twoPhoton = 1;
  const double a2 = o.AiryUnits(100);
  // For two photons only a finite, positive result is required, not a particular value.
  EXPECT_TRUE(std::isfinite(a2));
  EXPECT_GT(a2, 0);
}

TEST(ChannelOpticsTest, ComputeFollowsTheChannelsName) {
  auto* colours = new CChannelColorTable;
  // The name holds the detection channel and a track number counted from 1, so T2 is tracks[1].
  // Track 0 stays empty, so a lookup in the wrong track would fail.
  colours->SetChannelName(0, "Ch2-T2");
  colours->SetChannelName(1, "Transmitted");
  OpticsRecording recording;
  recording.objective = "EC 63x/1.4 Oil";
  recording.tracks.resize(2);
  recording.tracks[1].detections.push_back({"Ch2", 100, "BP 505-530"});
  recording.tracks[1].lasers = {{488, true}};
  CChannelOptics o;
  ASSERT_EQ(o.Compute(0, *colours, recording), 1);
  EXPECT_STREQ(o.channelName, "Ch2");
  // The parsed names give nanometres, whereas the object holds metres.
  EXPECT_DOUBLE_EQ(o.emission, 517e-9);
  EXPECT_DOUBLE_EQ(o.excitation, 488e-9);
  // The pinhole of 100 comes from the detection entry, and 517 + 488 is the sum of the wavelengths
  // found.
  EXPECT_NEAR(o.pinholeAiry, 100 * 1.4 * 48 / ((517 + 488) * 63 * 0.0976), 1e-9);
  EXPECT_GT(o.opticalSection, 0);
  EXPECT_EQ(CChannelOptics().Compute(1, *colours, recording), 0) << "no detection channel in the name";
  colours->DropUse();
}

}  // namespace
