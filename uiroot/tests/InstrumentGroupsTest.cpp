// The image, focus, laser-line, old dye and microscope commands as a program's controls
// drive them: through the program's distributor, on the scripted host and on
// the real servers with the simulated instrument.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

#include "dataserver/session/testing/DarvoClient.h"
#include "dataserver/session/testing/DarvoRoad.h"
#include "interfaces/automation/IDarvoFluorescenseDatabase.h"
#include "interfaces/automation/IKetraFilterSets.h"
#include "interfaces/automation/IKetraFocus.h"
#include "interfaces/automation/IKetraLaserLines.h"
#include "interfaces/automation/IKetraZfin.h"
#include "interfaces/automation/Kqv7VbaEnums.h"
#include "uiroot/groups/olddye/OldDyeDatabaseCommandGroup.h"
#include "uiroot/testing/RequeryClient.h"
#include "uiroot/framework/LateCall.h"
#include "uiroot/tests/HostedRoot.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/WinHelp.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"

namespace frontis::testing {
namespace {

namespace road = yrel::session::testing;

// Builds the text expected of "FocusDrive.PositionMicrons": 12.5 gives "12.50 µm". The result is
// compared with UTF-8 text from the distributor, so the literal's "µ" must stay UTF-8 as well.
std::string Micrometres(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f µm", value);
  return text;
}

// Searching backwards from position 0 can match at the start alone, so "Laserlines." is not found
// in "BeamPath.Laserlines.Line1.Acquire".
bool HasPrefix(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

// ---- without the host's hardware and recording ----

class GroupsOnTheScriptedHost : public HostedRoot {};

// Walks the distributor's table, sorts the commands into groups by prefix and asks each of those
// for its state and values while the scripted host has no hardware or recording to offer. The
// counts pin down which commands are served; the rest checks the refusals, the default wavelength
// range and the dialogs.
TEST_F(GroupsOnTheScriptedHost, EveryCommandAnswersWithoutTheHostsObjects) {
  // Set before Start, because Start already performs the first configuration load.
  FakeAutomationHost::Script().loggedIn = true;
  Start("-offline");
  std::map<std::string, int> served;
  for (int i = 0; i < distributor.GetServedCount(); ++i) {
    CSmallString name;
    ASSERT_TRUE(distributor.GetServedName(i, name));
    const std::string command(name);
    const char* group = nullptr;
    // The loop has no break, which is harmless because no two of these prefixes can start the same
    // name. A new prefix that begins with another one would make the later entry win.
    for (const char* prefix : {"Image.", "DeviceInfo.Help", "ZFIN.", "FocusDrive.", "Stage.", "BeamPath.Laserlines.",
                               "Bleach.Laserlines.", "Laserlines.", "OldDyeDatabase.", "Microscope.", "Macro."})
      if (HasPrefix(command, prefix)) group = prefix;
    // Commands of groups outside the list are neither counted nor asked.
    if (!group) continue;
    ++served[group];
    const LONG handle = Handle(command);
    VARIANT_BOOL flag = VARIANT_FALSE;
    LONG number = 0;
    double value = 0;
    BSTR text = nullptr;
    EXPECT_EQ(distributor.IsVisible(handle, &flag), S_OK) << command;
    EXPECT_EQ(distributor.IsEnabled(handle, &flag), S_OK) << command;
    EXPECT_EQ(distributor.IsChecked(handle, &flag), S_OK) << command;
    // The results of the value calls are not checked, since a command need not have a value of
    // each kind; they must merely return without the host's objects. The three state questions
    // above must succeed for each command.
    distributor.GetLongValue(handle, &number);
    distributor.GetDoubleValue(handle, &value);
    distributor.GetStringValue(handle, &text);
    SysFreeString(text);
    distributor.GetListSize(handle, &number);
  }
  // Comparing whole maps also fails when a group is missing altogether. The 25 beam path commands,
  // for example, are four for each of six lines (Excitation, Wavelength, Acquire, LaserOn) and the
  // wavelength list. Adding or removing a command in one of these groups means changing its number
  // here.
  EXPECT_EQ(served, (std::map<std::string, int>{{"Image.", 3}, {"DeviceInfo.Help", 1}, {"ZFIN.", 2},
                                                {"FocusDrive.", 1}, {"Stage.", 1}, {"BeamPath.Laserlines.", 25},
                                                {"Bleach.Laserlines.", 25}, {"Laserlines.", 4},
                                                {"OldDyeDatabase.", 5}, {"Microscope.", 59},
                                                {"Macro.", 45}}));
  // Without hardware the z-drive and line commands are hidden and refuse.
  for (const char* name : {"ZFIN.Calibration", "ZFIN.Leveling", "BeamPath.Laserlines.Line1.Excitation",
                           "Bleach.Laserlines.Line1.Acquire", "Laserlines.Selection"})
    EXPECT_FALSE(Visible(name)) << name;
  EXPECT_EQ(Execute("ZFIN.Leveling"), E_FAIL);
  EXPECT_EQ(Execute("BeamPath.Laserlines.Line1.Acquire"), E_FAIL);
  // The range falls back to 400 to 750 nm when the lines cannot be asked.
  double minimum = 0, maximum = 0;
  EXPECT_EQ(distributor.GetMinimum(Handle("Laserlines.WavelengthRange"), &minimum), S_OK);
  EXPECT_EQ(distributor.GetMaximum(Handle("Laserlines.WavelengthRange"), &maximum), S_OK);
  EXPECT_EQ(minimum, 400);
  EXPECT_EQ(maximum, 750);
  // The range command's value is its centre, (400 + 750) / 2 = 575, and the band width is 750 -
  // 400 = 350.
  EXPECT_EQ(DoubleOf("Laserlines.WavelengthRange"), 575);
  EXPECT_EQ(DoubleOf("Laserlines.BandWidth"), 350);
  // The dialogs go to the host.
  FakeAutomationHost::TakeCalls();
  EXPECT_EQ(Execute("Stage.ShowDialog"), S_OK);
  EXPECT_EQ(Execute("Laserlines.LaserPower"), S_OK);
  // This command was found hidden above and still runs when executed: visibility does not block
  // it.
  EXPECT_EQ(Execute("Laserlines.Selection"), S_OK);
  EXPECT_EQ(FakeAutomationHost::TakeCalls(),
            (std::vector<std::string>{"ShowStageControlDialog -1", "ShowLaserDialog -1", "ShowAOTFSelectDialog -1"}));
}

// ---- on the simulated instrument ----

class GroupsOnTheInstrument : public HostedInstrument {
 protected:
  // Set in the constructor, before the fixture's TearDown reads it. TearDown then expects the
  // server libraries to be gone from the process, so an interface kept beyond a test's body would
  // make that test fail.
  GroupsOnTheInstrument() { serversUnload = true; }
  // Calls one of the hardware object's getters, named by member pointer, and queries the answer
  // for the typed interface. The result is null when the getter fails, hands out nothing or the
  // object lacks the interface, so callers test it before use.
  template <class I>
  CComPtr<I> HardwareObject(HRESULT (STDMETHODCALLTYPE IKqvHardware::*member)(IDispatch**), REFIID iid) {
    CComPtr<IDispatch> object;
    CComPtr<I> typed;
    if (SUCCEEDED((hardware->*member)(&object)) && object)
      object->QueryInterface(iid, reinterpret_cast<void**>(&typed.p));
    return typed;
  }
  // A track of the session's recording with illumination lines of these
  // wavelengths (nm) and powers; the host's object of it.
  CComPtr<IDarvoTrack> AddTrack(const char* name, const std::vector<std::pair<LONG, double>>& lines) {
    CComPtr<IDispatch> session;
    EXPECT_EQ(kqv->ExternalDarvoObject(&session), S_OK);
    CComPtr<IDispatch> settings = road::CallObject(session, road::darvo::kRecording);
    CComPtr<IDispatch> trackList = road::CallObject(settings, road::recording::kTracks);
    CComPtr<IDispatch> track = road::CallObject(trackList, road::collection::kAddNew);
    EXPECT_TRUE(track);
    // EXPECT does not stop the function, so without this return the calls below would run on a
    // null track.
    if (!track) return nullptr;
    road::Put(track, road::track::kName, name);
    road::Put(track, road::track::kAcquire, SHORT(-1));
    int n = 0;
    for (const auto& [wavelength, power] : lines) {
      CComPtr<IDispatch> laser =
          road::CallObject(road::CallObject(track, road::track::kIlluminationChannels), road::collection::kAddNew);
      EXPECT_TRUE(laser);
      // The names follow the order of the arguments, not the wavelengths: for {{561, 1}, {405, 2},
      // {488, 3}} the 488 nm line is "L3". Tests later find the channels by these names.
      road::Put(laser, road::illumination::kName, (std::string("L") + std::to_string(++n)).c_str());
      road::Put(laser, road::illumination::kWavelength, static_cast<double>(wavelength));
      road::Put(laser, road::illumination::kPower, power);
      road::Put(laser, road::illumination::kAcquire, true);
    }
    CComPtr<IDarvoTrack> made;
    SHORT found = 0;
    // The track was made through the data server's session and is now looked up through the host's
    // recording, so this also checks that both show the same data.
    EXPECT_EQ(recording->TrackObjectByName(CComBSTR(std::string_view(name)), &found, &made), S_OK);
    return found ? made : nullptr;
  }
  // Finds an illumination channel by the name AddTrack gave it, "L1" onwards; null when the track
  // has no channel of that name.
  CComPtr<IDarvoIlluminationChannel> Line(IDarvoTrack* track, const char* name) {
    CComPtr<IDarvoIlluminationChannel> channel;
    SHORT found = 0;
    track->IlluminationObjectByName(CComBSTR(std::string_view(name)), &found, &channel);
    return found ? channel : nullptr;
  }
  // Makes this the edited track by writing its multiplex order to the root's shared value 1, then
  // pumps so that the groups can take note. It reaches into the root object itself, which works
  // because the root is made in the test's own process.
  void EditTrack(IDarvoTrack* track) {
    LONG order = -1;
    ASSERT_EQ(track->get_MultiplexOrder(&order), S_OK);
    rootObject->Store().SetSharedLong(1, order);
    Pump();
  }
  // Lines count from 1: Edited(2, "Acquire") is "BeamPath.Laserlines.Line2.Acquire".
  static std::string Edited(int k, const char* what) {
    return "BeamPath.Laserlines.Line" + std::to_string(k) + "." + what;
  }
};

TEST_F(GroupsOnTheInstrument, TheFocusTextFollowsTheFocusEventsAndTheZDriveItsKind) {
  CComPtr<IKetraFocus> focus = HardwareObject<IKetraFocus>(&IKqvHardware::KetraFocus, IID_IKetraFocus);
  ASSERT_TRUE(focus);
  double position = 0;
  ASSERT_EQ(focus->get_Position(&position), S_OK);
  EXPECT_EQ(TextOf("FocusDrive.PositionMicrons"), Micrometres(position));
  CComVariant moved(12.5);
  // No move is commanded here, so the new text must come from the event's parameter and not from
  // the drive's position.
  ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(5, "Focus", 1, moved), S_OK);
  Pump();
  EXPECT_EQ(TextOf("FocusDrive.PositionMicrons"), "12.50 µm");
  CComVariant notANumber("13");
  ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(5, "Focus", 1, notANumber), S_OK);
  Pump();
  EXPECT_EQ(TextOf("FocusDrive.PositionMicrons"), "12.50 µm") << "a parameter that is no double keeps the value";
  // A position typed into the field moves the drive there; the drive's events bring the text.
  for (double typed : {-3.0, 5.0}) {
    ASSERT_EQ(distributor.SetDoubleValue(Handle("FocusDrive.PositionMicrons"), typed), S_OK) << typed;
    // The move takes time and its events need the message pump, hence the wait of up to 20
    // seconds. The position read afterwards may differ by 0.06 µm, while the text must agree to
    // both decimals.
    EXPECT_TRUE(PumpUntil([&] { return TextOf("FocusDrive.PositionMicrons") == Micrometres(typed); }, 20000));
    ASSERT_EQ(focus->get_Position(&position), S_OK);
    EXPECT_NEAR(position, typed, 0.06) << "the drive stands where the position was typed";
    EXPECT_EQ(TextOf("FocusDrive.PositionMicrons"), Micrometres(typed));
  }

