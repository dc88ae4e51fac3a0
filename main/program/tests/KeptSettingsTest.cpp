// The last session's scan settings through the program's distributor: read
// from the commands' servers at the end, set again on them in the next
// session; what is hidden, disabled, unserved or never stored is left alone.
#include "main/program/KeptSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <vector>
#include <map>
#include <memory>

#include "main/dialogs/SettingsStore.h"
#include "main/distributor/testing/ScriptedCommandServer.h"
#include "platform/com/Bstr.h"

namespace {

using yrel::testing::CountedDistributor;
using yrel::testing::ScriptedCommandServer;

// Owns the scripted servers of both sessions. Serving a name a second time destroys the server
// made for it before, so each test that plays two sessions ends the first distributor's scope
// before it serves names for the next.
class KeptSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    HKEY key = OpenSettingsKey(nullptr);
    ASSERT_TRUE(key);
    // Each test starts with nothing kept, or values of the test before would be restored too. The
    // result is ignored: on a first run the key does not exist.
    RegDeleteKeyA(key, "LastSettings");
    RegCloseKey(key);
  }
  // A server for the command, registered with the distributor.
  ScriptedCommandServer& Serve(CountedDistributor& distributor, const char* name) {
    auto& server = servers[name];
    server = std::make_unique<ScriptedCommandServer>();
    // A new server is visible, enabled and takes both number types, so a test changes only the
    // property it is about.
    server->visible = VARIANT_TRUE;
    server->enabled = VARIANT_TRUE;
    server->acceptsDouble = server->acceptsLong = true;
    BSTR text = yrel::com::BstrFromUtf8(name);
    LONG handle = 0;
    // The 7 passed here comes back as the first argument in the recorded calls, which is why the
    // expectations read "SetLongValue(7,256)".
    EXPECT_EQ(distributor.RegisterCommandServer(text, server.get(), 7, &handle), S_OK);
    SysFreeString(text);
    return *server;
  }
  // The dialog's row showing a line's wavelength.
  void ServeWavelength(CountedDistributor& distributor, int row, const char* wavelength) {
    // Row 1 becomes "BeamPath.Laserlines.Line1.Wavelength". The joined name is a temporary that
    // lives until the end of this statement, long enough for Serve.
    Serve(distributor, ("BeamPath.Laserlines.Line" + std::to_string(row) + ".Wavelength").c_str()).stringValue =
        wavelength;
  }
  // Keyed by command name, so a test can look up a server whose reference it did not keep. As the
  // servers are held by pointer, adding others leaves earlier references valid.
  std::map<std::string, std::unique_ptr<ScriptedCommandServer>> servers;
};

// Rows count from 1 and this array from 0, so row 2 shows kRows[1], "488 nm".
constexpr const char* kRows[] = {"405 nm", "488 nm", "543 nm"};

TEST_F(KeptSettings, TheValuesReadAtTheEndAreSetAgainInTheNextSession) {
  {
    CountedDistributor ending;
    Serve(ending, "Scan.FrameSize.PixelsX").longValue = 256;
    Serve(ending, "Scan.FrameSize.PixelsY").longValue = 128;
    // The fractions used here are exact in binary, so the six decimals in the recorded text are
    // exact too: -0.125 reads as "-0.125000".
    Serve(ending, "Scan.FrameSize.Zoom").doubleValue = 2.5;
    Serve(ending, "Detectors.DetectorGain").doubleValue = 612.25;
    Serve(ending, "Detectors.AmplifierOffset").doubleValue = -0.125;
    SaveKeptSettings(&ending);
  }
  CountedDistributor next;
  for (const char* name : {"Scan.FrameSize.PixelsX", "Scan.FrameSize.PixelsY", "Scan.FrameSize.Zoom",
                           "Detectors.DetectorGain", "Detectors.AmplifierOffset"})
    Serve(next, name);
  // The return value counts the settings that were set again, here one for each name served.
  EXPECT_EQ(RestoreKeptSettings(&next), 5);
  const std::map<std::string, std::string> expected = {
      {"Scan.FrameSize.PixelsX", "SetLongValue(7,256)"},
      {"Scan.FrameSize.PixelsY", "SetLongValue(7,128)"},
      {"Scan.FrameSize.Zoom", "SetDoubleValue(7,2.500000)"},
      {"Detectors.DetectorGain", "SetDoubleValue(7,612.250000)"},
      {"Detectors.AmplifierOffset", "SetDoubleValue(7,-0.125000)"},
  };
  for (const auto& [name, call] : expected) {
    const auto& calls = servers[name]->calls;
    // Searched for, not compared with the whole list, so other calls to the server do not matter.
    EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << name;
  }
}

