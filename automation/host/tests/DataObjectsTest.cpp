// The data automation objects of a recording's beam splitters, illumination
// channels, lasers and markers and of the session's channel colours, on the
// data server's real recording after a log-in on the simulated instrument:
// driven as a late-binding client drives them (IDispatch::Invoke by DISPID),
// with the change-only rule seen at the server object, the recorded lines at
// the collecting recorder and the own property events at a client's sink.
#include "automation/host/tests/DataFixture.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

#include "automation/core/KqvMember.h"
#include "automation/data/CoDarvoBeamSplitter.h"
#include "automation/data/CoDarvoChannelColors.h"
#include "automation/data/CoDarvoDataChannel.h"
#include "automation/data/CoDarvoIlluminationChannel.h"
#include "automation/data/CoDarvoLaser.h"
#include "automation/data/CoDarvoMarkers.h"
#include "automation/data/DarvoItemProxies.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/Utf16.h"
#include "platform/vba/Apc.h"
#include "automation/data/DarvoMruList.h"
#include "automation/data/DarvoTrack.h"
#include "automation/tools/ProgramOptions.h"
#include "platform/vba/testing/CollectingRecorder.h"

namespace {

using namespace kqv::testing;

// ---- the common pattern ---------------------------------------------------

TEST_F(DataObjects, EveryPropertyGoesToTheServerObjectAndComesBackAsTheClientPutIt) {
  // AddTrack returns a reference that is the caller's to release. Attach takes it over as it is,
  // where constructing or assigning the CComPtr from the pointer would add a second one and leak
  // the track.
  CComPtr<IDispatch> track;
  track.Attach(AddTrack("Track1", 1));
  // What is put and what must come back. The two differ in the rows of the illumination power
  // outside 0 to 100: 150 comes back as 100 and -5 as 0.
  struct Case {
    const char* object;
    DISPID id;
    CComVariant put;
    CComVariant expected;
  };
  // Make takes over the server reference that each Add function returns, so the map's entries are
  // all that has to be kept here.
  std::map<std::string, CComPtr<IDispatch>> objects;
  objects["beam"] = Make<CoDarvoBeamSplitter, IDarvoBeamSplitter>(AddBeamSplitter(track, "EF1", "BP 505-530"));
  objects["light"] = Make<CoDarvoIlluminationChannel, IDarvoIlluminationChannel>(
      AddIllumination(track));
  objects["laser"] = Make<CoDarvoLaser, IDarvoLaser>(AddLaser());
  objects["marker"] = Make<CoDarvoMarkers, IDarvoMarkers>(AddMarker());
  // The rows run in order on the same four objects, and the checks at the end depend on it: the
  // last power put is -5, so the server must end with 0. The laser's power and the PowerABC values
  // have no such range, so -1 and -2.5 come back unchanged.
  const Case cases[] = {
      {"beam", beam::kFilter, CComVariant("LP 560"), CComVariant("LP 560")},
      {"beam", beam::kFilterSet, CComVariant("EF2"), CComVariant("EF2")},
      {"beam", beam::kName, CComVariant("NT1"), CComVariant("NT1")},
      {"light", light::kName, CComVariant("488"), CComVariant("488")},
      {"light", light::kWaveLength, CComVariant(LONG(543)), CComVariant(LONG(543))},
      {"light", light::kPower, CComVariant(42.5), CComVariant(42.5)},
      {"light", light::kPower, CComVariant(150.0), CComVariant(100.0)},
      {"light", light::kPower, CComVariant(-5.0), CComVariant(0.0)},
      {"light", light::kAcquire, CComVariant(true), CComVariant(true)},
      {"light", light::kDetectionChannelName, CComVariant("Ch2"), CComVariant("Ch2")},
      {"light", light::kPowerABC1, CComVariant(1.25), CComVariant(1.25)},
      {"light", light::kPowerABC2, CComVariant(-2.5), CComVariant(-2.5)},
      {"laser", laser::kName, CComVariant("HeNe1"), CComVariant("HeNe1")},
      {"laser", laser::kPower, CComVariant(-1.0), CComVariant(-1.0)},
      {"laser", laser::kAcquire, CComVariant(true), CComVariant(true)},
      {"marker", marker::kName, CComVariant("Marker1"), CComVariant("Marker1")},
      {"marker", marker::kDescription, CComVariant("quoted \"text\" µm"), CComVariant("quoted \"text\" µm")},
      {"marker", marker::kTriggerIn, CComVariant("In1"), CComVariant("In1")},
      {"marker", marker::kTriggerOut, CComVariant("Out2"), CComVariant("Out2")},
  };
  for (const Case& c : cases) {
    IDispatch* object = objects[c.object];
    EXPECT_EQ(Put(object, c.id, c.put), S_OK) << c.object << " " << c.id;
    CComVariant got = Get(object, c.id);
    // The type is checked apart from the value, so that a right number in a wrong variant type is
    // reported as such.
    EXPECT_EQ(got.vt, c.expected.vt) << c.object << " " << c.id;
    EXPECT_TRUE(got == c.expected) << c.object << " " << c.id << ": " << Text(got);
  }
  // The server objects hold what the gets answered.
  CKqvProxy<IOleTrack> t(track, FALSE);
  // Reads past the automation objects, straight from the track. The channel added above is the new
  // track's first one and therefore has index 0.
  CKqvProxy<IOleIlluminationChannels> lights(t.IlluminationChannels());
  CComVariant first(LONG(0));
  CKqvProxy<IOleIlluminationChannel> light(lights.Item(first));
  // The server keeps the wavelength as a double, while the client put and got a LONG.
  EXPECT_EQ(light.get_Wavelength(), 543.0);
  EXPECT_EQ(light.get_Power(), 0.0);
  EXPECT_EQ(light.get_DetectionChannelName().str(), "Ch2");
}

// Without a server object the puts are accepted and dropped: they answer S_OK, and the next get
// still gives the neutral value of its type.
TEST_F(DataObjects, AnUnattachedObjectAnswersNeutralValuesAndANullOutPointerIsRefused) {
  CComObject<CoDarvoIlluminationChannel>* light = nullptr;
  ASSERT_EQ(CComObject<CoDarvoIlluminationChannel>::CreateInstance(&light), S_OK);
  // Takes the first reference on the new object; without it the object would have no owner while
  // the raw pointer is used below.
  CComPtr<IDarvoIlluminationChannel> held(light);
  CComObject<CoDarvoMarkers>* mark = nullptr;
  ASSERT_EQ(CComObject<CoDarvoMarkers>::CreateInstance(&mark), S_OK);
  CComPtr<IDarvoMarkers> markHeld(mark);
  // Attaching fails for a missing server object, with or without a host, and leaves the object
  // unattached for the cases that follow.
  EXPECT_FALSE(light->Attach(kqv, nullptr));
  EXPECT_FALSE(light->Attach(nullptr, nullptr));
  struct Case {
    IDispatch* object;
    DISPID id;
    CComVariant neutral;
  } cases[] = {
      {light, light::kName, CComVariant("")},       {light, light::kWaveLength, CComVariant(LONG(0))},
      {light, light::kPower, CComVariant(0.0)},     {light, light::kAcquire, CComVariant(false)},
      {light, light::kPowerABC2, CComVariant(0.0)}, {mark, marker::kTriggerOut, CComVariant("")},
  };
  for (const Case& c : cases) {
    // Puts something different from the neutral value, "x" for the texts and 7 for the numbers and
    // flags, so that a value kept by mistake would show in the get.
    EXPECT_EQ(Put(c.object, c.id, c.neutral.vt == VT_BSTR ? CComVariant("x") : CComVariant(LONG(7))), S_OK);
    CComVariant got = Get(c.object, c.id);
    EXPECT_TRUE(got == c.neutral) << c.id << ": " << Text(got);
  }
  // Called through the interface itself, because a call by Invoke does not hand the client's null
  // on to the getter as its out parameter.
  EXPECT_EQ(held->get_Power(nullptr), kNullOutPointer);
  EXPECT_EQ(held->get_Name(nullptr), kNullOutPointer);
  EXPECT_EQ(markHeld->get_Description(nullptr), kNullOutPointer);
  // A creation with nothing to attach to hands out no object.
  CComPtr<IDarvoLaser> none;
  // S_FALSE passes SUCCEEDED, so a caller has to look at the pointer and not just at the result.
  EXPECT_EQ(CoDarvoLaser::Create(kqv, nullptr, &none), S_FALSE);
  EXPECT_FALSE(none);
}

TEST_F(DataObjects, APutOfTheValueAlreadyHeldSendsNothingAndACaseChangeIsAChange) {
  CComPtr<IDispatch> track;
  track.Attach(AddTrack("Track1", 1));
  // The counter lives on the stack, and its Release does not delete it. It is declared before the
  // object that refers to it and so outlives that object at the end of the test.
  CountingDispatch splitter(AddBeamSplitter(track, "EF1", "ABC"));
  splitter.AddRef();  // the reference the object takes over
  CComPtr<IDispatch> object = Make<CoDarvoBeamSplitter, IDarvoBeamSplitter>(&splitter);
  // Forgets the calls made while the object was being set up.
  splitter.Clear();
  struct Case {
    DISPID id;
    const char* value;
    int writes;
  } cases[] = {
      {beam::kFilter, "ABC", 0}, {beam::kFilter, "abc", 1}, {beam::kFilter, "abc", 0},
      {beam::kName, "EF1", 0},   {beam::kName, "EF1 ", 1},  {beam::kFilterSet, "EF1", 0},
  };
  // The rows build on each other: "abc" over "ABC" is one write, and the same "abc" again is none
  // because the row before left it there. A trailing blank, "EF1 " over "EF1", counts as a change
  // as well.
  for (const Case& c : cases) {
    splitter.Clear();
    ASSERT_EQ(Put(object, c.id, CComVariant(c.value)), S_OK);
    // The counter sees the server object's DISPIDs, which for the beam splitter are the same
    // numbers as the client's.
    EXPECT_EQ(splitter.Puts(c.id), c.writes) << c.id << " " << c.value;
  }
  // Only the filter's one change was heard.
  EXPECT_EQ(OwnEvents(), (std::vector<std::string>{"BeamFilter,1,abc"}));

  // The wavelength and the linked detection channel are written always.
  CountingDispatch channel(AddIllumination(track));
  channel.AddRef();
  CComPtr<IDispatch> light = Make<CoDarvoIlluminationChannel, IDarvoIlluminationChannel>(&channel);
  // The second round puts the same three values again. The wavelength and the detection channel's
  // name are written in both rounds, PowerABC1 in the first alone, as 3.0 is then already held.
  for (int i = 0; i < 2; ++i) {
    channel.Clear();
    Put(light, light::kWaveLength, CComVariant(LONG(488)));
    Put(light, light::kDetectionChannelName, CComVariant("Ch1"));
    Put(light, light::kPowerABC1, CComVariant(3.0));
    // 2, 5 and 6 are the server's DISPIDs for the wavelength, the detection channel's name and
    // PowerABC1.
    EXPECT_EQ(channel.Puts(2), 1);
    EXPECT_EQ(channel.Puts(5), 1);
    EXPECT_EQ(channel.Puts(6), i == 0 ? 1 : 0);
  }
  EXPECT_EQ(Get(light, light::kWaveLength).lVal, 488);
}

TEST_F(DataObjects, RecordedPutsCollapseToTheLastValueAndReplayAsTheyWerePut) {
  CComPtr<IDispatch> track;
  track.Attach(AddTrack("Track1", 1));
  CComPtr<IDispatch> splitter = Make<CoDarvoBeamSplitter, IDarvoBeamSplitter>(AddBeamSplitter(track, "EF1", "A"));
  CComPtr<IDispatch> light = Make<CoDarvoIlluminationChannel, IDarvoIlluminationChannel>(
      AddIllumination(track));
  CComPtr<IDispatch> las = Make<CoDarvoLaser, IDarvoLaser>(AddLaser());
  CComPtr<IDispatch> mark = Make<CoDarvoMarkers, IDarvoMarkers>(AddMarker());
  // An object attached to nothing, to show that recording does not depend on a server object being
  // there.
  CComObject<CoDarvoMarkers>* detached = nullptr;
  ASSERT_EQ(CComObject<CoDarvoMarkers>::CreateInstance(&detached), S_OK);
  CComPtr<IDispatch> unattached(static_cast<IDarvoMarkers*>(detached));
  // Recording starts after the objects are made, so that the lines come from the puts below.
  Record();
  Put(splitter, beam::kFilter, CComVariant("First"));
  Put(splitter, beam::kFilter, CComVariant("Second"));
  // The line records the 150 the client put, not the 100 the range allows, so that a replay goes
  // through the same limiting again.
  Put(light, light::kPower, CComVariant(150.0));
  Put(light, light::kPower, CComVariant(150.0));  // unchanged: recorded all the same
  Put(light, light::kAcquire, CComVariant(true));
  Put(light, light::kWaveLength, CComVariant(LONG(488)));
  Put(las, laser::kPower, CComVariant(10.5));
  Put(las, laser::kAcquire, CComVariant(false));
  Put(mark, marker::kDescription, CComVariant("say \"hi\""));
  Put(unattached, marker::kTriggerIn, CComVariant("In1"));
  // Ten puts give eight lines: the two filters and the two equal powers each become one. Doubles
  // are written with six decimals, flags as TRUE or FALSE, and a quote inside a text is doubled as
  // Basic requires.
  EXPECT_EQ(Recorded(), (std::vector<std::string>{
                            "BeamSplitter.Filter = \"Second\"",
                            "IlluminationChannel.Power = 150.000000",
                            "IlluminationChannel.Acquire = TRUE",
                            "IlluminationChannel.WaveLength = 488",
                            "Laser.Power = 10.500000",
                            "Laser.Acquire = FALSE",
                            "Markers.Description = \"say \"\"hi\"\"\"",
                            "Markers.TriggerIn = \"In1\"",
                        }));
}

// The recorded lines as the host's macro engine runs them, each object known
// by its recorder variable's name: the objects come back to the recorded values.
TEST_F(DataObjects, RecordedLinesRunByTheMacroEngineBringTheObjectsBackToTheirRecordedValues) {
  // The data channel's DISPIDs, which the fixture's lists do not have.
  enum : DISPID { kBitsPerSample = 4, kRatioConstant1 = 10 };  // of the data channel
  CComPtr<IDispatch> track;
  track.Attach(AddTrack("Track1", 1));
  CComPtr<IDispatch> splitter = Make<CoDarvoBeamSplitter, IDarvoBeamSplitter>(AddBeamSplitter(track, "EF1", "A"));
  CComPtr<IDispatch> light = Make<CoDarvoIlluminationChannel, IDarvoIlluminationChannel>(AddIllumination(track));
  CComPtr<IDispatch> las = Make<CoDarvoLaser, IDarvoLaser>(AddLaser());
  CComPtr<IDispatch> mark = Make<CoDarvoMarkers, IDarvoMarkers>(AddMarker());
  CComPtr<IDispatch> channel = Make<CoDarvoDataChannel, IDarvoDataChannel>(AddData(track, "Ch1"));
  Record();
  Put(splitter, beam::kFilter, CComVariant("Second"));
  Put(light, light::kPower, CComVariant(50.0));
  Put(light, light::kAcquire, CComVariant(true));
  Put(las, laser::kPower, CComVariant(10.5));
  Put(las, laser::kAcquire, CComVariant(false));
  Put(mark, marker::kDescription, CComVariant("say \"hi\""));
  Put(channel, kBitsPerSample, CComVariant(LONG(12)));
  Put(channel, kRatioConstant1, CComVariant(-3.5));
  const std::vector<std::string> lines = Recorded();
  // Eight puts to eight different properties, so nothing collapses. The ASSERT stops a short
  // recording from being replayed as if it were whole.
  ASSERT_EQ(lines.size(), 8u);
  // Takes the recorder away before the values are changed, so that neither these puts nor the
  // replay are recorded.
  app->SetEngineRecorder(nullptr);

  // Moves each of the eight properties off its recorded value. One left alone would pass the
  // checks at the end even if its line did nothing.
  Put(splitter, beam::kFilter, CComVariant("First"));
  Put(light, light::kPower, CComVariant(20.0));
  Put(light, light::kAcquire, CComVariant(false));
  Put(las, laser::kPower, CComVariant(1.0));
  Put(las, laser::kAcquire, CComVariant(true));
  Put(mark, marker::kDescription, CComVariant("other"));
  Put(channel, kBitsPerSample, CComVariant(LONG(8)));
  Put(channel, kRatioConstant1, CComVariant(1.0));

  IApc* engine = app->GetEngine();
  ASSERT_TRUE(engine);
  IApcProject* project = nullptr;
  ASSERT_EQ(engine->CreateProject(&project), S_OK);
  // The recorded lines name their objects by these words, so an item's name must match the text
  // before the dot, as in "Laser.Power = 10.500000".
  const std::pair<const char16_t*, IDispatch*> objects[] = {
      {u"BeamSplitter", splitter}, {u"IlluminationChannel", light}, {u"Laser", las}, {u"Markers", mark},
      {u"DataChannel", channel}};
  for (const auto& [name, object] : objects) EXPECT_EQ(project->AddItem(name, APC_ITEM_MODULE, object), S_OK);
  // The recorded lines are bare statements; they become the body of a Sub that the engine can run
  // by name.
  std::string source = "Sub Replay()\n";
  for (const std::string& line : lines) source += line + "\n";
  source += "End Sub\n";
  ASSERT_EQ(project->AddItem(u"Recorded", APC_ITEM_MODULE, nullptr), S_OK);
  ASSERT_EQ(project->PutSource(u"Recorded", yrel::com::Utf8ToUtf16(source).c_str()), S_OK);
  // The source is printed with a failure, since the lines come from the recorder and cannot be
  // read here.
  EXPECT_EQ(project->RunProcedure(u"Recorded", u"Replay"), S_OK) << source;
  project->Release();

  // Read through the automation objects again: the filter is back from "First" to "Second", the
  // power from 20 to 50.
  EXPECT_EQ(Text(Get(splitter, beam::kFilter)), "Second");
  EXPECT_EQ(Get(light, light::kPower).dblVal, 50.0);
  EXPECT_EQ(Get(light, light::kAcquire).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Get(las, laser::kPower).dblVal, 10.5);
  EXPECT_EQ(Get(las, laser::kAcquire).boolVal, VARIANT_FALSE);
  EXPECT_EQ(Text(Get(mark, marker::kDescription)), "say \"hi\"");
  EXPECT_EQ(Get(channel, kBitsPerSample).lVal, 12);
  EXPECT_EQ(Get(channel, kRatioConstant1).dblVal, -3.5);
}

// ---- beam splitter ---------------------------------------------------------

TEST_F(DataObjects, TheSameSettingsOptionCarriesABeamSplittersFilterToTheOrdinaryTracksOnly) {
  // Three ordinary tracks and one of each special kind. The index in this list is the index used
  // in splitters and in the expected lists below.
  struct TrackCase {
    const char* name;
    const char* kind;
  } made[] = {{"A", ""}, {"B", ""}, {"C", ""}, {"Lambda", "lambda"}, {"Ratio", "ratio"}, {"Bleach", "bleach"}};
  std::vector<CComPtr<IDispatch>> tracks;
  std::vector<CComPtr<IDispatch>> splitters;  // the server's beam splitters
  for (const TrackCase& t : made) {
    CComPtr<IDispatch> track;
    // The order number is taken before the track is stored, so the tracks get 1 to 6.
    track.Attach(AddTrack(t.name, LONG(tracks.size() + 1), t.kind));
    // An empty pointer is added first and then attached, so that the reference AddBeamSplitter
    // returns is taken over without being counted twice.
    splitters.emplace_back();
    splitters.back().Attach(AddBeamSplitter(track, "EF1", "Old"));
    tracks.push_back(track);
  }
  // Another wheel in track A stays as it is.
  CComPtr<IDispatch> other;
  // Kept out of splitters because it belongs to track A too; its wheel, EF2, is what must keep it
  // from following EF1.
  other.Attach(AddBeamSplitter(tracks[0], "EF2", "Old"));
  // Seven filters as the server holds them: the six EF1 splitters in track order, then the EF2 one
  // of track A.
  auto filters = [&] {
    std::vector<std::string> seen;
    for (auto& s : splitters) seen.push_back(CKqvProxy<IOleBeamSplitter>(s, FALSE).get_IDPotentialFilter().str());
    seen.push_back(CKqvProxy<IOleBeamSplitter>(other, FALSE).get_IDPotentialFilter().str());
    return seen;
  };
  auto object = [&](size_t index) {
    // Make takes over a reference, while the vector needs to keep its own, so one is added for
    // each object made.
    splitters[index].p->AddRef();
    return Make<CoDarvoBeamSplitter, IDarvoBeamSplitter>(splitters[index]);
  };

  // With the option off, the put on track B reaches B's splitter and no other, and one event is
  // heard.
  SetFastTrackSwitch(FALSE);
  Put(object(1), beam::kFilter, CComVariant("Off"));
  EXPECT_EQ(filters(), (std::vector<std::string>{"Old", "Off", "Old", "Old", "Old", "Old", "Old"}));
  EXPECT_EQ(OwnEvents(), (std::vector<std::string>{"BeamFilter,1,Off"}));

  SetFastTrackSwitch(TRUE);
  // The same put with the option on also sets A and C, but not the lambda, ratio and bleach tracks
  // nor the EF2 wheel in A. There is one event for each of the three splitters changed.
  Put(object(1), beam::kFilter, CComVariant("On"));
  EXPECT_EQ(filters(), (std::vector<std::string>{"On", "On", "On", "Old", "Old", "Old", "Old"}));
  EXPECT_EQ(OwnEvents(), (std::vector<std::string>{"BeamFilter,1,On", "BeamFilter,1,On", "BeamFilter,1,On"}));

  // A beam splitter of the lambda track is set alone.
  Put(object(3), beam::kFilter, CComVariant("Lambda"));
  EXPECT_EQ(filters(), (std::vector<std::string>{"On", "On", "On", "Lambda", "Old", "Old", "Old"}));

  // Without a wheel nothing is set, and the put still answers S_OK.
  CKqvProxy<IOleBeamSplitter>(splitters[0], FALSE).put_IDAvailableFilterSet("");
  EXPECT_EQ(Put(object(0), beam::kFilter, CComVariant("None")), S_OK);
  // Track A's splitter keeps the "On" it got above, so the S_OK does not tell a client that the
  // filter was set.
  EXPECT_EQ(filters()[0], "On");
  // Takes the events of the last two puts without checking them.
  OwnEvents();
}

TEST_F(DataObjects, ABeamSplitterTakesItsWheelAndFilterFromTheHardware) {
  CKetraFilterSets& wheels = kqv->GetHardware().FilterSets();
  // The selection decides which wheel the getters below read.
  ASSERT_TRUE(wheels.SelectByIndex(0));
  const CString wheel = wheels.GetName();
  CString expected = wheels.GetPositionName();
  // The wheel's position name is expected first, and its filter 0 where the position has no name.
  if (expected.IsEmpty()) expected = wheels.GetFilterName(0);
  ASSERT_FALSE(expected.IsEmpty());
  CComPtr<IDispatch> track;
  track.Attach(AddTrack("Track1", 1));

  CDarvoBeamSplitter known;
  ASSERT_TRUE(known.Attach(kqv, AddBeamSplitter(track, wheel, "stale")));
  // The wheel's name is now left in the splitter's Name alone, so the update has to find the wheel
  // by that and fill in the filter set again.
  known.SetFilterSet("");
  EXPECT_TRUE(known.UpdateFromHardware());
  EXPECT_EQ(known.GetFilterSet().str(), wheel.str());
  EXPECT_EQ(known.GetFilter().str(), expected.str());

  // A wheel the hardware does not have still counts as a successful update: the set and the filter
  // are emptied, and "stale" does not survive. False is kept for a wrapper with nothing attached.
  CDarvoBeamSplitter unknown;
  ASSERT_TRUE(unknown.Attach(kqv, AddBeamSplitter(track, "NoSuchWheel", "stale")));
  EXPECT_TRUE(unknown.UpdateFromHardware());
  EXPECT_EQ(unknown.GetFilterSet().str(), "");
  EXPECT_EQ(unknown.GetFilter().str(), "");

  CDarvoBeamSplitter detached;
  EXPECT_FALSE(detached.UpdateFromHardware());
}

// ---- illumination channel --------------------------------------------------

TEST_F(DataObjects, AnIlluminationChannelsPowerStaysWithinItsRangeAndItsChangesAreHeard) {
  CComPtr<IDispatch> track;
  track.Attach(AddTrack("Track1", 1));
  IDispatch* server = AddIllumination(track);
  // One reference goes to the direct proxy and one to the automation object, which both refer to
  // the same channel.
  server->AddRef();
  CKqvProxy<IOleIlluminationChannel> direct(server);
  CComPtr<IDispatch> light = Make<CoDarvoIlluminationChannel, IDarvoIlluminationChannel>(server);

  // What the server holds before the put, what the client puts, what the server holds afterwards
  // and whether an event is heard. In the third row 120 reads as 100 and the put 150 is limited to
  // 100; the two are equal, so nothing is sent and the server keeps its 120.
  struct Case {
    double serverHolds;
    double put;
    double written;
    bool heard;
  } cases[] = {
      {10.0, 150.0, 100.0, true}, {100.0, 150.0, 100.0, false}, {120.0, 150.0, 120.0, false},
      {10.0, -5.0, 0.0, true},    {40.0, 40.0, 40.0, false},    {0.0, 12.5, 12.5, true},
  };
  for (const Case& c : cases) {
    direct.put_Power(c.serverHolds);
    // Drops events still waiting from before, so that those counted below belong to the put.
    OwnEvents();
    Put(light, light::kPower, CComVariant(c.put));
    EXPECT_EQ(direct.get_Power(), c.written) << c.serverHolds << " <- " << c.put;
    EXPECT_EQ(OwnEvents().size(), c.heard ? 1u : 0u) << c.serverHolds << " <- " << c.put;
  }
  // The range holds for reading as well: the server's -3 is answered as 0 and its 120 as 100.
  direct.put_Power(-3.0);
  EXPECT_EQ(Get(light, light::kPower).dblVal, 0.0);
  direct.put_Power(120.0);
  EXPECT_EQ(Get(light, light::kPower).dblVal, 100.0);
  // The wavelength loses its fraction instead of being rounded: 488.9 is answered as 488.
  direct.put_Wavelength(488.9);
  EXPECT_EQ(Get(light, light::kWaveLength).lVal, 488);

  // Acquire is heard only when it changes.
  direct.put_Power(40.0);
  direct.put_Acquire(VARIANT_FALSE);
  OwnEvents();
  // The second put finds the flag already set and is silent. The -1 in the event is VARIANT_TRUE.
  Put(light, light::kAcquire, CComVariant(true));
  Put(light, light::kAcquire, CComVariant(true));
  EXPECT_EQ(OwnEvents(), (std::vector<std::string>{"AotfAcquire,1,-1"}));

  // The defaults go through the setters, with their events.
  CDarvoIlluminationChannel wrapper;
  // A further reference for the wrapper to take over; the proxy and the automation object keep
  // theirs.
  server->AddRef();
  ASSERT_TRUE(wrapper.Attach(kqv, server));
  EXPECT_TRUE(wrapper.ResetToDefaults());
  // The channel was left at power 40 and acquiring, so both defaults are real changes and both are
  // heard, the power first.
  EXPECT_EQ(OwnEvents(), (std::vector<std::string>{"AotfPower,1,0", "AotfAcquire,1,0"}));
  EXPECT_EQ(direct.get_Name().str(), "");
  EXPECT_EQ(direct.get_Wavelength(), 0.0);
  CDarvoIlluminationChannel detached;
  EXPECT_FALSE(detached.ResetToDefaults());
}

// ---- laser -----------------------------------------------------------------

TEST_F(DataObjects, ALaserIsHeardBeforeItsFlagChangesAndTakesItsDefaultsFromTheHardware) {
  IDispatch* server = AddLaser();
  // AddLaser's reference goes to the counter and this second one to the direct proxy.
  server->AddRef();
  CountingDispatch counted(server);
  // The counter starts with one reference of its own; this one is for the automation object to
  // take over.
  counted.AddRef();
  CComPtr<IDispatch> las = Make<CoDarvoLaser, IDarvoLaser>(&counted);
  CKqvProxy<IOleLaser> direct(server);
  // Sets the flag behind the object's back, so that the first put below is a change and the second
  // is not.
  direct.put_Acquire(VARIANT_TRUE);
  OwnEvents();
  Put(las, laser::kAcquire, CComVariant(false));
  Put(las, laser::kAcquire, CComVariant(false));
  EXPECT_EQ(OwnEvents(), (std::vector<std::string>{"LaserAcquire,3,0"}));
  EXPECT_EQ(direct.get_Acquire(), 0);
  direct.put_Power(10.5);
  // Clears the counts just before the put of the 10.5 that the server already holds, for which no
  // write to DISPID 2, the power, is expected.
  counted.Clear();
  Put(las, laser::kPower, CComVariant(10.5));
  EXPECT_EQ(counted.Puts(2), 0);

  // The hardware's lasers: each one's state and power become the defaults.
  CKetraLasers& lasers = kqv->GetHardware().Lasers();
  const LONG count = lasers.GetCount();
  ASSERT_GT(count, 0);
  for (LONG index = 0; index < count; ++index) {
    // Selecting makes the getters below answer for this laser. Its values are copied before the
    // wrapper is asked, so the expectation does not depend on what the wrapper selects.
    ASSERT_TRUE(lasers.SelectByIndex(index));
    const CString name = lasers.GetName();
    const bool on = lasers.GetState() == 1;
    // Either of the two lowest flag bits reduces the default to three quarters of the maximum.
    const double power = lasers.GetMaximumPower() * (lasers.GetPowerChangeableFlags() & 3 ? 0.75 : 1.0);
    CDarvoLaser wrapper;
    ASSERT_TRUE(wrapper.Attach(kqv, AddLaser()));
    // The name is what ties the recording's laser to the hardware's, so it must be set before the
    // defaults are asked for.
    wrapper.SetName(name);
    EXPECT_TRUE(wrapper.ApplyHardwareDefaults());
    EXPECT_EQ(wrapper.GetAcquire() != 0, on) << name.str();
    EXPECT_DOUBLE_EQ(wrapper.GetPower(), power) << name.str();
  }
  // An unknown name is no failure: the call answers true and the power put before, 3.0, is left
  // alone.
  CDarvoLaser unknown;
  ASSERT_TRUE(unknown.Attach(kqv, AddLaser()));
  unknown.SetName("NoSuchLaser");
  unknown.SetPower(3.0);
  EXPECT_TRUE(unknown.ApplyHardwareDefaults());
  EXPECT_EQ(unknown.GetPower(), 3.0);
  CDarvoLaser detached;
  EXPECT_FALSE(detached.ApplyHardwareDefaults());
}

// The rule by itself, without a log-in. The two lowest bits decide: 9 is 8 + 1, so 4.0 becomes
// 3.0, while 28 (16 + 8 + 4), 36 (32 + 4) and 8 have neither bit and keep the maximum.
TEST(LaserDefaults, ThreeQuartersOfTheMaximumOnlyForPowerChangedInPercentOrMilliwatts) {
  struct Case {
    LONG flags;
    double maximum, power;
  } const cases[] = {
      {0, 10.0, 10.0},  {1, 25.0, 18.75}, {2, 40.0, 30.0}, {3, 8.0, 6.0},
      {28, 20.0, 20.0},  // pump power and the like, not the laser's own
      {36, 20.0, 20.0},  {8, 5.0, 5.0},  {9, 4.0, 3.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(CDarvoLaser::DefaultPower(c.maximum, c.flags), c.power) << "flags " << c.flags;
}

// ---- markers and the recent databases ---------------------------------------

TEST_F(DataObjects, AMarkersDefaultsAreAnEmptyDescriptionAndNoTriggers) {
  CDarvoMarkers wrapper;
  ASSERT_TRUE(wrapper.Attach(kqv, AddMarker()));
  // The name is set to show that the reset keeps it, the description and TriggerIn to show that it
  // does change them.
  wrapper.SetName("Marker7");
  wrapper.SetDescription("something");
  wrapper.SetTriggerIn("In1");
  EXPECT_TRUE(wrapper.ResetToDefaults());
  EXPECT_EQ(wrapper.GetName().str(), "Marker7");
  EXPECT_EQ(wrapper.GetDescription().str(), "");
  // No trigger is the text "None", not an empty string; TriggerOut reads so as well although it
  // was not set here.
  EXPECT_EQ(wrapper.GetTriggerIn().str(), "None");
  EXPECT_EQ(wrapper.GetTriggerOut().str(), "None");
  CDarvoMarkers detached;
  EXPECT_FALSE(detached.ResetToDefaults());
}

TEST_F(DataObjects, TheRecentDatabasesAreAskedOnlyForIndexesTheyHold) {
  IDispatch* list = kqv->GetDarvo().Document().MRUDatabases();
  ASSERT_TRUE(list) << "the session's recent databases";
  CountingDispatch counted(list);
  // A reference for the wrapper to take over, so that the counter on the stack keeps its own.
  counted.AddRef();
  CDarvoMruList wrapper;
  ASSERT_TRUE(wrapper.Attach(kqv, &counted));
  const LONG count = wrapper.GetCount();
  counted.Clear();
  // The indexes just outside the valid range, -1 and count, are answered with an empty text by the
  // wrapper itself. The server is not asked, as the count for DISPID 1 shows.
  EXPECT_EQ(wrapper.GetName(-1).str(), "");
  EXPECT_EQ(wrapper.GetName(count).str(), "");
  EXPECT_EQ(counted.gets.count(1), 0u) << "no Item asked";
  // Bound to the object behind the counter, so that these comparison reads do not add to the
  // counted calls.
  CKqvProxy<IOleMruList> direct(counted.Inner(), FALSE);
  for (LONG i = 0; i < count; ++i) EXPECT_EQ(wrapper.GetName(i).str(), direct.Item(i).str()) << i;
  // One Item call for each valid index. With an empty list there is no entry for DISPID 1, and 0
  // is compared with 0.
  EXPECT_EQ(counted.gets.count(1) ? counted.gets[1] : 0, count);
  wrapper.Detach();
}

// ---- the recording's and the track's new entries -------------------------

TEST_F(DataObjects, NewLasersMarkersAndIlluminationChannelsTakeTheirDefaults) {
  CDarvoRecording& recording = kqv->GetCurrentRecording();
  CKetraLasers& hardware = kqv->GetHardware().Lasers();
  ASSERT_TRUE(hardware.SelectByIndex(0));
  const CString name = hardware.GetName();
  const double power = hardware.GetMaximumPower() * (hardware.IsPowerChangeable() ? 0.75 : 1.0);
  // The count before adding is also the index at which the new laser will stand, since indexes
  // start at 0.
  const LONG lasers = recording.Lasers().get_Count();
  ASSERT_TRUE(recording.AddLaser(name));
  ASSERT_EQ(recording.Lasers().get_Count(), lasers + 1);
  const CComVariant last = CComVariant(LONG(lasers));
  CKqvProxy<IOleLaser> laser(recording.Lasers().Item(last));
  EXPECT_EQ(laser.get_IdAvailableLaser().str(), name.str());
  // The power comes from the hardware laser of that name, reduced to three quarters if its power
  // can be changed.
  EXPECT_DOUBLE_EQ(laser.get_Power(), power);

  const LONG markers = recording.Markers().get_Count();
  ASSERT_TRUE(recording.AddMarkers("Marker3"));
  const CComVariant lastMarker = CComVariant(LONG(markers));
  CKqvProxy<IOleMarker> marker(recording.Markers().Item(lastMarker));
  EXPECT_EQ(marker.get_Name().str(), "Marker3");
  EXPECT_EQ(marker.get_TriggerIn().str(), "None");

  CComPtr<IDispatch> track;
  track.Attach(AddTrack("Track1", 1));
  CDarvoTrack wrapper;
  // The wrapper takes over this reference, and track keeps its own.
  track.p->AddRef();
  ASSERT_TRUE(wrapper.Attach(kqv, track));
  EXPECT_TRUE(wrapper.AddIlluminationChannel("488"));
  // A name already there is accepted without a second entry: 488, 488 and 543 make two channels.
  EXPECT_TRUE(wrapper.AddIlluminationChannel("488")) << "one of that name is there";
  EXPECT_TRUE(wrapper.AddIlluminationChannel("543"));
  EXPECT_EQ(wrapper.GetIlluminationChannelCount(), 2);
  CDarvoIlluminationChannel first;
  ASSERT_TRUE(first.Attach(kqv, wrapper.GetIlluminationChannelByIndex(0)));
  EXPECT_EQ(first.GetName().str(), "488");
  // A new channel starts switched off and at power 0; the name is all it takes from the call.
  EXPECT_EQ(first.GetAcquire(), 0);
  EXPECT_EQ(first.GetPower(), 0.0);
}

// ---- channel colours --------------------------------------------------------

// Compiled clients call by slot: Count, Value get and put, AddNew, Remove,
// ColorDialogBox from slot 7, whatever their DISPIDs.
TEST(ChannelColorsTable, TheSlotsRunCountValueGetValuePutAddNewRemoveColorDialogBox) {
  // The table must list the members in the order of their virtual slots and not of their DISPIDs:
  // Value has DISPID 5 and still stands right after Count.
  const auto& members = yrel::com::DispatchTableOf<IDarvoChannelColors>::Get().Members();
  std::vector<std::tuple<std::string, DISPID, WORD>> slots;
  for (const auto& m : members) slots.emplace_back(m.name, m.dispid, m.kind);
  EXPECT_EQ(slots, (std::vector<std::tuple<std::string, DISPID, WORD>>{
                       {"Count", 1, DISPATCH_METHOD},
                       {"Value", 5, DISPATCH_PROPERTYGET},
                       {"Value", 5, DISPATCH_PROPERTYPUT},
                       {"AddNew", 2, DISPATCH_METHOD},
                       {"Remove", 3, DISPATCH_METHOD},
                       {"ColorDialogBox", 4, DISPATCH_METHOD}}));
  // The slot a virtual member occupies (x86-64 C++ ABI: 1 + its byte offset in the table).
  auto slot = [](auto member) {
    // Under this ABI a pointer to a member function is two words, the first of which holds the
    // offset for a virtual member. For offset 56 it is 57, and (57 - 1) / 8 gives slot 7.
    std::ptrdiff_t words[2];
    static_assert(sizeof member == sizeof words);
    std::memcpy(words, &member, sizeof words);
    return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
  };
  // The three methods of IUnknown and the four of IDispatch take slots 0 to 6, so the interface's
  // own begin at 7. Moving a member in the declaration would break clients compiled against these
  // slots.
  EXPECT_EQ(slot(&IDarvoChannelColors::Count), 7);
  EXPECT_EQ(slot(&IDarvoChannelColors::get_Value), 8);
  EXPECT_EQ(slot(&IDarvoChannelColors::put_Value), 9);
  EXPECT_EQ(slot(&IDarvoChannelColors::AddNew), 10);
  EXPECT_EQ(slot(&IDarvoChannelColors::Remove), 11);
  EXPECT_EQ(slot(&IDarvoChannelColors::ColorDialogBox), 12);
}

// A macro counts, adds, changes by index and removes a colour through the engine.
TEST_F(DataObjects, AMacroAddsChangesAndRemovesAChannelColourByLateBinding) {
  CComPtr<IDispatch> object =
      Make<CoDarvoChannelColors, IDarvoChannelColors>(kqv->GetDarvo().Document().PredefinedChannelColors());
  ASSERT_TRUE(object);
  CComVariant count;
  // Kept to compare at the end: the colours belong to the session's document, and the macro must
  // leave as many as it found.
  ASSERT_EQ(Call(object, colors::kCount, DISPATCH_METHOD, {}, &count), S_OK);
  IApc* engine = app->GetEngine();
  ASSERT_TRUE(engine);
  IApcProject* project = nullptr;
  ASSERT_EQ(engine->CreateProject(&project), S_OK);
  // The name under which the macro's source reaches the object.
  ASSERT_EQ(project->AddItem(u"ChannelColors", APC_ITEM_MODULE, object), S_OK);
  ASSERT_EQ(project->AddItem(u"Colours", APC_ITEM_MODULE, nullptr), S_OK);
  // AddNew must return the old count n as the new colour's index. Debug.Print joins its items
  // without blanks, so two true comparisons after "added" give "addedTrueTrue". In the last print
  // Remove has to run before Count, which must then be n again.
  ASSERT_EQ(project->PutSource(u"Colours", u"Sub Change()\n"
                                           u"  Dim n As Long, i As Long\n"
                                           u"  n = ChannelColors.Count\n"
                                           u"  i = ChannelColors.AddNew(&H123456)\n"
                                           u"  Debug.Print \"added\"; i = n; ChannelColors.Count = n + 1\n"
                                           u"  ChannelColors.Value(i) = &H654321\n"
                                           u"  Debug.Print \"changed\"; ChannelColors.Value(i) = &H654321\n"
                                           u"  Debug.Print \"removed\"; ChannelColors.Remove(i); ChannelColors.Count = n\n"
                                           u"End Sub\n"),
            S_OK);
  // Empties the log, so that what is read below was printed by this run.
  yrel::vba::TakeMacroLog();
  EXPECT_EQ(project->RunProcedure(u"Colours", u"Change"), S_OK);
  project->Release();
  EXPECT_EQ(yrel::vba::TakeMacroLog(),
            (std::vector<std::string>{"addedTrueTrue", "changedTrue", "removedTrueTrue"}));
  CComVariant after;
  ASSERT_EQ(Call(object, colors::kCount, DISPATCH_METHOD, {}, &after), S_OK);
  EXPECT_EQ(after.lVal, count.lVal);
}

TEST_F(DataObjects, TheChannelColoursAreCountedReadChangedAddedAndRemovedAtTheServer) {
  CComPtr<IDispatch> object =
      Make<CoDarvoChannelColors, IDarvoChannelColors>(kqv->GetDarvo().Document().PredefinedChannelColors());
  ASSERT_TRUE(object);
  // Calls a method by DISPID and expects S_OK, so the checks below can look at the answers alone.
  auto method = [&](DISPID id, std::vector<CComVariant> args = {}) {
    CComVariant result;
    EXPECT_EQ(Call(object, id, DISPATCH_METHOD, args, &result), S_OK) << id;
    return result;
  };
  const LONG count = method(colors::kCount).lVal;
  ASSERT_GE(count, 5) << "the fixed colours";
  const LONG added = method(colors::kAddNew, {CComVariant(LONG(0x123456))}).lVal;
  // A new colour is appended: the old count is its index.
  EXPECT_EQ(added, count);
  EXPECT_EQ(method(colors::kCount).lVal, count + 1);
  EXPECT_EQ(Get(object, colors::kValue, {CComVariant(added)}).lVal, 0x123456);
  // A property put with an index carries both the new colour and the index; the helper places the
  // value first in the argument list.
  EXPECT_EQ(Put(object, colors::kValue, CComVariant(LONG(0x654321)), {CComVariant(added)}), S_OK);
  EXPECT_EQ(Get(object, colors::kValue, {CComVariant(added)}).lVal, 0x654321);
  // An index past the end is no error to the client: the call answers S_OK, which Get checks, and
  // the colour is 0.
  EXPECT_EQ(Get(object, colors::kValue, {CComVariant(LONG(count + 7))}).lVal, 0) << "out of range";
  const LONG fixed = Get(object, colors::kValue, {CComVariant(LONG(0))}).lVal;
  // The put's result is not looked at; what counts is that the colour at index 0 reads the same
  // afterwards.
  Put(object, colors::kValue, CComVariant(LONG(0x010203)), {CComVariant(LONG(0))});
  EXPECT_EQ(Get(object, colors::kValue, {CComVariant(LONG(0))}).lVal, fixed) << "a fixed colour stays";
  // A fixed colour cannot be removed and answers false, whereas the added one goes and brings the
  // count back to where it began.
  EXPECT_EQ(method(colors::kRemove, {CComVariant(LONG(0))}).boolVal, VARIANT_FALSE);
  EXPECT_EQ(method(colors::kRemove, {CComVariant(added)}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(method(colors::kCount).lVal, count);

  // Unattached: nothing at all, S_OK.
  CComObject<CoDarvoChannelColors>* none = nullptr;
  ASSERT_EQ(CComObject<CoDarvoChannelColors>::CreateInstance(&none), S_OK);
  CComPtr<IDarvoChannelColors> held(none);
  // Starts at 9, and removed below at true, so that the neutral answers are seen to be written and
  // not just left over.
  LONG n = 9;
  EXPECT_EQ(held->Count(&n), S_OK);
  EXPECT_EQ(n, 0);
  VARIANT_BOOL removed = VARIANT_TRUE;
  EXPECT_EQ(held->Remove(0, &removed), S_OK);
  EXPECT_EQ(removed, VARIANT_FALSE);
  EXPECT_EQ(held->Count(nullptr), kNullOutPointer);
}

}  // namespace
