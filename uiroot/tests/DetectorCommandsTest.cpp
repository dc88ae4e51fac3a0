// The detector commands as a program's controls drive them: through the
// program's distributor, on the scripted host and on the real servers with
// the simulated instrument.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "dataserver/session/testing/DarvoClient.h"
#include "dataserver/session/testing/DarvoRoad.h"
#include "interfaces/automation/IKetraPinholes.h"
#include "interfaces/automation/IKetraPmts.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "uiroot/tests/HostedRoot.h"

namespace frontis::testing {
namespace {

namespace road = yrel::session::testing;

class DetectorsOnTheScriptedHost : public HostedRoot {};

TEST_F(DetectorsOnTheScriptedHost, TheTableHasItsNamesRangesAndFixedAnswers) {
  FakeAutomationHost::Script().loggedIn = true;
  Start("-offline");
  int served = 0;
  for (int i = 0; i < distributor.GetServedCount(); ++i) {
    CSmallString name;
    ASSERT_TRUE(distributor.GetServedName(i, name));
    if (std::string(name).rfind("Detectors.", 0) == 0) ++served;
  }
  EXPECT_EQ(served, 54);
  struct Range {
    const char* name;
    double minimum, maximum;
  };
  // Fixed ranges and the ranges the callbacks give without a channel.
  const Range ranges[] = {{"Detectors.AmplifierGain", 1.0, 3.0},     {"Detectors.AmplifierOffset", -2.0, 0.1},
                          {"Detectors.Ratio.Const1", -1e6, 1e6},     {"Detectors.Ratio.Const6", -1e6, 1e6},
                          {"Detectors.Unmix.Gain", 0, 10},           {"Detectors.Unmix.Offset", -1, 0.5},
                          {"Detectors.Ratio.NumberFirstImages", 1, 100000},
                          {"Detectors.Ratio.MaxValue", 1, 10000},    {"Detectors.Ratio.MinValue", 1, 10000},
                          {"Detectors.Camera.ExposureTime", 0.001, 600}, {"Detectors.PinholeDiameter", 0, 0}};
  for (const Range& r : ranges) {
    double minimum = -7, maximum = -7;
    EXPECT_EQ(distributor.GetMinimum(Handle(r.name), &minimum), S_OK) << r.name;
    EXPECT_EQ(distributor.GetMaximum(Handle(r.name), &maximum), S_OK) << r.name;
    EXPECT_EQ(minimum, r.minimum) << r.name;
    EXPECT_EQ(maximum, r.maximum) << r.name;
  }
  // Without a channel: the constants stay shown, everything per channel is hidden, type 4 never shows.
  struct Shown {
    const char* name;
    bool visible;
  };
  const Shown shown[] = {{"Detectors.Ratio.Const1", true},  {"Detectors.Ratio.Const6", true},
                         {"Detectors.Ratio.Page.Type1", true}, {"Detectors.Ratio.Page.Type4", false},
                         {"Detectors.Ratio.Page.Type5", true}, {"Detectors.ChannelA", false},
                         {"Detectors.OpticalSlize", false},  {"Detectors.PinholeDiameter", false},
                         {"Detectors.AmplifierGain", false}, {"Detectors.Ratio.MaxValue", false},
                         {"Detectors.Page.NormalChannel", true}};
  for (const Shown& s : shown) EXPECT_EQ(Visible(s.name), s.visible) << s.name;
  // The text commands carry the button face colour; an empty cell the grey of no channel.
  for (const char* name : {"Detectors.PinholeAiryUnits", "Detectors.OpticalSlize", "Detectors.Ratio.Source1",
                           "Detectors.Ratio.Source2"}) {
    OLE_COLOR color = 0;
    EXPECT_EQ(distributor.GetColor(Handle(name), &color), S_OK) << name;
    EXPECT_EQ(color, 0x8000000Fu) << name;
  }
  OLE_COLOR color = 0;
  EXPECT_EQ(distributor.GetColor(Handle("Detectors.ChannelT"), &color), S_OK);
  EXPECT_EQ(color, 0xC0C0C0u);
  // The min/max mode switches and its two radio commands follow.
  EXPECT_TRUE(Checked("Detectors.Ratio.ModeUseConst"));
  EXPECT_EQ(Execute("Detectors.Ratio.UseMinMax"), S_OK);
  EXPECT_TRUE(Checked("Detectors.Ratio.ModeUseMinMax"));
  EXPECT_FALSE(Checked("Detectors.Ratio.ModeUseConst"));
  EXPECT_TRUE(Visible("Detectors.Ratio.MaxValue"));
  EXPECT_EQ(Execute("Detectors.Ratio.ModeUseConst"), S_OK);
  EXPECT_FALSE(Checked("Detectors.Ratio.UseMinMax"));
  // Without a channel the channel actions refuse; the page commands succeed.
  EXPECT_EQ(Execute("Detectors.PinholeDiameterAiry"), E_FAIL);
  EXPECT_EQ(Execute("Detectors.Ratio.Page.Type2"), E_FAIL);
  EXPECT_EQ(Execute("Detectors.Page.RatioChannel"), S_OK);
  EXPECT_TRUE(FAILED(distributor.SetDoubleValue(Handle("Detectors.PinholeDiameter"), 50.0)));
}

class DetectorsOnTheInstrument : public HostedInstrument {
 protected:
  // A track of the session's recording with acquired detection channels and
  // data channels of the same names and colours.
  CComPtr<IDispatch> Tracks() {
    CComPtr<IDispatch> session;
    EXPECT_EQ(kqv->ExternalDarvoObject(&session), S_OK);
    return road::CallObject(road::CallObject(session, road::darvo::kRecording), road::recording::kTracks);
  }
  // The session's recording without tracks.
  bool ClearTracks() {
    CComPtr<IDispatch> tracks = Tracks();
    return tracks && road::EmptyCollection(tracks);
  }
  // Track `name`, the next in the multiplex order.
  CComPtr<IDarvoTrack> AddTrack(const char* name, const std::vector<std::pair<const char*, LONG>>& channels) {
    CComPtr<IDispatch> tracks = Tracks();
    const LONG order = road::CallLong(tracks, road::collection::kCount) + 1;
    CComPtr<IDispatch> track = road::CallObject(tracks, road::collection::kAddNew);
    EXPECT_TRUE(track);
    if (!track) return nullptr;
    road::Put(track, road::track::kName, name);
    road::Put(track, road::track::kMultiplexOrder, order);
    road::Put(track, road::track::kAcquire, SHORT(-1));
    for (const auto& [channel, color] : channels) {
      CComPtr<IDispatch> detection =
          road::CallObject(road::CallObject(track, road::track::kDetectionChannels), road::collection::kAddNew);
      EXPECT_TRUE(detection);
      road::Put(detection, road::detection::kName, channel);
      road::Put(detection, road::detection::kAcquire, true);
      CComPtr<IDispatch> data =
          road::CallObject(road::CallObject(track, road::track::kDataChannels), road::collection::kAddNew);
      EXPECT_TRUE(data);
      road::Put(data, road::data::kName, channel);
      road::Put(data, road::data::kColorRef, color);
      road::Put(data, road::data::kAcquire, true);
    }
    CComPtr<IDarvoTrack> made;
    SHORT found = 0;
    EXPECT_EQ(recording->TrackObjectByName(CComBSTR(std::string_view(name)), &found, &made), S_OK);
    return found ? made : nullptr;
  }
  static std::string Cell(int k) { return std::string("Detectors.Channel") + static_cast<char>('A' + k); }
  OLE_COLOR ColorOf(const std::string& name) {
    OLE_COLOR color = 0;
    EXPECT_EQ(distributor.GetColor(Handle(name), &color), S_OK) << name;
    return color;
  }
  // The grid's shown cells: name by cell.
  std::map<int, std::string> Grid() {
    std::map<int, std::string> grid;
    for (int k = 0; k < 20; ++k)
      if (Visible(Cell(k))) grid[k] = TextOf(Cell(k));
    return grid;
  }
};

TEST_F(DetectorsOnTheInstrument, TheGridShowsEachAcquiredTracksChannelsInItsRowAndPublishesTheChoice) {
  ASSERT_TRUE(ClearTracks());
  CComPtr<IDarvoTrack> first = AddTrack("First", {{"Ch1", 0x0000FF}, {"Ch2", 0x00FF00}});
  ASSERT_TRUE(first);
  DataChanged();
  LONG order = -1;
  ASSERT_EQ(first->get_MultiplexOrder(&order), S_OK);
  // One acquired track: its channels from cell A on, without a track suffix.
  EXPECT_EQ(Grid(), (std::map<int, std::string>{{0, "Ch1"}, {1, "Ch2"}}));
  EXPECT_EQ(ColorOf(Cell(0)), 0x0000FFu);
  EXPECT_EQ(ColorOf(Cell(1)), 0x00FF00u);
  EXPECT_EQ(ColorOf(Cell(2)), 0xC0C0C0u);
  EXPECT_TRUE(Checked(Cell(0))) << "the first cell is chosen";

  CComPtr<IDarvoTrack> second = AddTrack("Second", {{"Ch3", 0xFF0000}});
  ASSERT_TRUE(second);
  DataChanged();
  LONG secondOrder = -1;
  ASSERT_EQ(second->get_MultiplexOrder(&secondOrder), S_OK);
  // Two acquired tracks: a row each (by multiplex order), names with "-T" and the track's number.
  const std::map<int, std::string> grid = Grid();
  ASSERT_EQ(grid.size(), 3u);
  EXPECT_EQ(grid.at(4 * order), "Ch1-T" + std::to_string(order + 1));
  EXPECT_EQ(grid.at(4 * order + 1), "Ch2-T" + std::to_string(order + 1));
  EXPECT_EQ(grid.at(4 * secondOrder), "Ch3-T" + std::to_string(secondOrder + 1));

  // Choosing a cell publishes the track as shared value 1 and the channel as 0 and shows its values.
  ASSERT_EQ(Execute(Cell(4 * secondOrder)), S_OK);
  Pump();
  ULONG shared = 99;
  ASSERT_TRUE(rootObject->Store().GetSharedLong(1, shared));
  EXPECT_EQ(static_cast<LONG>(shared), secondOrder);
  ASSERT_TRUE(rootObject->Store().GetSharedLong(0, shared));
  EXPECT_EQ(shared, 0u);
  EXPECT_TRUE(Checked(Cell(4 * secondOrder)));
  EXPECT_FALSE(Checked(Cell(4 * order)));
  // A detection channel of a plain track: the normal page with the amplifier, no unmixing.
  EXPECT_TRUE(Checked("Detectors.Page.NormalChannel"));
  EXPECT_FALSE(Checked("Detectors.Page.UnmixChannel"));
  EXPECT_TRUE(Visible("Detectors.AmplifierGain"));
  EXPECT_FALSE(Visible("Detectors.Unmix.Gain"));
  EXPECT_FALSE(Visible("Detectors.Ratio.Source1"));
  // The value commands write the chosen channel.
  CComPtr<IDarvoDetectionChannel> ch3;
  SHORT found = 0;
  ASSERT_EQ(second->DetectionChannelObjectByName(CComBSTR("Ch3"), &found, &ch3), S_OK);
  ASSERT_TRUE(found);
  ASSERT_EQ(distributor.SetDoubleValue(Handle("Detectors.AmplifierGain"), 2.5), S_OK);
  double value = 0;
  ASSERT_EQ(ch3->get_AmplifierGain(&value), S_OK);
  EXPECT_DOUBLE_EQ(value, 2.5);
  EXPECT_DOUBLE_EQ(DoubleOf("Detectors.AmplifierGain"), 2.5);
  // The gain set reads back in the supply's steps; its text is in whole volts.
  ASSERT_EQ(distributor.SetDoubleValue(Handle("Detectors.DetectorGain"), 650.0), S_OK);
  ASSERT_EQ(ch3->get_DetectorGain(&value), S_OK);
  EXPECT_DOUBLE_EQ(DoubleOf("Detectors.DetectorGain"), value);
  char volts[32];
  std::snprintf(volts, sizeof volts, "%.0f", value);
  EXPECT_EQ(TextOf("Detectors.DetectorGain"), volts);
  EXPECT_EQ(TextOf("Detectors.DetectorGain"), "650");
  // The pinhole commands over the instrument's pinhole of the channel.
  CComPtr<IKetraPinholes> pinholes;
  {
    CComPtr<IDispatch> object;
    ASSERT_EQ(hardware->KetraPinholes(&object), S_OK);
    ASSERT_EQ(object->QueryInterface(IID_IKetraPinholes, reinterpret_cast<void**>(&pinholes.p)), S_OK);
  }
  CComVariant firstPinhole(LONG(0));
  VARIANT_BOOL selected = VARIANT_FALSE;
  CComBSTR pinholeName;
  ASSERT_EQ(pinholes->Select(firstPinhole, &selected), S_OK);
  ASSERT_TRUE(selected) << "the instrument has a pinhole";
  ASSERT_EQ(pinholes->Name(&pinholeName), S_OK);
  ASSERT_EQ(ch3->put_pinhole(pinholeName), S_OK);
  CComVariant none;
  ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(3, "Pinholes", 0, none), S_OK);  // announces the pinhole
  Pump();
  double low = 0, high = 0;
  ASSERT_EQ(pinholes->MinDiameter(&low), S_OK);
  ASSERT_EQ(pinholes->MaxDiameter(&high), S_OK);
  EXPECT_TRUE(Visible("Detectors.PinholeDiameter"));
  double minimum = -1, maximum = -1;
  EXPECT_EQ(distributor.GetMinimum(Handle("Detectors.PinholeDiameter"), &minimum), S_OK);
  EXPECT_EQ(distributor.GetMaximum(Handle("Detectors.PinholeDiameter"), &maximum), S_OK);
  EXPECT_EQ(minimum, low);
  EXPECT_EQ(maximum, high);
  ASSERT_EQ(Execute("Detectors.PinholeDiameterMax"), S_OK);
  ASSERT_EQ(ch3->get_PinholeDiameter(&value), S_OK);
  EXPECT_DOUBLE_EQ(value, high);
  EXPECT_DOUBLE_EQ(DoubleOf("Detectors.PinholeDiameter"), high);
  double airy = 0;
  ASSERT_EQ(ch3->CalculateAiryUnits(&airy), S_OK);
  char text[80];
  std::snprintf(text, sizeof text, "Pinhole Ø = %.2f Airy Units", airy);
  EXPECT_EQ(TextOf("Detectors.PinholeAiryUnits"), text);
  double diameter = 0;
  ASSERT_EQ(ch3->CalcPinholeDiameterFromAiry(1.0, &diameter), S_OK);
  ASSERT_EQ(Execute("Detectors.PinholeDiameterAiry"), S_OK);
  ASSERT_EQ(ch3->get_PinholeDiameter(&value), S_OK);
  if (diameter > 0) EXPECT_DOUBLE_EQ(value, diameter);