  CComPtr<IKetraZfin> zfin = HardwareObject<IKetraZfin>(&IKqvHardware::KetraZfin, IID_IKetraZfin);
  ASSERT_TRUE(zfin);
  // Selects the z-drive by number, 0 being the first. A failing call and an unselected drive both
  // count as no drive.
  VARIANT first;
  VariantInit(&first);
  first.vt = VT_I4;
  first.lVal = 0;
  VARIANT_BOOL selected = VARIANT_FALSE;
  const bool exists = SUCCEEDED(zfin->Select(first, &selected)) && selected;
  LONG type = -1;
  if (exists) zfin->ZfinType(&type);
  EXPECT_EQ(Visible("ZFIN.Leveling"), exists);
  // Leveling needs just a z-drive; calibration also needs that drive to be a galvanometer stage.
  EXPECT_EQ(Visible("ZFIN.Calibration"), exists && type == kqv7vba::eTypeGalvoStage);
  EXPECT_TRUE(Enabled("ZFIN.Leveling"));
  // The expected answer depends on the drive: without one the command stays enabled and refuses
  // with E_FAIL.
  EXPECT_EQ(Execute("ZFIN.Leveling"), exists ? S_OK : E_FAIL);
  EXPECT_EQ(Execute("Stage.ShowDialog"), S_OK);
}

TEST_F(GroupsOnTheInstrument, TheCalibrationIsAnnouncedAgainWhenAScanStartsOrEnds) {
  CRequeryClient client(&distributor);
  ASSERT_EQ(client.Bind("ZFIN.Calibration"), S_OK);
  // One event as the host fires it, with the number of change notices it should bring to the bound
  // client.
  struct Case {
    LONG event;
    const char* object;
    LONG property;
    int notices;  // what it adds
  };
  // The table fixes the filter: for event 8 the object may be written "DSP1" or "Dsp1" and the
  // property does not matter, while event 33 needs exactly "ScanControl" with property 1200. The
  // last three rows each miss one condition and must add nothing.
  const Case cases[] = {{8, "DSP1", 0, 1}, {8, "Dsp1", 3, 1}, {33, "ScanControl", 1200, 1},
                        {33, "scancontrol", 1200, 0}, {33, "ScanControl", 1201, 0}, {8, "Dsp2", 0, 0}};
  for (const Case& c : cases) {
    // Notices accumulate over the rows and include those from binding, so each row is judged by
    // the difference.
    const int before = client.Of("ZFIN.Calibration").notices;
    CComVariant none;
    ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(c.event, c.object, c.property, none), S_OK);
    Pump();
    EXPECT_EQ(client.Of("ZFIN.Calibration").notices - before, c.notices) << c.event << " " << c.object;
  }
}