TEST_F(KeptSettings, WhatIsHiddenDisabledUnservedOrNeverStoredIsLeftAlone) {
  {
    CountedDistributor ending;
    Serve(ending, "Scan.FrameSize.Zoom").doubleValue = 3.0;
    // Stored here but not served in the next session, so it must not count as restored.
    Serve(ending, "Detectors.DetectorGain").doubleValue = 500;
    ScriptedCommandServer& hidden = Serve(ending, "Detectors.AmplifierOffset");
    hidden.doubleValue = -1;
    hidden.visible = VARIANT_FALSE;  // not the user's: not stored
    SaveKeptSettings(&ending);
  }
  CountedDistributor next;
  Serve(next, "Scan.FrameSize.Zoom").enabled = VARIANT_FALSE;  // stored, but disabled now
  // Visible and enabled in this session, so only its having been hidden at the save explains why
  // it stays untouched.
  ScriptedCommandServer& offset = Serve(next, "Detectors.AmplifierOffset");
  ScriptedCommandServer& pixels = Serve(next, "Scan.FrameSize.PixelsX");  // never stored
  // The gain has no server in this session.
  EXPECT_EQ(RestoreKeptSettings(&next), 0);
  // Looks for "Set" at the very start of each call: questions to the server are allowed, but a set
  // of any type fails the test.
  for (ScriptedCommandServer* server : {servers["Scan.FrameSize.Zoom"].get(), &offset, &pixels})
    for (const std::string& call : server->calls) EXPECT_EQ(call.rfind("Set", 0), std::string::npos) << call;
}

// How many calls of a kind a server got.
int Calls(const ScriptedCommandServer& server, const std::string& call) {
  // Compares the whole recorded text, arguments included, so a selection of another entry is not
  // counted.
  return static_cast<int>(std::count(server.calls.begin(), server.calls.end(), call));
}

TEST_F(KeptSettings, AListComesBackByItsEntryAndAnOptionOrCheckBoxByItsState) {
  {
    CountedDistributor ending;
    ScriptedCommandServer& number = Serve(ending, "Scan.Average.Number");
    number.listStrings = {"1", "2", "4", "8", "16"};
    number.listSize = 5;
    // Index 2 is "4" in this list but "3" in the next session's, where "4" has index 3. A restore
    // by index would therefore pick the wrong entry.
    number.longValue = 2;  // "4"
    Serve(ending, "Scan.DataDepth.12Bit").checked = VARIANT_TRUE;
    Serve(ending, "Scan.DataDepth.8Bit").checked = VARIANT_FALSE;
    Serve(ending, "BeamPath.Laserlines.Line1.Acquire").checked = VARIANT_TRUE;
    Serve(ending, "BeamPath.Laserlines.Line2.Acquire").checked = VARIANT_FALSE;
    Serve(ending, "BeamPath.Laserlines.Line3.Acquire").checked = VARIANT_TRUE;
    // Laser lines are matched by wavelength, so both sessions have to show one on each row for the
    // Acquire boxes to come back.
    for (int row : {1, 2, 3}) ServeWavelength(ending, row, kRows[row - 1]);
    SaveKeptSettings(&ending);
  }
  CountedDistributor next;
  // The list offers an entry more before the kept one now: found by its text.
  ScriptedCommandServer& number = Serve(next, "Scan.Average.Number");
  number.listStrings = {"1", "2", "3", "4", "8", "16"};
  number.listSize = 6;
  number.longValue = 0;
  ScriptedCommandServer& twelve = Serve(next, "Scan.DataDepth.12Bit");
  twelve.checked = VARIANT_FALSE;
  ScriptedCommandServer& eight = Serve(next, "Scan.DataDepth.8Bit");
  // Its state differs from the kept one, as with the check boxes below, yet it must not be
  // pressed: executing an option would choose it, and 12 bit was the choice.
  eight.checked = VARIANT_TRUE;
  ScriptedCommandServer& line1 = Serve(next, "BeamPath.Laserlines.Line1.Acquire");
  line1.checked = VARIANT_FALSE;  // off now, on then: pressed
  ScriptedCommandServer& line2 = Serve(next, "BeamPath.Laserlines.Line2.Acquire");
  line2.checked = VARIANT_TRUE;  // on now, off then: pressed
  ScriptedCommandServer& line3 = Serve(next, "BeamPath.Laserlines.Line3.Acquire");
  line3.checked = VARIANT_TRUE;  // as it was: left
  for (int row : {1, 2, 3}) ServeWavelength(next, row, kRows[row - 1]);
  EXPECT_EQ(RestoreKeptSettings(&next), 4);
  EXPECT_EQ(Calls(number, "ExecuteListSelection(7,3)"), 1);
  EXPECT_EQ(twelve.counts["ExecuteCommand"], 1) << "the option chosen then is chosen again";
  EXPECT_EQ(eight.counts["ExecuteCommand"], 0) << "an option not chosen then is left to the chosen one";
  EXPECT_EQ(line1.counts["ExecuteCommand"], 1);
  EXPECT_EQ(line2.counts["ExecuteCommand"], 1);
  EXPECT_EQ(line3.counts["ExecuteCommand"], 0);
}

