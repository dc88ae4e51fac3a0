// The application's event filter on the booted instrument, as posted events
// reach it from the main frame: the active recording's change rules out fast
// track switching for frame-multiplexed tracks and checks the recording, the
// automatic gain events show the scan controller's messages, and neither is
// kept from the client's sinks.
#include "automation/host/tests/DataFixture.h"

#include <algorithm>

#include "automation/data/DarvoTrack.h"
#include "automation/tools/ProgramOptions.h"
#include "interfaces/automation/Kqv7VbaEvents.h"

namespace kqv::testing {
namespace {

class EventFilter : public DataObjects {
 protected:
  // One plain event posted as a server raises it; the tool functions' steps it caused.
  std::vector<std::string> PostAndDeliver(LONG event, bool property = false) {
    CTools& tools = kqv->GetTools();
    tools.ClearCalls();
    CComVariant value(LONG(1));
    if (property) app->PostPropertyEvent(event, "ScanControl", 1, value);
    else app->PostEvent(event, value);
    Pump();
    return tools.Calls();
  }
  bool Has(const std::vector<std::string>& calls, const char* call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  static IDispatch* Typed(IDispatch* track, LONG multiplexType) {
    CKqvProxy<IOleTrack>(track, FALSE).put_MultiplexType(multiplexType);
    return track;
  }
};

TEST_F(EventFilter, AnActiveRecordingChangeRulesOutFastTrackSwitchingOnlyForAFrameTrackOrNoTrack) {
  constexpr LONG kLine = 0, kFrame = kqv7vba::eMultiplexTypeFrame;
  struct Track {
    const char* kind;
    LONG multiplexType;
  };
  struct Case {
    const char* what;
    std::vector<Track> tracks;
    BOOL staysOn;
  } cases[] = {
      {"a recording without tracks", {}, FALSE},
      {"one line track", {{"", kLine}}, TRUE},
      {"a ratio track multiplexed by frame", {{"ratio", kFrame}}, TRUE},
      {"a bleach track multiplexed by frame", {{"bleach", kFrame}}, TRUE},
      {"a plain track multiplexed by frame", {{"", kFrame}}, FALSE},
      {"a line track, then a frame track", {{"", kLine}, {"", kFrame}}, FALSE},
  };
  CDarvoRecording& recording = kqv->GetCurrentRecording();
  for (const Case& c : cases) {
    while (recording.Tracks().get_Count() > 0) recording.Tracks().Remove(0L);
    LONG order = 0;
    for (const Track& t : c.tracks) {
      IDispatch* track = AddTrack("Track", order++, t.kind);
      Typed(track, t.multiplexType)->Release();
    }
    SetFastTrackSwitch(TRUE);
    sink.Take();
    const std::vector<std::string> calls = PostAndDeliver(kqv7vba::eEventDarvoActiveRecChanged);
    EXPECT_EQ(app->GetProgramOptions()->GetFastTrackSwitch(), c.staysOn) << c.what;
    EXPECT_TRUE(Has(calls, "CheckRecordData")) << c.what << ": the recording is checked against the hardware";
    const std::vector<std::string> events = sink.Take();
    EXPECT_NE(std::find(events.begin(), events.end(), "ThrowEvent(5,1)"), events.end())
        << c.what << ": the event goes on to the clients";
  }

  // With fast switching off, the walk does not run and nothing is switched on.
  while (recording.Tracks().get_Count() > 0) recording.Tracks().Remove(0L);
  SetFastTrackSwitch(FALSE);
  EXPECT_TRUE(Has(PostAndDeliver(kqv7vba::eEventDarvoActiveRecChanged), "CheckRecordData"));
  EXPECT_FALSE(app->GetProgramOptions()->GetFastTrackSwitch());
}

TEST_F(EventFilter, TheAutomaticGainEventsShowTheScanControllersMessagesAndGoOn) {
  for (LONG event : {kqv7vba::eEventAutoDdsOk, kqv7vba::eEventAutoDdsFailedIntensity,
                     kqv7vba::eEventAutoDdsFailedRange}) {
    sink.Take();
    EXPECT_TRUE(Has(PostAndDeliver(event, true), "ShowScanMessages")) << event;
    const std::vector<std::string> events = sink.Take();
    const std::string delivered = "ThrowPropertyEvent(" + std::to_string(event) + ",ScanControl,1,1)";
    EXPECT_NE(std::find(events.begin(), events.end(), delivered), events.end()) << event << ": it goes on";
  }
  // The same numbers as plain events, and other property events, show nothing.
  EXPECT_FALSE(Has(PostAndDeliver(kqv7vba::eEventAutoDdsOk), "ShowScanMessages"));
  EXPECT_FALSE(Has(PostAndDeliver(kqv7vba::eEventAutoDdsFailedRange + 1, true), "ShowScanMessages"));
}

}  // namespace
}  // namespace kqv::testing