TEST_F(GroupsOnTheInstrument, TheCalibrationIsDisabledWhileAScanRunsAndEnabledAgainAtItsEnd) {
  if (!Visible("ZFIN.Calibration")) GTEST_SKIP() << "the instrument's z-drive is no galvanometer stage";
  CComPtr<IKetraZfin> zfin = HardwareObject<IKetraZfin>(&IKqvHardware::KetraZfin, IID_IKetraZfin);
  ASSERT_TRUE(zfin);
  VARIANT_BOOL calibratable = VARIANT_FALSE;
  // The command's state at rest follows this property of the drive, so the test compares with it
  // instead of assuming true.
  ASSERT_EQ(zfin->GetIsManuellCalibratable(&calibratable), S_OK);
  CRequeryClient client(&distributor);
  ASSERT_EQ(client.Bind("ZFIN.Calibration"), S_OK);
  EXPECT_EQ(Enabled("ZFIN.Calibration"), calibratable != VARIANT_FALSE);
  CComPtr<IDarvoRecordingDoc> document;
  ASSERT_EQ(kqv->StartContinuousScan(&document), S_OK);
  // StartContinuousScan can return before the scan is under way; the event is fired only once the
  // scan control reports it as running, since the command is expected to find a scan when asked.
  ASSERT_TRUE(PumpUntil([&] { return Scanning(); }, 20000));
  CComVariant none;
  ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(33, "ScanControl", 1200, none), S_OK);
  Pump();
  EXPECT_FALSE(Enabled("ZFIN.Calibration")) << "not while the scan runs";
  // Taken while the scan runs, after its start has been announced, so that a higher number later
  // can only come from what follows.
  const int notices = client.Of("ZFIN.Calibration").notices;
  scan->StopScan();
  ASSERT_TRUE(PumpUntil([&] { return !Scanning(); }, 20000));
  // The scan has to be over before this event, because the command is asked for its state again
  // right afterwards. A greater count is enough, which leaves room for notices that the real scan
  // brings by itself.
  ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(8, "Dsp1", 0, none), S_OK);
  Pump();
  EXPECT_GT(client.Of("ZFIN.Calibration").notices, notices) << "announced at the scan end";
  EXPECT_EQ(Enabled("ZFIN.Calibration"), calibratable != VARIANT_FALSE);
}

TEST_F(GroupsOnTheInstrument, TheEditedTracksLinesAreItsFirstSixByWavelengthWithTheirValues) {
  // Seven lines with a wavelength (two of 488 nm) and one without.
  CComPtr<IDarvoTrack> track = AddTrack(
      "Lines", {{633, 1}, {488, 10}, {0, 2}, {543, 3}, {458, 4}, {488, 20}, {405, 5}, {561, 6}});
  ASSERT_TRUE(track);
  rootObject->Store().SetSharedLong(1, 99);  // the detectors chose the first track at login; no such track
  Pump();
  for (int k = 1; k <= 6; ++k) EXPECT_FALSE(Visible(Edited(k, "Excitation"))) << "no track chosen";
  EXPECT_TRUE(DoubleList("BeamPath.Laserlines.Wavelength").empty());

  EditTrack(track);
  const char* const texts[] = {"405 nm", "458 nm", "488 nm", "488 nm", "543 nm", "561 nm"};
  // The powers tell the two 488 nm lines apart: 10 was added before 20 and must stay before it, so
  // the sorting has to be stable.
  const double powers[] = {5, 4, 10, 20, 3, 6};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_TRUE(Visible(Edited(k, "Excitation"))) << k;
    EXPECT_EQ(TextOf(Edited(k, "Wavelength")), texts[k - 1]) << k;
    EXPECT_DOUBLE_EQ(DoubleOf(Edited(k, "Excitation")), powers[k - 1]) << "equal wavelengths keep their order";
    EXPECT_TRUE(Checked(Edited(k, "Acquire"))) << k;
  }
  // The list counts every acquired line, the seventh too.
  EXPECT_EQ(DoubleList("BeamPath.Laserlines.Wavelength"), (std::vector<double>{405, 458, 488, 488, 543, 561, 633}));
  double minimum = 0, maximum = 0;
  EXPECT_EQ(distributor.GetMinimum(Handle(Edited(1, "Excitation")), &minimum), S_OK);
  EXPECT_EQ(distributor.GetMaximum(Handle(Edited(1, "Excitation")), &maximum), S_OK);
  EXPECT_EQ(minimum, 0.05);
  EXPECT_EQ(maximum, 100.0);

  // Toggling line 2 (458 nm, channel L5) and setting line 1's power write the channels.
  ASSERT_EQ(Execute(Edited(2, "Acquire")), S_OK);
  VARIANT_BOOL acquire = VARIANT_TRUE;
  ASSERT_EQ(Line(track, "L5")->get_Acquire(&acquire), S_OK);
  EXPECT_EQ(acquire, VARIANT_FALSE);
  // Executing the command a second time switches the line back on, which shows that it toggles
  // rather than clears.
  ASSERT_EQ(Execute(Edited(2, "Acquire")), S_OK);
  ASSERT_EQ(Line(track, "L5")->get_Acquire(&acquire), S_OK);
  EXPECT_EQ(acquire, VARIANT_TRUE);
  ASSERT_EQ(distributor.SetDoubleValue(Handle(Edited(3, "Excitation")), 33.0), S_OK);
  double power = 0;
  ASSERT_EQ(Line(track, "L2")->get_Power(&power), S_OK);
  EXPECT_DOUBLE_EQ(power, 33.0);

  // The laser state indicators follow the hardware's line state.
  CComPtr<IKetraLaserLines> lines =
      HardwareObject<IKetraLaserLines>(&IKqvHardware::KetraLaserLines, IID_IKetraLaserLines);
  ASSERT_TRUE(lines);
  VARIANT_BOOL on = VARIANT_FALSE;
  // The expectation is taken from the hardware itself: a failed question counts as a laser that is
  // off.
  const bool answered = SUCCEEDED(lines->IsLaserOn(488, &on));
  EXPECT_EQ(Checked(Edited(3, "LaserOn")), answered && on);
  LONG low = 0, high = 0;
  // Uses the same fallback as the group, 400 or 750 nm for whichever limit the hardware does not
  // give.
  const double expectLow = SUCCEEDED(lines->GetPossibleWavelengthMin(&low)) ? low : 400;
  const double expectHigh = SUCCEEDED(lines->GetPossibleWavelengthMax(&high)) ? high : 750;
  EXPECT_EQ(DoubleOf("Laserlines.BandWidth"), expectHigh - expectLow);
}