TEST_F(KeptSettings, AListEntryNoLongerOfferedIsNotChosen) {
  {
    CountedDistributor ending;
    ScriptedCommandServer& mode = Serve(ending, "Scan.Average.Mode");
    mode.listStrings = {"Line", "Frame"};
    mode.listSize = 2;
    // Keeps "Frame". The next list has only "Line", so neither index 1 nor the text can be found
    // there.
    mode.longValue = 1;
    SaveKeptSettings(&ending);
  }
  CountedDistributor next;
  ScriptedCommandServer& mode = Serve(next, "Scan.Average.Mode");
  mode.listStrings = {"Line"};  // a line scan offers no frame averaging
  mode.listSize = 1;
  mode.longValue = 0;
  EXPECT_EQ(RestoreKeptSettings(&next), 0);
  EXPECT_EQ(mode.counts["ExecuteListSelection"], 0);
}

// The lines installed at the next log-in, by wavelength, and what each
// kept line must find there: the row now showing its wavelength takes its
// use and power; a line no longer installed is dropped, and no other line
// takes its place.
struct LinesCase {
  // Describes the case and also becomes its test name, so it must stay unique once other
  // characters are turned into underscores.
  const char* change;
  // The wavelengths in row order: the first entry is shown on row 1.
  std::vector<const char*> now;
};