  ASSERT_EQ(distributor.SetDoubleValue(Handle("Detectors.Camera.ExposureTime"), 1e6), S_OK);
  ASSERT_EQ(second->get_SampleObservationTime(&value), S_OK);
  EXPECT_DOUBLE_EQ(value, 600) << "the exposure time is clamped to its range";

  // A track taken out of the acquisition leaves the grid; the choice moves to a cell that is left.
  ASSERT_EQ(second->put_Acquire(VARIANT_FALSE), S_OK);
  DataChanged();
  EXPECT_EQ(Grid(), (std::map<int, std::string>{{0, "Ch1"}, {1, "Ch2"}}));
  EXPECT_TRUE(Checked(Cell(0)));
}

// An empty cell is the grid's default cell, track order 0 and channel 0:
// hidden, grey and nameless, it is checked with the channel it names; a
// chosen empty cell clears the choice and publishes nothing.
TEST_F(DetectorsOnTheInstrument, EmptyCellsAreOfOrderZeroChannelZeroAndChoosingOneClearsTheChoice) {
  ASSERT_TRUE(ClearTracks());
  CComPtr<IDarvoTrack> only = AddTrack("Only", {{"Ch1", 0x0000FF}, {"Ch2", 0x00FF00}});
  ASSERT_TRUE(only);
  DataChanged();
  LONG order = -1;
  ASSERT_EQ(only->get_MultiplexOrder(&order), S_OK);
  ASSERT_EQ(order, 0);
  ASSERT_EQ(Grid(), (std::map<int, std::string>{{0, "Ch1"}, {1, "Ch2"}}));
  ASSERT_EQ(Execute(Cell(0)), S_OK);
  Pump();
  EXPECT_TRUE(Checked(Cell(0)));
  EXPECT_FALSE(Checked(Cell(1)));
  for (int k = 2; k < 20; ++k) {
    EXPECT_TRUE(Checked(Cell(k))) << Cell(k) << " names order 0, channel 0";
    EXPECT_FALSE(Visible(Cell(k))) << Cell(k);
    EXPECT_EQ(TextOf(Cell(k)), "") << Cell(k);
    EXPECT_EQ(ColorOf(Cell(k)), 0xC0C0C0u) << Cell(k);
  }
  ASSERT_EQ(Execute(Cell(1)), S_OK);
  Pump();
  EXPECT_TRUE(Checked(Cell(1)));
  EXPECT_FALSE(Checked(Cell(0)));
  EXPECT_FALSE(Checked(Cell(19)));
  ASSERT_TRUE(rootObject->Store().SetSharedLong(0, 7));
  ASSERT_EQ(Execute(Cell(19)), S_OK);
  Pump();
  for (int k = 0; k < 20; ++k) EXPECT_FALSE(Checked(Cell(k))) << Cell(k) << ": nothing is chosen";
  EXPECT_FALSE(Visible("Detectors.AmplifierGain"));
  EXPECT_EQ(Execute("Detectors.PinholeDiameterMax"), E_FAIL);
  ULONG shared = 0;
  ASSERT_TRUE(rootObject->Store().GetSharedLong(0, shared));
  EXPECT_EQ(shared, 7u) << "no channel is published";
}

// The ratio range follows from the constants by type, a zero divisor giving 0 to 0,
// and a new range writes the constants back.
TEST_F(DetectorsOnTheInstrument, TheRatioRangeFollowsTheConstantsOfEachType) {
  ASSERT_TRUE(ClearTracks());
  CComPtr<IDarvoTrack> track = AddTrack("Ratio", {{"Ch1", 0x0000FF}});
  ASSERT_TRUE(track);
  if (FAILED(track->put_IsRatioTrack(VARIANT_TRUE))) GTEST_SKIP() << "the recording keeps ratio tracks apart";
  DataChanged();
  // A ratio track's data channels fill the grid's last row.
  EXPECT_EQ(Grid(), (std::map<int, std::string>{{16, "Ch1"}}));
  EXPECT_TRUE(Checked("Detectors.Page.RatioChannel"));
  EXPECT_TRUE(Visible("Detectors.Ratio.Source1"));
  EXPECT_FALSE(Visible("Detectors.AmplifierGain"));
  CComPtr<IDarvoTrack> base;
  SHORT found = 0;
  ASSERT_EQ(recording->TrackObjectByMultiplexOrder(0, &found, &base), S_OK);
  ASSERT_TRUE(found);
  CComPtr<IDarvoDataChannel> firstData;
  ASSERT_EQ(base->DataChannelObjectByIndex(0, &found, &firstData), S_OK);
  ASSERT_TRUE(found);
  ASSERT_EQ(firstData->put_BitsPerSample(8), S_OK);
  CComPtr<IDarvoDataChannel> data;
  ASSERT_EQ(track->DataChannelObjectByName(CComBSTR("Ch1"), &found, &data), S_OK);
  ASSERT_TRUE(found);
  ASSERT_EQ(Execute("Detectors.ChannelQ"), S_OK);
  LONG bits = 0;
  ASSERT_EQ(firstData->get_BitsPerSample(&bits), S_OK);
  const double m = std::ldexp(1.0, bits) - 1;
  struct Case {
    LONG type;
    double c2, c3, c4, c6;
    double minimum, maximum;
  };
  const Case cases[] = {
      {1, 0, 2, 10, 0, -5, (m - 10) / 2},   {3, 0, 0, 10, 0, 0, 0},        {5, 0, 4, -8, 0, 2, (m + 8) / 4},
      {2, 3, 0, 5, 0, -15, (m - 5) * 3},    {4, 0, 5, 0, 20, -4, (m - 20) / 5}, {4, 0, 0, 0, 20, 0, 0},
  };
  ASSERT_EQ(Execute("Detectors.Ratio.ModeUseMinMax"), S_OK);
  for (const Case& c : cases) {
    ASSERT_EQ(data->put_RatioType(c.type), S_OK);
    ASSERT_EQ(data->put_RatioConstant2(c.c2), S_OK);
    ASSERT_EQ(data->put_RatioConstant3(c.c3), S_OK);
    ASSERT_EQ(data->put_RatioConstant4(c.c4), S_OK);
    ASSERT_EQ(data->put_RatioConstant6(c.c6), S_OK);
    CComVariant none;
    ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(33, "BitsPerSample", 0, none), S_OK);  // announces the range
    Pump();
    EXPECT_TRUE(Checked("Detectors.Ratio.Page.Type" + std::to_string(c.type))) << c.type;
    EXPECT_DOUBLE_EQ(DoubleOf("Detectors.Ratio.MinValue"), c.minimum) << c.type;
    EXPECT_DOUBLE_EQ(DoubleOf("Detectors.Ratio.MaxValue"), c.maximum) << c.type;
  }
  // The sources' texts: channel and track number, "none" for no channel, the first images marked.
  ASSERT_EQ(data->put_RatioChannel1(CComBSTR("Ch1")), S_OK);
  ASSERT_EQ(data->put_RatioTrack1(0), S_OK);
  ASSERT_EQ(data->put_RatioChannel2(CComBSTR(" ")), S_OK);
  CComVariant none;
  ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(33, "RatioTrack1", 0, none), S_OK);
  Pump();
  EXPECT_EQ(TextOf("Detectors.Ratio.Source1"), "Ch1-T1");
  EXPECT_EQ(TextOf("Detectors.Ratio.Source2"), "none");
  ASSERT_EQ(data->put_RatioChannel2(CComBSTR("Ch1")), S_OK);
  ASSERT_EQ(data->put_RatioTrack2(0), S_OK);
  ASSERT_EQ(data->put_RatioUseFirstImages2(VARIANT_TRUE), S_OK);
  ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(33, "RatioTrack2", 0, none), S_OK);
  Pump();
  EXPECT_EQ(TextOf("Detectors.Ratio.Source2"), "1st Image Ch1-T1");
  EXPECT_TRUE(Visible("Detectors.Ratio.NumberFirstImages"));
  ASSERT_EQ(distributor.SetLongValue(Handle("Detectors.Ratio.NumberFirstImages"), 0), S_OK);
  LONG images = 0;
  ASSERT_EQ(data->get_RatioNumberFirstImages2(&images), S_OK);
  EXPECT_EQ(images, 1) << "clamped to 1 to 100000";
  // Setting a new maximum for type 1 keeps the minimum and rewrites constants 3 and 4.
  ASSERT_EQ(Execute("Detectors.Ratio.Page.Type1"), S_OK);
  ASSERT_EQ(data->put_RatioConstant3(1.0), S_OK);
  ASSERT_EQ(data->put_RatioConstant4(0.0), S_OK);
  ASSERT_EQ(distributor.SetDoubleValue(Handle("Detectors.Ratio.MaxValue"), m / 2), S_OK);
  double c3 = 0, c4 = 0;
  ASSERT_EQ(data->get_RatioConstant3(&c3), S_OK);
  ASSERT_EQ(data->get_RatioConstant4(&c4), S_OK);
  EXPECT_DOUBLE_EQ(c3, 2.0);
  EXPECT_DOUBLE_EQ(c4, 0.0);
  EXPECT_DOUBLE_EQ(DoubleOf("Detectors.Ratio.MinValue"), 0.0);
  EXPECT_DOUBLE_EQ(DoubleOf("Detectors.Ratio.MaxValue"), m / 2);
  // A range of no width is refused and leaves the constants.
  EXPECT_TRUE(FAILED(distributor.SetDoubleValue(Handle("Detectors.Ratio.MaxValue"), 0.0)));
  ASSERT_EQ(data->get_RatioConstant3(&c3), S_OK);
  EXPECT_DOUBLE_EQ(c3, 2.0);

  // Type 4: a new range rewrites constants 3 and 6 while the shown constant 3 (over the ratio scale) stays.
  ASSERT_EQ(Execute("Detectors.Ratio.Page.Type4"), S_OK);
  ASSERT_EQ(data->put_RatioConstant3(5.0), S_OK);
  ASSERT_EQ(data->put_RatioConstant6(0.0), S_OK);
  const double shown = DoubleOf("Detectors.Ratio.Const3");
  ASSERT_EQ(distributor.SetDoubleValue(Handle("Detectors.Ratio.MaxValue"), m / 4), S_OK);
  ASSERT_EQ(data->get_RatioConstant3(&c3), S_OK);
  EXPECT_DOUBLE_EQ(c3, 4.0);
  EXPECT_DOUBLE_EQ(DoubleOf("Detectors.Ratio.Const3"), shown);
  // With constant 3 at 0 the scale would not be finite: the range change is refused, nothing written.
  ASSERT_EQ(data->put_RatioConstant3(0.0), S_OK);
  ASSERT_EQ(data->put_RatioConstant6(7.0), S_OK);
  EXPECT_TRUE(FAILED(distributor.SetDoubleValue(Handle("Detectors.Ratio.MinValue"), 1.0)));
  double c6 = 0;
  ASSERT_EQ(data->get_RatioConstant3(&c3), S_OK);
  ASSERT_EQ(data->get_RatioConstant6(&c6), S_OK);
  EXPECT_EQ(c3, 0.0);
  EXPECT_EQ(c6, 7.0);
  EXPECT_TRUE(std::isfinite(DoubleOf("Detectors.Ratio.Const3")));
}