TEST_F(GroupsOnTheInstrument, TheBleachTracksAcquiredLinesAreListedInWavelengthOrder) {
  // Lines 1 (405 nm) and 3 (561 nm) in wavelength order are acquired.
  CComPtr<IDarvoTrack> made = AddTrack("Bleach", {{561, 1}, {405, 2}, {488, 3}});
  ASSERT_TRUE(made);
  // "L3" is the 488 nm line, the second by wavelength. Switching it off leaves a gap between two
  // acquired lines.
  ASSERT_EQ(Line(made, "L3")->put_Acquire(VARIANT_FALSE), S_OK);
  if (FAILED(made->put_IsBleachTrack(VARIANT_TRUE))) GTEST_SKIP() << "the recording keeps bleach tracks apart";
  CComPtr<IDarvoTrack> bleach;
  SHORT found = 0;
  ASSERT_EQ(recording->TrackObjectBleach(&found, &bleach), S_OK);
  ASSERT_TRUE(found && bleach) << "the host finds the bleach track";
  // The track was changed directly through its interfaces, so the groups are told by the host's
  // event before they are asked.
  DataChanged();
  EXPECT_EQ(TextOf("Bleach.Laserlines.Line1.Wavelength"), "405 nm");
  EXPECT_EQ(TextOf("Bleach.Laserlines.Line3.Wavelength"), "561 nm");
  EXPECT_FALSE(Checked("Bleach.Laserlines.Line2.Acquire"));
  EXPECT_FALSE(Visible("Bleach.Laserlines.Line4.Excitation"));
  EXPECT_EQ(DoubleList("Bleach.Laserlines.Wavelength"), (std::vector<double>{405, 561}));
}

TEST_F(GroupsOnTheInstrument, ARatioTrackAsEditedTrackHidesEveryLine) {
  CComPtr<IDarvoTrack> track = AddTrack("Ratio", {{488, 10}, {543, 3}});
  ASSERT_TRUE(track);
  EditTrack(track);
  // Shows that the lines are visible for an ordinary track, so that their vanishing below is due
  // to the ratio flag.
  ASSERT_TRUE(Visible(Edited(1, "Excitation")));
  if (FAILED(track->put_IsRatioTrack(VARIANT_TRUE))) GTEST_SKIP() << "the recording keeps ratio tracks apart";
  EditTrack(track);
  // The track's order has not changed, so EditTrack writes the value that is already there. The
  // explicit notice makes the groups look at the track again, whether or not an equal value is
  // announced.
  rootObject->Store().NotifySharedValue(1);
  Pump();
  for (const char* what : {"Excitation", "Wavelength", "Acquire", "LaserOn"})
    EXPECT_FALSE(Visible(Edited(1, what))) << what;
  EXPECT_TRUE(DoubleList("BeamPath.Laserlines.Wavelength").empty());
}

TEST_F(GroupsOnTheInstrument, TheImageAndHelpCommandsAnswerFromTheRealHost) {
  // The simulated instrument scans and correlates: the help file of both.
  yrel::platform::TakeHelpCalls();
  EXPECT_EQ(Execute("DeviceInfo.Help"), S_OK);
  const std::vector<yrel::platform::HelpCall> calls = yrel::platform::TakeHelpCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].file, "Kqv_Cirvexon.hlp");
  EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_FINDER));
  // The status window shows and hides, and the check follows it.
  ASSERT_EQ(Execute("Image.ScanInfo"), S_OK);
  EXPECT_TRUE(Checked("Image.ScanInfo"));
  ASSERT_EQ(Execute("Image.ScanInfo"), S_OK);
  EXPECT_FALSE(Checked("Image.ScanInfo"));
  EXPECT_EQ(Execute("Image.CloseAllWindows"), S_OK) << "no image window holds unsaved data";
}

TEST_F(GroupsOnTheInstrument, TheOldDyeListsShowTheFluorescenceTableRowByRow) {
  // The group's lists first: the data server keeps one open table, so the
  // test's own cursor below takes the group's place.
  const std::vector<std::string> names = List("OldDyeDatabase.Name");
  const std::vector<std::string> excitation = List("OldDyeDatabase.Excitation1");
  const std::vector<std::string> emission = List("OldDyeDatabase.Emission2");
  LONG selected = 0;
  EXPECT_EQ(distributor.GetLongValue(Handle("OldDyeDatabase.Name"), &selected), S_OK);
  // No dye is chosen at first, which the list reports as -1 and not as row 0.
  EXPECT_EQ(selected, -1);
  CComPtr<IDispatch> object;
  ASSERT_EQ(kqv->OpenFluorescenceDatabase(CComBSTR(std::string_view("")),
                                          CComBSTR(std::string_view("Select * FROM [Fluorescence]")), &object),
            S_OK);
  CComPtr<IDarvoFluorescenseDatabase> table;
  ASSERT_EQ(object->QueryInterface(IID_IDarvoFluorescenseDatabase, reinterpret_cast<void**>(&table.p)), S_OK);
  LONG rows = 0;
  ASSERT_EQ(table->Count(&rows), S_OK);
  ASSERT_GT(rows, 0) << "the installed database has dyes";
  // Checked with ASSERT because the loop below uses the table's row number as index into the
  // lists.
  ASSERT_EQ(names.size(), static_cast<size_t>(rows));
  ASSERT_EQ(excitation.size(), static_cast<size_t>(rows));
  for (LONG i = 0; i < rows; ++i) {
    VARIANT_BOOL selected = VARIANT_FALSE;
    ASSERT_EQ(table->Select(i, &selected), S_OK);
    CComBSTR name;
    LONG from = 0, to = 0, from2 = 0, to2 = 0;
    table->get_Name(&name);
    table->get_Excitation1From(&from);
    table->get_Excitation1To(&to);
    table->get_Emission2From(&from2);
    table->get_Emission2To(&to2);
    EXPECT_EQ(names[i], yrel::com::BstrToUtf8(name)) << i;
    CCommandText range;
    // The expected text comes from the group's own formatter. What is checked here is therefore
    // which columns feed which list and in which row, not the look of a range.
    COldDyeDatabaseCommandGroup::FormatRange(from, to, range);
    EXPECT_EQ(excitation[i], std::string(range)) << i;
    COldDyeDatabaseCommandGroup::FormatRange(from2, to2, range);
    EXPECT_EQ(emission[i], std::string(range)) << i;
  }
}

}  // namespace
}  // namespace frontis::testing

