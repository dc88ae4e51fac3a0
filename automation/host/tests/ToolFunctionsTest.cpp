// The tool functions the scan starts and the tracks rely on, on the
// simulated instrument: the track check before a scan with its messages,
// the scan-end wait and the configuration dialog of a track.
#include "automation/VobrinResource.h"
#include "automation/core/WindowPositions.h"
#include "automation/core/HostMessages.h"
#include "automation/data/DarvoLaser.h"
#include "platform/win/TimerClock.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoMarkers.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoTimers.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoTrack.h"
#include "automation/data/PinholeSearch.h"
#include <algorithm>
#include <cmath>
#include <functional>
#include "automation/hardware/KqvKetra.h"
#include "automation/host/tests/DataFixture.h"
#include "automation/tools/Tools.h"
#include "platform/win/Dialogs.h"

namespace kqv::testing {
namespace {

// The texts of the host's open information windows; the windows are closed.
std::vector<std::string> TakeInfoWindows() {
  std::vector<std::string> texts;
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        HWND text = GetDlgItem(window, IDC_INFORMATION_TEXT);
        if (text && (GetWindowLong(window, GWL_STYLE) & WS_VISIBLE)) {
          char buffer[2048] = {};
          GetWindowTextA(text, buffer, sizeof buffer);
          reinterpret_cast<std::vector<std::string>*>(param)->push_back(buffer);
          DestroyWindow(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

class ToolFunctions : public DataObjects {
 protected:
  CDarvoRecording& Current() { return kqv->GetCurrentRecording(); }
  CTools& Tools() { return kqv->GetTools(); }
};

TEST_F(ToolFunctions, TheTrackCheckBeforeAScanSaysWhyNothingWouldBeScanned) {
  Shown();
  EXPECT_FALSE(Tools().CheckActiveTracks());
  EXPECT_EQ(Shown(), std::vector<std::string>{"No tracks exists.\n"});
  // Only a ratio track acquires.
  CComPtr<IDispatch> normal, ratio;
  normal.Attach(AddTrack("Track1", 0));
  ratio.Attach(AddTrack("Ratio1", 1, "ratio"));
  CKqvProxy<IOleTrack>(normal, FALSE).put_Acquire(SHORT(0));
  EXPECT_FALSE(Tools().CheckActiveTracks());
  EXPECT_EQ(Shown(), std::vector<std::string>{"No active tracks exists.\n"});
  // An acquired normal track without an acquiring channel names itself; a bleach track passes.
  CKqvProxy<IOleTrack>(normal, FALSE).put_Acquire(SHORT(-1));
  EXPECT_FALSE(Tools().CheckActiveTracks());
  EXPECT_EQ(Shown(), std::vector<std::string>{"Track: 'Track1' has no active channels.\n"});
  CKqvProxy<IOleTrack>(normal, FALSE).put_Acquire(SHORT(0));
  CComPtr<IDispatch> bleach;
  bleach.Attach(AddTrack("Bleach1", 2, "bleach"));
  EXPECT_TRUE(Tools().CheckActiveTracks());
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ToolFunctions, TheTrackCheckNotesLasersThatAreOffAndTheRecordingsLasersFollowTheHardware) {
  CComPtr<IDispatch> track, channel, light;
  track.Attach(AddTrack("Track1", 0));
  channel.Attach(AddDetection(track, "Ch1", true));
  CComPtr<IDispatch> data;
  data.Attach(AddData(track, "Ch1", true));
  light.Attach(AddIllumination(track));
  CKqvProxy<IOleIlluminationChannel> line(light, FALSE);
  line.put_Name("488");
  line.put_Wavelength(488.0);
  line.put_Acquire(VARIANT_TRUE);
  CKetraLaserLines& lines = kqv->GetHardware().LaserLines();
  CKetraLasers& lasers = kqv->GetHardware().Lasers();
  // The simulated argon laser runs from boot: its line is not noted.
  ASSERT_TRUE(lines.IsLaserOn(488)) << "the simulated 488 nm line's laser runs from boot";
  Shown();
  TakeInfoWindows();
  EXPECT_TRUE(Tools().CheckActiveTracks());
  EXPECT_TRUE(Shown().empty()) << "no box";
  EXPECT_EQ(TakeInfoWindows(), std::vector<std::string>{}) << "no information";
  // Switched off, it is.
  ASSERT_TRUE(lasers.Select("Argon"));
  lasers.SetState(0);
  ASSERT_FALSE(lines.IsLaserOn(488));
  EXPECT_TRUE(Tools().CheckActiveTracks());
  EXPECT_TRUE(Shown().empty()) << "no box";
  EXPECT_EQ(TakeInfoWindows(), std::vector<std::string>{"Track 'Track1': \tLaser for wavelength: 488 nm is not on.\n"})
      << "in the information window";

  // The recording's lasers follow the hardware's: one switched on, one off.
  ASSERT_GE(lasers.GetCount(), 2);
  ASSERT_TRUE(lasers.SelectByIndex(0));
  lasers.SetState(1);
  ASSERT_TRUE(lasers.SelectByIndex(1));
  lasers.SetState(0);
  EXPECT_TRUE(Tools().CheckActiveTracks());
  EXPECT_EQ(Current().GetLaserCount(), lasers.GetCount()) << "every hardware laser";
  int on = 0, off = 0;
  for (LONG index = 0; index < lasers.GetCount(); ++index) {
    ASSERT_TRUE(lasers.SelectByIndex(index));
    SCOPED_TRACE(lasers.GetName().str());
    const LONG flags = lasers.GetPowerChangeableFlags();
    const double power = (flags & 2)   ? lasers.GetPowerWatt()
                         : (flags & 1) ? lasers.GetPowerPercent() * lasers.GetMaximumPower() * 0.01
                         : (flags & 8) ? lasers.GetPowerWatt()
                                       : lasers.GetMaximumPower();
    CDarvoLaser laser;
    ASSERT_TRUE(laser.Attach(kqv, Current().GetLaserByName(lasers.GetName())));
    if (lasers.GetState() == 1) {
      ++on;
      EXPECT_NE(laser.GetAcquire(), 0);
      EXPECT_NEAR(laser.GetPower(), power, 1e-9);
    } else {
      ++off;
      EXPECT_EQ(laser.GetAcquire(), 0);
      EXPECT_EQ(laser.GetPower(), 0.0);
    }
  }
  EXPECT_GT(on, 0);
  EXPECT_GT(off, 0);
}

TEST_F(ToolFunctions, TheInformationWindowClosesAfterTheDisplayTimeOnThePlatformClock) {
  TakeInfoWindows();
  yrel::platform::win::UseManualClock(1000);
  for (LONG seconds : {3L, 10L}) {
    app->GetProgramOptions()->SetDialogDisplayTime(seconds);
    ShowInfoDialog("Note");
    auto open = [] {
      int windows = 0;
      EnumWindows(
          [](HWND window, LPARAM param) -> BOOL {
            if (GetDlgItem(window, IDC_INFORMATION_TEXT)) ++*reinterpret_cast<int*>(param);
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&windows));
      return windows;
    };
    ASSERT_EQ(open(), 1) << seconds;
    yrel::platform::win::AdvanceManualClock(static_cast<uint64_t>(seconds) * 1000 - 10);
    Pump();
    EXPECT_EQ(open(), 1) << "still open just before " << seconds << " s";
    yrel::platform::win::AdvanceManualClock(20);
    Pump();
    EXPECT_EQ(open(), 0) << "closed after " << seconds << " s";
  }
  // Outside 1 to 19 no window is shown.
  for (LONG seconds : {0L, 20L}) {
    app->GetProgramOptions()->SetDialogDisplayTime(seconds);
    ShowInfoDialog("Note");
    EXPECT_TRUE(TakeInfoWindows().empty()) << seconds;
  }
  app->GetProgramOptions()->SetDialogDisplayTime(3);
  yrel::platform::win::UseRealClock();
}

TEST_F(ToolFunctions, ScanMessagesAreShownOnlyWhenThereAreAny) {
  Shown();
  TakeInfoWindows();
  EXPECT_TRUE(Tools().ShowScanMessages());
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(TakeInfoWindows().empty());
}

// The configurations window worked press by press: each step types a name
// (or leaves the box as it is) and presses a button; questions get `answer`.
struct ConfigurationStep {
  const char* typed;  // null: as shown
  int button;
  std::function<void(HWND)> before;  // what else the user does first
};
struct ConfigurationLook {
  std::string title;
  std::vector<std::string> offered;  // at the first step
  std::string shown;                 // the combo box's text at the first step
  std::vector<std::string> questions;
};

ConfigurationLook RunConfigurations(const std::function<BOOL()>& open, const std::vector<ConfigurationStep>& steps,
                                    int answer) {
  ConfigurationLook look;
  size_t step = 0;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer reply;
    if (call.kind != yrel::platform::UiKind::Dialog || !call.window) {
      look.questions.push_back(call.text);
      reply.result = answer;
      return reply;
    }
    HWND combo = GetDlgItem(call.window, IDC_CONFIGURATION_NAME);
    char text[256] = {};
    if (step == 0) {
      GetWindowTextA(call.window, text, sizeof text);
      look.title = text;
      const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
      for (LRESULT i = 0; i < count; ++i) {
        char name[256] = {};
        SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
        look.offered.push_back(name);
      }
      GetWindowTextA(combo, text, sizeof text);
      look.shown = text;
    }
    if (step >= steps.size()) {
      reply.result = IDCANCEL;
      return reply;
    }
    const ConfigurationStep& s = steps[step++];
    if (s.before) s.before(call.window);
    if (s.typed) SetWindowTextA(combo, s.typed);
    reply.result = s.button;
    return reply;
  });
  EXPECT_TRUE(open());
  EXPECT_EQ(step, steps.size()) << "every press reached the window";
  yrel::platform::AnswerEveryCall(IDOK);
  return look;
}

TEST_F(ToolFunctions, TheConfigurationsWindowStoresAppliesAndDeletesTrackConfigurations) {
  LONG order = -1;
  ASSERT_TRUE(Current().AddTrack("Track1", &order));
  CDarvoTrack track;
  ASSERT_TRUE(track.Attach(kqv, Current().GetTrackByIndex(0)));
  yrel::platform::AnswerEveryCall(IDOK);
  ASSERT_TRUE(track.SaveConfigurationSetting("Conf A"));
  track.SetName("Track1");
  auto open = [&] { return track.LoadSaveConfiguration(); };
  auto stored = [&] {
    std::vector<std::string> names;
    for (const CString& n : Tools().GetConfigurationNames(1)) names.push_back(static_cast<LPCSTR>(n));
    return names;
  };

  // Store under a typed name, then Apply the first: the track takes it.
  ConfigurationLook look = RunConfigurations(
      open, {{"Conf B", IDC_CONFIGURATION_STORE, {}}, {"Conf A", IDC_CONFIGURATION_APPLY, {}}, {nullptr, IDCANCEL, {}}},
      IDYES);
  EXPECT_EQ(look.title, "Track Configurations");
  EXPECT_EQ(look.offered, std::vector<std::string>{"Conf A"});
  EXPECT_EQ(look.shown, "Conf A") << "the first entry chosen";
  EXPECT_EQ(track.GetName().str(), "Conf A") << "applied";
  EXPECT_EQ(stored(), (std::vector<std::string>{"Conf A", "Conf B"}));

  // Close alone changes nothing; an empty name applies nothing.
  track.SetName("Track1");
  look = RunConfigurations(open, {{"", IDC_CONFIGURATION_APPLY, {}}, {nullptr, IDCANCEL, {}}}, IDYES);
  EXPECT_EQ(track.GetName().str(), "Track1");
  EXPECT_EQ(look.offered, (std::vector<std::string>{"Conf A", "Conf B"}));

  // Delete asks: No keeps it, Yes removes it.
  look = RunConfigurations(open, {{"Conf B", IDC_CONFIGURATION_DELETE, {}}, {nullptr, IDCANCEL, {}}}, IDNO);
  ASSERT_EQ(look.questions.size(), 1u);
  EXPECT_EQ(look.questions[0], "Delete this Configuration:\nConf B");
  EXPECT_EQ(stored(), (std::vector<std::string>{"Conf A", "Conf B"}));
  look = RunConfigurations(open, {{"Conf B", IDC_CONFIGURATION_DELETE, {}}, {nullptr, IDCANCEL, {}}}, IDYES);
  EXPECT_EQ(stored(), std::vector<std::string>{"Conf A"});

  // The window opens where it was closed.
  RunConfigurations(open, {{nullptr, IDCANCEL, [](HWND w) { SetWindowPos(w, nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }}},
                    IDYES);
  LONG top = 0, left = 0;
  KqvLoadWindowPlace("LoadConfigDlg", &top, &left);
  EXPECT_EQ(top, 77);
  EXPECT_EQ(left, 123);
  RECT at{};
  RunConfigurations(open, {{nullptr, IDCANCEL, [&](HWND w) { GetWindowRect(w, &at); }}}, IDYES);
  EXPECT_EQ(at.left, 123);
  EXPECT_EQ(at.top, 77);
}

TEST_F(ToolFunctions, TheConfigurationsWindowOfARecordingIsTitledAfterItsModeAndBringsItsValuesBack) {
  LONG order = -1;
  ASSERT_TRUE(Current().AddTrack("Track1", &order));
  kqv->GetOptions().SetConfigLoadZoom(-1);
  auto open = [&] { return Tools().ShowLoadConfiguration(0, nullptr); };
  Current().SetZoomX(2.5);
  ConfigurationLook look = RunConfigurations(open, {{"Lab", IDC_CONFIGURATION_STORE, {}}, {nullptr, IDCANCEL, {}}}, IDYES);
  EXPECT_EQ(look.title, "Channel Mode Configurations");
  Current().SetZoomX(1.0);
  look = RunConfigurations(open, {{"Lab", IDC_CONFIGURATION_APPLY, {}}, {nullptr, IDCANCEL, {}}}, IDYES);
  EXPECT_NE(std::find(look.offered.begin(), look.offered.end(), "Lab"), look.offered.end());
  EXPECT_EQ(Current().GetZoomX(), 2.5) << "the stored zoom back";
  // Storing over a name asks first.
  look = RunConfigurations(open, {{"Lab", IDC_CONFIGURATION_STORE, {}}, {nullptr, IDCANCEL, {}}}, IDNO);
  EXPECT_EQ(look.questions, std::vector<std::string>{"Overwrite this Configuration :\nLab"});

  // With an acquiring lambda track the recording is in lambda mode.
  CComPtr<IDispatch> made;
  made.Attach(AddTrack("Lambda", 1, "lambda"));
  CDarvoTrack lambda;
  ASSERT_TRUE(lambda.Attach(kqv, made));
  lambda.SetLambdaTrack(TRUE);
  lambda.SetAcquire(TRUE);
  ASSERT_TRUE(Current().FindLambdaTrack());
  look = RunConfigurations(open, {{nullptr, IDCANCEL, {}}}, IDYES);
  EXPECT_EQ(look.title, "Lambda Mode Configurations");
}

TEST_F(ToolFunctions, TheConfigurationsWindowNeedsTheApplicationsWindow) {
  yrel::platform::AnswerEveryCall(IDOK);
  CDarvoTrack unbound;
  EXPECT_FALSE(unbound.LoadSaveConfiguration()) << "no site";
  // Tool functions without an application object show the dialog without a parent.
  CTools alone;
  std::vector<bool> shown;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    shown.push_back(call.window && GetDlgItem(call.window, IDC_CONFIGURATION_NAME));
    yrel::platform::UiAnswer answer;
    answer.result = IDCANCEL;
    return answer;
  });
  EXPECT_TRUE(alone.ShowLoadConfiguration(1, &unbound));
  EXPECT_TRUE(alone.ShowLoadConfiguration(0, nullptr));
  EXPECT_EQ(shown, std::vector<bool>(2, true)) << "the configurations dialog, once each";
  yrel::platform::AnswerEveryCall(IDOK);
}

TEST_F(ToolFunctions, OptimalPinholesGiveEveryAcquiringChannelTwiceTheZStep) {
  ASSERT_TRUE(Tools().ResetRecordData());
  Current().SetFrameSpacing(0.8);
  const double wanted = 2.0 * Current().GetFrameSpacing();
  // The reset's pinhole moves tell their positions later; not this call's.
  Settle();
  Tools().CalculateOptimalPinholes();
  Pump();
  EXPECT_EQ(sink.Take(), std::vector<std::string>{"ThrowEvent(1001,empty)"}) << "one event at the end";
  int checked = 0;
  for (LONG t = 0; t < Current().GetTrackCount(); ++t) {
    CDarvoTrack track;
    ASSERT_TRUE(track.Attach(kqv, Current().GetTrackByIndex(t)));
    if (!track.GetAcquire() || track.IsBleachTrack() || track.IsRatioTrack()) continue;
    for (LONG c = 0; c < track.GetDetectionChannelCount(); ++c) {
      CDarvoDetectionChannel channel;
      ASSERT_TRUE(channel.Attach(kqv, track.GetDetectionChannelByIndex(c), &track));
      if (!channel.GetAcquire()) continue;
      const double expected = kqv::SearchPinholeDiameter(
          [&](double d) { return channel.CalculateTrackZResolution(d); }, wanted, false);
      EXPECT_NEAR(channel.GetPinholeDiameter(), expected, 1.0) << channel.GetName().str();
      EXPECT_NE(channel.GetPinholeDiameter(), 0.0);
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
  // The Airy search of one channel against its own Airy function.
  CDarvoTrack first;
  ASSERT_TRUE(first.Attach(kqv, Current().GetTrackByIndex(0)));
  BOOL found = FALSE;
  CDarvoDetectionChannel channel;
  ASSERT_TRUE(channel.Attach(kqv, first.GetActiveDetectionChannel(0, &found), &first) && found);
  const double d = CTools::CalcPinholeDiameterFromAiry(&channel, 1.0);
  EXPECT_TRUE(std::fabs(channel.CalculateAiryUnits(d) - 1.0) < 0.05 || d == 10.0 || d == 1000.0) << d;
}

TEST_F(ToolFunctions, WithoutAScanTheWaitEndsAtOnce) { EXPECT_EQ(Tools().WaitForScanEnd(TRUE, 1), 1); }

}  // namespace
}  // namespace kqv::testing