// The instrument with its spectral scan unit.
// The simulated instrument whose second photomultiplier is the monitor one.
class DetectorsWithAMonitor : public DetectorsOnTheInstrument {
 public:
  static void SetUpTestSuite() {
    DetectorsOnTheInstrument::SetUpTestSuite();
    CDaoDatabase database;
    database.Open((yrel::testing::TestHome() + "/Database/KetraHardware.mdb").c_str());
    database.Execute("UPDATE [Ketra Point Detectors] SET [ID Available] = ? WHERE [ID Available] = ?",
                     {COleVariant("PmtM"), COleVariant("Pmt2")});
    database.Close();
  }
  static void TearDownTestSuite() {
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
  }
};

// The monitor photomultiplier has no gain of its own: with it as point
// detector the gain command is hidden, reads 0, cannot be set and has no
// range, while another photomultiplier gives its supply's range.
TEST_F(DetectorsWithAMonitor, TheMonitorDetectorHasNoGainAndNoGainRange) {
  ASSERT_TRUE(ClearTracks());
  CComPtr<IDarvoTrack> track = AddTrack("Monitor", {{"Ch1", 0x0000FF}});
  ASSERT_TRUE(track);
  DataChanged();
  CComPtr<IDarvoDetectionChannel> channel;
  SHORT found = 0;
  ASSERT_EQ(track->DetectionChannelObjectByName(CComBSTR("Ch1"), &found, &channel), S_OK);
  ASSERT_TRUE(found);
  CComPtr<IKetraPmts> pmts;
  {
    CComPtr<IDispatch> object;
    ASSERT_EQ(hardware->KetraPmts(&object), S_OK);
    ASSERT_EQ(object->QueryInterface(IID_IKetraPmts, reinterpret_cast<void**>(&pmts.p)), S_OK);
  }
  struct Case {
    const char* detector;
    bool monitor;
  };
  for (const Case& c : {Case{"Pmt1", false}, Case{"PmtM", true}}) {
    SCOPED_TRACE(c.detector);
    VARIANT_BOOL selected = VARIANT_FALSE;
    ASSERT_EQ(pmts->Select(CComVariant(c.detector), &selected), S_OK);
    ASSERT_TRUE(selected) << "a detector of the instrument";
    double low = -1, high = -1;
    ASSERT_EQ(pmts->MinVoltage(&low), S_OK);
    ASSERT_EQ(pmts->MaxVoltage(&high), S_OK);
    ASSERT_LT(low, high);
    ASSERT_EQ(channel->put_PointDetector(CComBSTR(c.detector)), S_OK);
    ASSERT_EQ(Execute(Cell(0)), S_OK);
    double minimum = -1, maximum = -1;
    EXPECT_EQ(distributor.GetMinimum(Handle("Detectors.DetectorGain"), &minimum), S_OK);
    EXPECT_EQ(distributor.GetMaximum(Handle("Detectors.DetectorGain"), &maximum), S_OK);
    double gain = -1;
    ASSERT_EQ(channel->get_DetectorGain(&gain), S_OK);
    if (c.monitor) {
      EXPECT_FALSE(Visible("Detectors.DetectorGain"));
      EXPECT_EQ(minimum, 0.0);
      EXPECT_EQ(maximum, 0.0);
      EXPECT_EQ(DoubleOf("Detectors.DetectorGain"), 0.0);
      EXPECT_TRUE(FAILED(distributor.SetDoubleValue(Handle("Detectors.DetectorGain"), high)));
      double after = -1;
      ASSERT_EQ(channel->get_DetectorGain(&after), S_OK);
      EXPECT_EQ(after, gain) << "the monitor's gain stays as it was";
    } else {
      EXPECT_TRUE(Visible("Detectors.DetectorGain"));
      EXPECT_EQ(minimum, low);
      EXPECT_EQ(maximum, high);
      EXPECT_DOUBLE_EQ(DoubleOf("Detectors.DetectorGain"), gain);
    }
  }
}