namespace frontis::testing {
namespace {

// ---- the stand on the simulated instrument ----

class MicroscopeOnTheInstrument : public HostedInstrument {
 protected:
  MicroscopeOnTheInstrument() { serversUnload = true; }
  // An ASSERT that fails in the base SetUp ends that function alone, so this one asks for fatal
  // failures before it uses `kqv`. After taking the stand's interfaces it records the stored
  // configurations and the buttons, which TearDown compares with.
  void SetUp() override {
    HostedInstrument::SetUp();
    if (HasFatalFailure()) return;
    CComPtr<IUnknown> unknown;
    ASSERT_EQ(kqv->GetIMicroscopeController(&unknown), S_OK);
    ASSERT_EQ(unknown->QueryInterface(IID_IMicroscopeController, reinterpret_cast<void**>(&controller.p)), S_OK);
    ASSERT_EQ(controller->get_MicroscopeInfo(&info), S_OK);
    ASSERT_EQ(controller->get_MicroscopeCtl(&ctl), S_OK);
    ASSERT_EQ(controller->get_MicroscopeSettings(&settings), S_OK);
    // What the stand and the host keep beyond the test, to be put back.
    storedBefore = StoredConfigurations();
    for (LONG i = 0; i < kButtons; ++i) buttonsBefore.push_back({ConfigButtonName(i), ConfigButtonCaption(i)});
  }
  // Puts back what the test changed: configurations that were not there before are deleted, and
  // buttons that differ get their old name and caption. This has to happen while `settings` and
  // `kqv` are still held. After a SetUp that stopped early `settings` is null or `buttonsBefore`
  // is short, and the loops then do correspondingly less.
  void TearDown() override {
    if (settings)
      for (const std::string& name : StoredConfigurations())
        if (std::find(storedBefore.begin(), storedBefore.end(), name) == storedBefore.end())
          EXPECT_EQ(settings->DeleteMicroscopeSettings(CComBSTR(std::string_view(name))), S_OK) << name;
    for (LONG i = 0; i < static_cast<LONG>(buttonsBefore.size()); ++i)
      if (buttonsBefore[i].first != "<none>" &&
          (buttonsBefore[i].first != ConfigButtonName(i) || buttonsBefore[i].second != ConfigButtonCaption(i)))
        SetConfigButton(i, buttonsBefore[i].first.c_str(), buttonsBefore[i].second.c_str());
    // These members outlive TearDown, but the base frees the libraries and ends COM there, so the
    // pointers must be released now.
    settings.Release();
    ctl.Release();
    info.Release();
    controller.Release();
    HostedInstrument::TearDown();
  }
  // Asks the stand for the kind of one component, named by member pointer. A failed call and the
  // kind "not available" both mean that the stand lacks it.
  bool Exists(HRESULT (STDMETHODCALLTYPE IMicroscopeInfo::*member)(CtlKind*)) {
    CtlKind kind = eMicroKindNotAvailable;
    return SUCCEEDED((info->*member)(&kind)) && kind != eMicroKindNotAvailable;
  }
  // Lists the names in the stand's own order, which the configuration list of the commands shares;
  // a position found here can therefore be passed to Select.
  std::vector<std::string> StoredConfigurations() {
    std::vector<std::string> names;
    LONG count = 0;
    settings->MicroscopeSettingsCount(&count);
    for (LONG i = 0; i < count; ++i) {
      CComBSTR name;
      settings->MicroscopeSettingsName(i, &name);
      names.push_back(yrel::com::BstrToUtf8(name));
    }
    return names;
  }
  bool Stored(const std::string& name) {
    for (const std::string& stored : StoredConfigurations())
      if (stored == name) return true;
    return false;
  }
  // The host's configuration buttons, through its tool object.
  std::string ConfigButtonName(LONG index) { return ConfigButtonValue(u"MicroscopeConfigButtonName", index); }
  std::string ConfigButtonCaption(LONG index) { return ConfigButtonValue(u"MicroscopeConfigButtonCaption", index); }
  std::string ConfigButtonValue(const char16_t* property, LONG index) {
    CComPtr<IDispatch> tools;
    CComVariant name;
    if (!kqv || FAILED(kqv->Tools(&tools)) ||
        FAILED(LateCall(tools, property, DISPATCH_PROPERTYGET, {CComVariant(index)}, &name)) || name.vt != VT_BSTR)
      return "<none>";
    return yrel::com::BstrToUtf8(name.bstrVal);
  }
  // Binds a button behind the group's back, straight in the host. The ASSERTs end this helper
  // alone, so tests wrap the call in ASSERT_NO_FATAL_FAILURE.
  void SetConfigButton(LONG index, const char* name, const char* caption) {
    CComPtr<IDispatch> tools;
    ASSERT_EQ(kqv->Tools(&tools), S_OK);
    ASSERT_EQ(LateCall(tools, u"MicroscopeConfigButtonName", DISPATCH_PROPERTYPUT,
                       {CComVariant(index), CComVariant(name)}, nullptr),
              S_OK);
    ASSERT_EQ(LateCall(tools, u"MicroscopeConfigButtonCaption", DISPATCH_PROPERTYPUT,
                       {CComVariant(index), CComVariant(caption)}, nullptr),
              S_OK);
  }
  HRESULT Select(const std::string& name, LONG index) { return distributor.ExecuteListSelection(Handle(name), index); }
  // Enters a name in the text field of the configuration list. It need not be a stored one: Save
  // creates it, and Restore reports it when it is missing.
  HRESULT TypeName(const char* name) {
    return distributor.SetStringValue(Handle("Microscope.Configuration.List"), CComBSTR(std::string_view(name)));
  }
  // Returns the messages shown since the log was last emptied, and empties it again. Other host
  // calls in the log are dropped with it, so a test that needs those must take them first.
  std::vector<std::string> Messages() {
    std::vector<std::string> shown;
    for (const std::string& call : FakeAutomationHost::TakeCalls())
      if (HasPrefix(call, "Tools.DisplayMessage")) shown.push_back(call);
    return shown;
  }

