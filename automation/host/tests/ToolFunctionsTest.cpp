// The tool functions the scan starts and the tracks rely on, on the
// simulated instrument: the track check before a scan with its messages,
// the scan-end wait, the marker and timer settings kept by name, and the
// configuration dialog of a track.
#include "automation/VobrinResource.h"
#include "automation/data/DarvoMarkers.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoTimers.h"
#include "automation/data/DarvoTrack.h"
#include "automation/hardware/KqvKetra.h"
#include "automation/host/tests/DataFixture.h"
#include "platform/win/Dialogs.h"

namespace kqv::testing {
namespace {

class ToolFunctions : public DataObjects {
 protected:
  CDarvoRecording& Current() { return kqv->GetCurrentRecording(); }
  CTools& Tools() { return kqv->GetTools(); }
};

TEST_F(ToolFunctions, TheTrackCheckBeforeAScanSaysWhyNothingWouldBeScanned) {
  Shown();
  EXPECT_FALSE(Tools().CheckTracksBeforeScan());
  EXPECT_EQ(Shown(), std::vector<std::string>{"No tracks exists.\n"});
  LONG order = -1;
  ASSERT_TRUE(Current().AddTrack("Track1", &order));
  CDarvoTrack track;
  ASSERT_TRUE(track.Attach(kqv, Current().GetTrackByIndex(0)));
  track.SetAcquire(FALSE);
  Shown();
  EXPECT_FALSE(Tools().CheckTracksBeforeScan());
  EXPECT_EQ(Shown(), std::vector<std::string>{"No active tracks exists.\n"});
  track.SetAcquire(TRUE);
  EXPECT_TRUE(Tools().CheckTracksBeforeScan());
  EXPECT_TRUE(Shown().empty()) << "a new track fits the hardware";
}

TEST_F(ToolFunctions, TheTrackCheckBeforeAScanShowsItsFindingsAndSetsTheLaserPowers) {
  LONG order = -1;
  ASSERT_TRUE(Current().AddTrack("Track1", &order));
  CDarvoTrack track;
  ASSERT_TRUE(track.Attach(kqv, Current().GetTrackByIndex(0)));
  CKqvProxy<IOleIlluminationChannel> line(track.GetIlluminationChannelByName("488"));
  line.put_Acquire(VARIANT_TRUE);
  line.put_Power(12.5);
  Shown();
  EXPECT_TRUE(Tools().CheckTracksBeforeScan());
  EXPECT_EQ(Shown(), std::vector<std::string>{"Track 'Track1': \tLaser for wavelength: 488 is not on.\n"});
  EXPECT_NEAR(kqv->GetHardware().LaserLines().GetAttenuation(488), 12.5, 0.05) << "within the attenuator's steps";
}

TEST_F(ToolFunctions, TheConfigurationDialogLoadsTheNameChosenIntoTheTrack) {
  LONG order = -1;
  ASSERT_TRUE(Current().AddTrack("Track1", &order));
  CDarvoTrack track;
  ASSERT_TRUE(track.Attach(kqv, Current().GetTrackByIndex(0)));
  const struct {
    const char* typed;
    int button;
    std::vector<std::string> calls;
  } cases[] = {
      {"Conf A", IDOK, {"GetConfigurationNames(1)", "LoadTrackConfiguration(Conf A)"}},
      {"Conf B", IDCANCEL, {"GetConfigurationNames(1)"}},
      {"", IDOK, {"GetConfigurationNames(1)"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> captions;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      captions.push_back(call.caption);
      if (call.window) SetDlgItemTextA(call.window, IDC_CONFIGURATION_NAME, c.typed);
      yrel::platform::UiAnswer answer;
      answer.result = c.button;
      return answer;
    });
    Tools().ClearCalls();
    EXPECT_TRUE(track.LoadSaveConfiguration());
    EXPECT_EQ(Tools().Calls(), c.calls) << c.typed;
    EXPECT_EQ(captions, std::vector<std::string>{"Configurations"}) << "one modal dialog";
  }
  yrel::platform::AnswerEveryCall(IDOK);
  Tools().ClearCalls();
  EXPECT_TRUE(track.SaveConfigurationSetting("Mine"));
  EXPECT_TRUE(track.LoadConfigurationSetting("Mine"));
  EXPECT_EQ(Tools().Calls(), (std::vector<std::string>{"SaveTrackConfiguration(Mine)", "LoadTrackConfiguration(Mine)"}));
  CDarvoTrack unbound;
  EXPECT_FALSE(unbound.LoadSaveConfiguration()) << "no site";
}

TEST_F(ToolFunctions, WithoutAScanTheWaitEndsAtOnce) { EXPECT_EQ(Tools().WaitForScanEnd(TRUE, 1), 1); }

TEST_F(ToolFunctions, MarkerAndTimerSettingsComeBackByName) {
  ASSERT_TRUE(Current().AddMarkers("M1"));
  {
    CDarvoMarkers marker;
    ASSERT_TRUE(marker.Attach(kqv, Current().GetMarkersByIndex(0)));
    marker.SetDescription("start");
    marker.SetTriggerIn("Trigger2");
  }
  ASSERT_TRUE(Current().AddTimers("T1"));
  {
    CDarvoTimers timer;
    ASSERT_TRUE(timer.Attach(kqv, Current().GetTimersByIndex(0)));
    timer.SetTimeInterval(2.5);
    timer.SetActivationNumber(4);
    timer.SetTriggerOut("Trigger3");
  }
  ASSERT_TRUE(Tools().SaveMarkerSetting(Current(), "Setting A"));
  ASSERT_TRUE(Tools().SaveTimerSetting(Current(), "Setting A"));
  Current().RemoveMarkers(0);
  Current().RemoveTimers(0);
  Current().AddMarkers("Other");
  EXPECT_FALSE(Tools().LoadMarkerSetting(Current(), "Nothing kept")) << "nothing under that name";
  EXPECT_EQ(Current().GetMarkersCount(), 1) << "and nothing lost";
  ASSERT_TRUE(Tools().LoadMarkerSetting(Current(), "Setting A"));
  ASSERT_TRUE(Tools().LoadTimerSetting(Current(), "Setting A"));
  ASSERT_EQ(Current().GetMarkersCount(), 1);
  CDarvoMarkers marker;
  ASSERT_TRUE(marker.Attach(kqv, Current().GetMarkersByIndex(0)));
  EXPECT_EQ(marker.GetName(), CString("M1"));
  EXPECT_EQ(marker.GetDescription(), CString("start"));
  EXPECT_EQ(marker.GetTriggerIn(), CString("Trigger2"));
  EXPECT_EQ(marker.GetTriggerOut(), CString("None"));
  ASSERT_EQ(Current().GetTimerCount(), 1);
  CDarvoTimers timer;
  ASSERT_TRUE(timer.Attach(kqv, Current().GetTimersByIndex(0)));
  EXPECT_EQ(timer.GetName(), CString("T1"));
  EXPECT_DOUBLE_EQ(timer.GetTimeInterval(), 2.5);
  EXPECT_EQ(timer.GetActivationNumber(), 4);
  EXPECT_EQ(timer.GetTriggerOut(), CString("Trigger3"));
}

}  // namespace
}  // namespace kqv::testing