class DetectorsOnTheSpectralInstrument : public DetectorsOnTheInstrument {
 public:
  static void SetUpTestSuite() {
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome(),
                                                             yrel::instrument::DatabaseLayout::kSpectralDetector));
    setenv("YREL_SIMULATED_UNPACED", "1", 1);
  }
};

// A lambda track's cells: acquiring its stack, the spectral group's one
// channel; unmixing only, each acquired unmixed channel instead, and a
// chosen one is found through its first source, the spectral group, so the
// unmixing page shows and the choice is published.
TEST_F(DetectorsOnTheSpectralInstrument, ALambdaTrackShowsItsStackOrItsUnmixedChannelsAndFindsTheirSource) {
  ASSERT_TRUE(ClearTracks());
  CComPtr<IDarvoTrack> lambda = AddTrack("Lambda", {{"ChS", 0x00FF00}});
  ASSERT_TRUE(lambda);
  {
    CComPtr<IDispatch> track = road::CallObject(Tracks(), road::collection::kItem, {LONG(0)});
    ASSERT_TRUE(track);
    for (const auto& [name, color] : {std::pair{"RS1", LONG(0x0000FF)}, std::pair{"RS2", LONG(0xFF0000)}}) {
      CComPtr<IDispatch> data = road::CallObject(road::CallObject(track, road::track::kDataChannels), road::collection::kAddNew);
      ASSERT_TRUE(data);
      ASSERT_EQ(road::Put(data, road::data::kName, name), S_OK);
      ASSERT_EQ(road::Put(data, road::data::kColorRef, color), S_OK);
      ASSERT_EQ(road::Put(data, road::data::kAcquire, true), S_OK);
      SHORT found = 0;
      CComPtr<IDarvoDataChannel> unmixed;
      ASSERT_EQ(lambda->DataChannelObjectByName(CComBSTR(name), &found, &unmixed), S_OK);
      ASSERT_TRUE(found && unmixed);
      ASSERT_EQ(unmixed->put_RatioChannel1(CComBSTR("ChS")), S_OK);
    }
  }
  VARIANT_BOOL isLambda = VARIANT_FALSE, set = VARIANT_FALSE;
  ASSERT_EQ(lambda->get_IsLambdaTrack(&isLambda), S_OK);
  ASSERT_TRUE(isLambda);
  LONG order = -1;
  ASSERT_EQ(lambda->get_MultiplexOrder(&order), S_OK);

  ASSERT_EQ(lambda->SetLambdaDetectionMode(4, &set), S_OK);
  ASSERT_TRUE(set);
  DataChanged();
  EXPECT_EQ(Grid(), (std::map<int, std::string>{{0, "ChS"}})) << "the stack";
  EXPECT_EQ(ColorOf(Cell(0)), 0x00FF00u);
  EXPECT_TRUE(Checked(Cell(0)));
  EXPECT_TRUE(Checked("Detectors.Page.NormalChannel"));

  ASSERT_EQ(lambda->SetLambdaDetectionMode(5, &set), S_OK);
  ASSERT_TRUE(set);
  DataChanged();
  EXPECT_EQ(Grid(), (std::map<int, std::string>{{0, "RS1"}, {1, "RS2"}})) << "the unmixed channels";
  EXPECT_EQ(ColorOf(Cell(0)), 0x0000FFu);
  EXPECT_EQ(ColorOf(Cell(1)), 0xFF0000u);
  ASSERT_EQ(Execute(Cell(1)), S_OK);
  Pump();
  EXPECT_TRUE(Checked(Cell(1)));
  EXPECT_TRUE(Checked("Detectors.Page.UnmixChannel")) << "a detection and a data channel are held";
  EXPECT_FALSE(Checked("Detectors.Page.NormalChannel"));
  ULONG shared = 99;
  ASSERT_TRUE(rootObject->Store().GetSharedLong(1, shared));
  EXPECT_EQ(static_cast<LONG>(shared), order);
  ASSERT_TRUE(rootObject->Store().GetSharedLong(0, shared));
  EXPECT_EQ(shared, 2u) << "the data channel's index in the track";
}