  // The host counts buttons from 0 and the commands from 1: index 0 is Button1 and index 7 is
  // Button8.
  static constexpr LONG kButtons = 8;
  std::vector<std::string> storedBefore;
  std::vector<std::pair<std::string, std::string>> buttonsBefore;
  CComPtr<IMicroscopeController> controller;
  CComPtr<IMicroscopeInfo> info;
  CComPtr<IMicroscopeCtl> ctl;
  CComPtr<IMicroscopeSettings> settings;
};

// Compares the visibility of component commands with what the stand reports about itself, so the
// test holds for any equipment of the stand.
TEST_F(MicroscopeOnTheInstrument, EachComponentCommandIsShownWhenTheStandHasIt) {
  struct Case {
    const char* command;
    HRESULT (STDMETHODCALLTYPE IMicroscopeInfo::*kind)(CtlKind*);
  };
  const Case cases[] = {
      {"Microscope.Objective", &IMicroscopeInfo::get_ObjectiveRevolverKind},
      {"Microscope.Reflector", &IMicroscopeInfo::get_ReflectorTurretKind},
      {"Microscope.ReflectedLight.On", &IMicroscopeInfo::get_RefLightLampKind},
      {"Microscope.ReflectedLight.Shutter", &IMicroscopeInfo::get_RefLightShutterKind},
      {"Microscope.ReflectedLight.Aperture", &IMicroscopeInfo::get_RefLightApertureKind},
      {"Microscope.TransmittedLight.Intensity", &IMicroscopeInfo::get_TransLightLampKind},
      {"Microscope.TransmittedLight.FilterList", &IMicroscopeInfo::get_TransLightFilterKind},
      {"Microscope.TransmittedLight.FieldStop", &IMicroscopeInfo::get_TransLightFieldStopKind},
      {"Microscope.ReflectedLightHBO.Hours", &IMicroscopeInfo::get_RefLightHBOLampKind},
      {"Microscope.TransmittedLightHBO.ActiveLevel2", &IMicroscopeInfo::get_TransLightHBOLampKind},
      {"Microscope.Condensor.FrontLensSwitch", &IMicroscopeInfo::get_CondensorFrontLensKind},
      {"Microscope.Condensor.Aperture", &IMicroscopeInfo::get_CondensorApertureKind},
      {"Microscope.Condensor.Filter", &IMicroscopeInfo::get_CondensorFilterKind},
      {"Microscope.TubeLens", &IMicroscopeInfo::get_TubeLensKind},
  };
  for (const Case& c : cases) EXPECT_EQ(Visible(c.command), Exists(c.kind)) << c.command;
  // The simple form of the reflected light is for a stand that has the shutter but neither the
  // ordinary lamp nor the HBO lamp.
  const bool simple = Exists(&IMicroscopeInfo::get_RefLightShutterKind) &&
                      !Exists(&IMicroscopeInfo::get_RefLightLampKind) &&
                      !Exists(&IMicroscopeInfo::get_RefLightHBOLampKind);
  EXPECT_EQ(Visible("Microscope.ReflectedLightSimple"), simple);
  EXPECT_EQ(Visible("Microscope.ReflectedLight.ShutterSimple"), simple);
  for (const char* always : {"Microscope.Configuration.List", "Microscope.Configuration.Save",
                             "Microscope.Configuration.Delete", "Microscope.Configuration.Restore"})
    EXPECT_TRUE(Visible(always)) << always;
}

TEST_F(MicroscopeOnTheInstrument, ConfigurationsAreSavedAskedOverRestoredAndDeletedWithTheirButtons) {
  ASSERT_EQ(TypeName("Cfg A"), S_OK);
  // Clears the log, so that the empty message list below speaks for this save alone.
  FakeAutomationHost::TakeCalls();
  ASSERT_EQ(Execute("Microscope.Configuration.Save"), S_OK);
  EXPECT_TRUE(Stored("Cfg A"));
  EXPECT_TRUE(Messages().empty()) << "a new name is saved without asking";
  EXPECT_EQ(List("Microscope.Configuration.List"), StoredConfigurations());
  EXPECT_EQ(TextOf("Microscope.Configuration.List"), "Cfg A") << "the saved name is selected";

  // Over an existing name: asked first; cancel keeps it, the list is rebuilt all the same.
  yrel::platform::AnswerEveryCall(IDCANCEL);
  ASSERT_EQ(Execute("Microscope.Configuration.Save"), S_OK);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Tools.DisplayMessage 3 'Overwrite this Configuration:\nCfg A'"}));
  yrel::platform::AnswerEveryCall(IDOK);

  // A second one, bound to buttons 3 and 5.
  ASSERT_EQ(TypeName("Cfg B"), S_OK);
  ASSERT_EQ(Execute("Microscope.Configuration.Save"), S_OK);
  const std::vector<std::string> stored = StoredConfigurations();
  LONG b = -1;
  // The new name's position is looked up because the stand's order decides it, not the order of
  // saving.
  for (size_t i = 0; i < stored.size(); ++i)
    if (stored[i] == "Cfg B") b = static_cast<LONG>(i);
  ASSERT_GE(b, 0);
  // Button index 2 is Button3 and 4 is Button5. A binding takes three steps in this order: choose
  // the button, choose the configuration, then apply.
  for (LONG button : {2, 4}) {
    ASSERT_EQ(Select("Microscope.Configuration.Buttons", button), S_OK);
    ASSERT_EQ(Select("Microscope.Configuration.ButtonList", b), S_OK);
    ASSERT_EQ(Execute("Microscope.Configuration.ButtonApply"), S_OK);
    EXPECT_EQ(ConfigButtonName(button), "Cfg B");
  }
  EXPECT_EQ(TextOf("Microscope.Configuration.Button3"), "Cfg B");
  // "n.n" is what the command shows for a button that has no configuration.
  EXPECT_EQ(TextOf("Microscope.Configuration.Button1"), "n.n");
  EXPECT_TRUE(Enabled("Microscope.Configuration.Button5"));
  EXPECT_FALSE(Enabled("Microscope.Configuration.Button1"));
  // A button bound to the other configuration, which must survive the deletion of "Cfg B".
  ASSERT_NO_FATAL_FAILURE(SetConfigButton(0, "Cfg A", "A"));

  // A button restores its configuration and selects it.
  ASSERT_EQ(Execute("Microscope.Configuration.Button3"), S_OK);
  EXPECT_EQ(TextOf("Microscope.Configuration.List"), "Cfg B");

  // Deleting "Cfg B" clears the buttons that named it, and only those.
  FakeAutomationHost::TakeCalls();
  // Delete works on the selected configuration, and that is "Cfg B" since Button3 restored it.
  ASSERT_EQ(Execute("Microscope.Configuration.Delete"), S_OK);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Tools.DisplayMessage 3 'Delete this Configuration:\nCfg B'"}));
  EXPECT_FALSE(Stored("Cfg B"));
  EXPECT_EQ(ConfigButtonName(2), "");
  EXPECT_EQ(ConfigButtonName(4), "");
  EXPECT_EQ(ConfigButtonName(0), "Cfg A");

  // A button whose configuration went elsewhere reports it and is deleted.
  ASSERT_NO_FATAL_FAILURE(SetConfigButton(6, "Gone", "Gone"));
  FakeAutomationHost::TakeCalls();
  // The command itself succeeds even though the configuration is missing; the user learns of it by
  // the message, and the button is emptied.
  EXPECT_EQ(Execute("Microscope.Configuration.Button7"), S_OK);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Tools.DisplayMessage 1 'Configuration to load must exist:\nGone'"}));
  EXPECT_EQ(ConfigButtonName(6), "");
  // A button without a configuration does nothing.
  EXPECT_EQ(Execute("Microscope.Configuration.Button8"), S_OK);
  EXPECT_TRUE(Messages().empty());
  // Restoring a name that is not stored reports it.
  ASSERT_EQ(TypeName("Nowhere"), S_OK);
  EXPECT_EQ(Execute("Microscope.Configuration.Restore"), S_OK);
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"Tools.DisplayMessage 1 'Configuration to load must exist:\nNowhere'"}));
}