// KeptSettings is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class KeptLaserLines : public KeptSettings, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(KeptLaserLines, EachLineComesBackOnTheRowOfItsWavelength) {
  // The session ends with 488 nm lit at 10 %, the others off at 0.1 %.
  const struct {
    const char* wavelength;
    bool used;
    double power;
  } ended[] = {{"405 nm", false, 0.1}, {"488 nm", true, 10.0}, {"543 nm", false, 0.1}};
  {
    CountedDistributor ending;
    for (int row = 1; row <= 3; ++row) {
      ServeWavelength(ending, row, ended[row - 1].wavelength);
      const std::string line = "BeamPath.Laserlines.Line" + std::to_string(row);
      Serve(ending, (line + ".Acquire").c_str()).checked = ended[row - 1].used ? VARIANT_TRUE : VARIANT_FALSE;
      Serve(ending, (line + ".Excitation").c_str()).doubleValue = ended[row - 1].power;
    }
    SaveKeptSettings(&ending);
  }
  CountedDistributor next;
  for (size_t k = 0; k < GetParam().now.size(); ++k) {
    const int row = static_cast<int>(k) + 1;
    ServeWavelength(next, row, GetParam().now[k]);
    const std::string line = "BeamPath.Laserlines.Line" + std::to_string(row);
    Serve(next, (line + ".Acquire").c_str()).checked = VARIANT_FALSE;  // a new session's lines start off
    // Served without a value: the test looks at which power is set on it, not at what it showed
    // before.
    Serve(next, (line + ".Excitation").c_str());
  }
  ::testing::internal::CaptureStderr();
  // Standard error is captured around this call alone, so the text checked below comes from the
  // restore.
  RestoreKeptSettings(&next);
  const std::string said = ::testing::internal::GetCapturedStderr();
  for (size_t k = 0; k < GetParam().now.size(); ++k) {
    const std::string line = "BeamPath.Laserlines.Line" + std::to_string(k + 1);
    const std::string wavelength = GetParam().now[k];
    // One side is a std::string, so this compares the text and not the pointers.
    const auto kept = std::find_if(std::begin(ended), std::end(ended), [&](const auto& e) { return e.wavelength == wavelength; });
    const ScriptedCommandServer& acquire = *servers[line + ".Acquire"];
    const ScriptedCommandServer& power = *servers[line + ".Excitation"];
    if (kept == std::end(ended)) {
      // The server is const here, so the entry is looked up with count; operator[] would have to
      // be able to insert one.
      EXPECT_EQ(acquire.counts.count("ExecuteCommand"), 0u) << wavelength << " was not kept: left alone";
      EXPECT_EQ(power.counts.count("SetDoubleValue"), 0u) << wavelength << " was not kept: left alone";
      continue;
    }
    // All boxes start off, so a line that was in use needs one press and the others none. With the
    // first line gone, 488 nm moves from row 2 to row 1, and the press must arrive at Line1.
    EXPECT_EQ(Calls(acquire, "ExecuteCommand(7)"), kept->used ? 1 : 0) << wavelength << " used as it was";
    std::vector<std::string> set;
    std::copy_if(power.calls.begin(), power.calls.end(), std::back_inserter(set),
                 [](const std::string& call) { return call.rfind("Set", 0) == 0; });
    // Comparing the whole list also catches a second set on the same line. For 488 nm the only
    // entry must be "SetDoubleValue(7,10.000000)".
    EXPECT_EQ(set, std::vector<std::string>{"SetDoubleValue(7," + std::to_string(kept->power) + ")"})
        << wavelength << " at the power it had";
  }
  for (const auto& e : ended) {
    const bool there = std::find(GetParam().now.begin(), GetParam().now.end(), std::string(e.wavelength)) !=
                       GetParam().now.end();
    // Checked both ways: a missing line must be named even if it was off, as 405 nm was, and an
    // installed line must not be named.
    EXPECT_EQ(said.find(std::string("laser line ") + e.wavelength) != std::string::npos, !there)
        << e.wavelength << (there ? " is installed: nothing said" : " is gone: the program says it is dropped");
  }
}

INSTANTIATE_TEST_SUITE_P(
    LinesChanged, KeptLaserLines,
    ::testing::Values(LinesCase{"unchanged", {"405 nm", "488 nm", "543 nm"}},
                      LinesCase{"the first line switched off", {"488 nm", "543 nm"}},
                      LinesCase{"a line switched on before the lit one", {"405 nm", "458 nm", "488 nm", "543 nm"}},
                      LinesCase{"the lit line switched off", {"405 nm", "543 nm"}}),
    [](const auto& info) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so the spaces are replaced. The
      // cast is needed because isalnum is undefined for negative char values.
      for (const char* c = info.param.change; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST_F(KeptSettings, LaserLinesKeptByPlaceAloneAreNotSetOnAnotherLine) {
  // What an earlier session kept: a row's use without the wavelength it showed.
  ASSERT_TRUE(WriteSettingsDword("LastSettings", "BeamPath.Laserlines.Line2.Acquire", 1));
  CountedDistributor next;
  // The row shows a wavelength now, but none was kept with the stored use, so nothing says that
  // both mean the same line.
  ServeWavelength(next, 2, "543 nm");
  ScriptedCommandServer& acquire = Serve(next, "BeamPath.Laserlines.Line2.Acquire");
  // Off now while the stored value is 1, so a restore by row number alone would show up as a
  // press.
  acquire.checked = VARIANT_FALSE;
  EXPECT_EQ(RestoreKeptSettings(&next), 0);
  EXPECT_EQ(acquire.counts.count("ExecuteCommand"), 0u);
}

}  // namespace