// A lambda track that is also a ratio track: its cells come from its
// detection channels, and a chosen one is the track's data channel of that
// index, as for every ratio track.
TEST_F(DetectorsOnTheSpectralInstrument, AChosenCellOfARatioLambdaTrackHoldsItsDataChannel) {
  ASSERT_TRUE(ClearTracks());
  CComPtr<IDarvoTrack> lambda = AddTrack("Lambda", {{"ChS", 0x00FF00}});
  ASSERT_TRUE(lambda);
  VARIANT_BOOL set = VARIANT_FALSE, isLambda = VARIANT_FALSE, isRatio = VARIANT_FALSE;
  ASSERT_EQ(lambda->SetLambdaDetectionMode(4, &set), S_OK);
  ASSERT_TRUE(set);
  ASSERT_EQ(lambda->put_IsRatioTrack(VARIANT_TRUE), S_OK);
  ASSERT_EQ(lambda->get_IsLambdaTrack(&isLambda), S_OK);
  ASSERT_EQ(lambda->get_IsRatioTrack(&isRatio), S_OK);
  ASSERT_TRUE(isLambda && isRatio);
  DataChanged();
  EXPECT_EQ(Grid(), (std::map<int, std::string>{{0, "ChS"}}));
  ASSERT_EQ(Execute(Cell(0)), S_OK);
  Pump();
  EXPECT_TRUE(Checked(Cell(0)));
  EXPECT_TRUE(Checked("Detectors.Page.RatioChannel")) << "a track without a detection channel";
  EXPECT_FALSE(Checked("Detectors.Page.NormalChannel"));
  EXPECT_TRUE(Visible("Detectors.Ratio.Source1"));
  EXPECT_FALSE(Visible("Detectors.AmplifierGain"));
}

}  // namespace
}  // namespace frontis::testing