TEST_F(MicroscopeOnTheInstrument, TheTubeSliderCommandsMoveTheSliderAndShowItsPosition) {
  CComPtr<IKqvInfo> host;
  ASSERT_EQ(kqv->Info(&host), S_OK);
  LONG state = 0, kind = 0;
  SHORT known = 0;
  // The first question only finds out whether there is a slider at all.
  if (FAILED(host->GetSystemState(&state, &kind, &known))) GTEST_SKIP() << "the instrument has no tube slider";
  struct Case {
    const char* command;
    LONG state;
  };
  const Case cases[] = {{"Microscope.ModeVIS", 3}, {"Microscope.ModeKQV", 1}};
  for (const Case& c : cases) {
    SHORT done = 0;
    // Tries the position directly first, so that one which this slider cannot take is passed over.
    if (FAILED(host->SetSystemState(c.state, &done)) || !done) continue;  // a position the slider lacks
    // Moves the slider to the other entry's position, so that the command has something to do: for
    // entry 0 the index is (0 + 1) % 2 = 1, for entry 1 it is (1 + 1) % 2 = 0.
    ASSERT_EQ(host->SetSystemState(cases[(&c - cases + 1) % 2].state, &done), S_OK);
    EXPECT_EQ(Execute(c.command), S_OK) << c.command;
    ASSERT_EQ(host->GetSystemState(&state, &kind, &known), S_OK);
    EXPECT_EQ(state, c.state) << c.command;
    EXPECT_TRUE(Checked(c.command)) << c.command;
  }
}

// The simulated instrument's splitters carry names of their own ("Eyepiece
// Splitter", "TV Splitter"), not the host's beam-splitter names: the
// scripted tool object names them.
class MicroscopeWithScriptedSplitterNames : public MicroscopeOnTheInstrument {
 protected:
  // The base SetUp hands this flag to the host's script, so it must be set in the constructor.
  MicroscopeWithScriptedSplitterNames() { scriptedTools = true; }
  std::vector<LONG> MirrorsFollowTheSliderState();
};

// The slider is put in each state, then its state event comes: only the
// eyepiece and the TV port move the splitters. Answers the states reached.
std::vector<LONG> MicroscopeWithScriptedSplitterNames::MirrorsFollowTheSliderState() {
  std::vector<LONG> reached;
  CComPtr<IKqvInfo> host;
  EXPECT_EQ(kqv->Info(&host), S_OK);
  if (!host) return reached;
  // Gives two of the host's channels the names that this stand's splitters really have, so that
  // the group's lookup by name finds them.
  FakeAutomationHost::Script().beamSplitterNames = {{kqv7vba::eChannelNDD3, "Eyepiece Splitter"},
                                                    {kqv7vba::eTransmissionChannel, "TV Splitter"}};
  CComPtr<IDispatch> object;
  EXPECT_EQ(hardware->KetraFilterSets(&object), S_OK);
  CComPtr<IKetraFilterSets> sets;
  if (!object || FAILED(object->QueryInterface(IID_IKetraFilterSets, reinterpret_cast<void**>(&sets.p)))) {
    ADD_FAILURE() << "no filter sets";
    return reached;
  }
  // Selects the named splitter and reads where it stands; -1 means that it could not be selected
  // or read. Selecting changes the shared `sets` object, so the name is selected anew for each
  // reading.
  auto position = [&](const char* set) {
    VARIANT_BOOL selected = VARIANT_FALSE;
    LONG at = -1;
    if (SUCCEEDED(sets->Select(CComVariant(set), &selected)) && selected) sets->get_FilterSetPosition(&at);
    return at;
  };
  // Moves a splitter and waits until it reports the position, since the case that follows relies
  // on a settled start.
  auto put = [&](const char* set, LONG at) {
    VARIANT_BOOL selected = VARIANT_FALSE;
    EXPECT_EQ(sets->Select(CComVariant(set), &selected), S_OK);
    EXPECT_NE(selected, VARIANT_FALSE) << set;
    EXPECT_EQ(sets->put_FilterSetPosition(at), S_OK);
    EXPECT_TRUE(PumpUntil([&] { return position(set) == at; }, 20000)) << set;
  };
  struct Case {
    // `nt1` is the expected position of the eyepiece splitter and `nt2` that of the TV splitter.
    LONG state;
    LONG nt1, nt2;  // where the splitters stand afterwards
  };
  // Every case starts from 3 and 2. The first slider state must leave them so, while the other two
  // must bring the splitters to 2 and 3.
  const Case cases[] = {{kqv7vba::eSystemKqvPos, 3, 2}, {kqv7vba::eSystemVisPos, 2, 3}, {kqv7vba::eSystemTVPos, 2, 3}};
  for (const Case& c : cases) {
    put("Eyepiece Splitter", 3);
    put("TV Splitter", 2);
    SHORT done = 0, known = 0;
    LONG state = 0, kind = 0;
    if (FAILED(host->SetSystemState(c.state, &done)) || !done) continue;  // a position the slider lacks
    // Accepting the move is not enough: the slider must also report the state, or the case is
    // passed over.
    if (FAILED(host->GetSystemState(&state, &kind, &known)) || state != c.state) continue;
    // Skipped states are missing from the answer, and the tests compare the whole list, so a state
    // that can no longer be reached does not go unnoticed.
    reached.push_back(c.state);
    CComVariant none;
    // Setting the slider is one thing and telling the group another: the splitters are expected to
    // move on this event, which carries no object name.
    EXPECT_EQ(FakeAutomationHost::FirePropertyEvent(19, "", 0, none), S_OK);
    Pump();
    EXPECT_TRUE(PumpUntil([&] { return position("Eyepiece Splitter") == c.nt1 && position("TV Splitter") == c.nt2; }, 20000))
        << c.state << ": " << position("Eyepiece Splitter") << ", " << position("TV Splitter");
  }
  return reached;
}

TEST_F(MicroscopeWithScriptedSplitterNames, TheEyepieceAndTvPositionsPutBothBeamSplittersOnTheirLastMirror) {
  // This stand has the correlation unit on its side port and no TV position.
  EXPECT_EQ(MirrorsFollowTheSliderState(), (std::vector<LONG>{kqv7vba::eSystemKqvPos, kqv7vba::eSystemVisPos}));
}

// The same stand without the correlation unit: the pair of slider positions
// that led to it leads to the TV port.
class MicroscopeWithoutFcsUnit : public MicroscopeWithScriptedSplitterNames {
 protected:
  // The base installs the instrument first, then its database is changed and closed before a
  // test's SetUp starts the servers on it. The statement has no condition and so clears the unit
  // in all rows of the table.
  static void SetUpTestSuite() {
    MicroscopeWithScriptedSplitterNames::SetUpTestSuite();
    CDaoDatabase database;
    database.Open((yrel::testing::TestHome() + "/Database/KetraHardware.mdb").c_str());
    database.Execute("UPDATE [Ketra System] SET [ID FCS Unit] = ''");
    database.Close();
  }
  // Installs the instrument afresh, so that suites running later in the same process find the
  // correlation unit again.
  static void TearDownTestSuite() { ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome())); }
};

TEST_F(MicroscopeWithoutFcsUnit, TheTvPortPutsBothBeamSplittersOnTheirLastMirror) {
  EXPECT_EQ(MirrorsFollowTheSliderState(),
            (std::vector<LONG>{kqv7vba::eSystemKqvPos, kqv7vba::eSystemVisPos, kqv7vba::eSystemTVPos}));
}

TEST_F(MicroscopeOnTheInstrument, ASuccessfulSelectionInTheConfigurationListAnswersTrue) {
  // Saving one configuration first makes sure that the list has a row 0 to select. That row need
  // not be "Cfg S", so the text is compared with the stand's first name.
  ASSERT_EQ(TypeName("Cfg S"), S_OK);
  ASSERT_EQ(Execute("Microscope.Configuration.Save"), S_OK);
  ASSERT_EQ(Select("Microscope.Configuration.List", 0), S_OK);
  LONG selected = -1;
  ASSERT_EQ(distributor.GetLongValue(Handle("Microscope.Configuration.List"), &selected), S_OK);
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(TextOf("Microscope.Configuration.List"), StoredConfigurations()[0]);
}

// The macro group on the real macro host with the booted instrument: a new
// project records a scan, runs the recorded macro, is saved, unloaded and
// loaded again with its macro.
class MacroOnTheInstrument : public HostedInstrument {
 protected:
  MacroOnTheInstrument() {
    // Both members are read by the base fixture's SetUp or TearDown, so the constructor is the
    // place to set them. The online boot matters here: the test counts the lines that the
    // simulated board produces.
    bootMode = "-online";
    serversUnload = true;
  }
  // The index in the macro list of the macro recorded under the name (the
  // host numbers each recording and keeps it in its module "NewMacros").
  LONG RecordedMacro(const std::string& name) {
    // Compares the beginning of the name alone, because the host's number follows it, and returns
    // the first match or -1. A recorded name that starts another one, such as "Scan" and
    // "ScanOnce", would not be told apart.
    const std::vector<std::string> macros = List("Macro.Macro.Macros");
    const std::string prefix = "NewMacros." + name;
    for (size_t i = 0; i < macros.size(); ++i)
      if (macros[i].compare(0, prefix.size(), prefix) == 0) return static_cast<LONG>(i);
    return -1;
  }
};

TEST_F(MacroOnTheInstrument, ARecordedScanIsAMacroThatRunsAndComesBackWithItsProject) {
  // The recording the session kept from an earlier test could hold a track
  // the scan refuses ("has no active channels"): this one scans its own.
  SetUpFrame();
  // SetUpFrame stops itself at a failed ASSERT but cannot stop the test.
  if (HasFatalFailure()) return;
  ASSERT_EQ(Execute("Macro.Project.New"), S_OK);
  ASSERT_EQ(List("Macro.Project.Projects").size(), 1u);
  // The name has to be there before the recording starts, and the scan must start between Start
  // and Stop to become part of the macro.
  ASSERT_EQ(distributor.SetStringValue(Handle("Macro.Record.Name"), CComBSTR(std::string_view("ScanOnce"))), S_OK);
  ASSERT_EQ(Execute("Macro.Record.Start"), S_OK);
  CComPtr<IDarvoRecordingDoc> document;
  ASSERT_EQ(kqv->StartContinuousScan(&document), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return Scanning(); }, 20000));
  document.Release();
  ASSERT_EQ(Execute("Macro.Record.Stop"), S_OK);
  // The stop after the recording is not part of the macro.
  ASSERT_EQ(kqv->StopScan(), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return !Scanning(); }, 20000));
  const LONG index = RecordedMacro("ScanOnce");
  ASSERT_GE(index, 0) << ::testing::PrintToString(List("Macro.Macro.Macros"));
  EXPECT_EQ(LongOf("Macro.Macro.Macros"), index) << "the new macro is selected";
  // Keeps the full name with the host's number, to recognise the same macro after the project has
  // been loaded again.
  const std::string macro = List("Macro.Macro.Macros")[static_cast<size_t>(index)];

  // Run: the recorded start scans again on the unit, until it is stopped.
  ASSERT_EQ(distributor.ExecuteListSelection(Handle("Macro.Macro.Macros"), index), S_OK);
  // The count before the run; a higher one afterwards shows that the unit really produced lines,
  // not just that a scan was reported.
  const uint64_t lines = yrel::instrument::SimulatedBoard::Instance().LinesProduced();
  ASSERT_EQ(Execute("Macro.Macro.Run"), S_OK);
  EXPECT_TRUE(PumpUntil(
      [&] { return Scanning() && yrel::instrument::SimulatedBoard::Instance().LinesProduced() > lines; }, 30000))
      << "the macro scanned";
  ASSERT_EQ(kqv->StopScan(), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return !Scanning(); }, 30000));

  // Saved as a project file, unloaded, and loaded again through the load dialog.
  const std::string path = yrel::testing::TestHome() + "/Recorded.qvb";
  // Removes a file left by an earlier run, so that finding it below proves that this save wrote
  // it.
  std::remove(path.c_str());
  // Prepares one answer for the file dialog that SaveAs opens: confirm, with this path. The load
  // further down opens a dialog of its own and gets its own answer.
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{1, path}});
  ASSERT_EQ(Execute("Macro.Project.SaveAs"), S_OK);
  ASSERT_TRUE(std::ifstream(path).good()) << path;
  ASSERT_EQ(Execute("Macro.Project.Unload"), S_OK);
  EXPECT_TRUE(List("Macro.Project.Projects").empty());
  EXPECT_TRUE(List("Macro.Macro.Macros").empty());
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{1, path}});
  ASSERT_EQ(Execute("Macro.Project.Load"), S_OK);
  ASSERT_EQ(List("Macro.Project.Projects").size(), 1u);
  // The loaded project must bring back exactly this one macro under its old name, number included.
  EXPECT_EQ(List("Macro.Macro.Macros"), std::vector<std::string>{macro});
  EXPECT_EQ(Execute("Macro.Project.Unload"), S_OK);
}

}  // namespace
}  // namespace frontis::testing
