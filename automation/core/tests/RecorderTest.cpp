// The recorder's line writer against the collecting engine recorder: the
// header and the footer of a recorded macro, the declarations once per
// recording, the pending-line rule, a cancelled recording, and the one
// formatter whose texts read back as the values recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "automation/core/KqvMember.h"
#include "automation/core/KqvVbaRecorder.h"
#include "automation/core/RecorderOutput.h"
#include "platform/base/SystemTime.h"
#include "platform/vba/testing/CollectingRecorder.h"

namespace {

using yrel::vba::testing::CCollectingRecorder;

// Today as the user's default date form writes it: month and day without
// leading zeros, the year in four digits.
std::string TodayAsUserDate() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return std::to_string(now.wMonth) + "/" + std::to_string(now.wDay) + "/" + std::to_string(now.wYear);
}

// Pairs a real recorder with a collecting engine, so a test can compare the lines that were
// written. Tests that need a running macro call Start first.
class MacroRecorder : public ::testing::Test {
 protected:
  // Can be called again within one test: it makes a new engine and attaches it to the same
  // recorder. A failed assertion leaves just this helper, not the test that called it.
  void Start(const char* description = nullptr) {
    engine = CCollectingRecorder::Create();
    ASSERT_EQ(engine->Start(engine, u"Macro1"), S_OK);
    // The recorder outlives a single Start, so the names it holds as declared are emptied before
    // the next recording, which needs its own Dim lines.
    recorder.DeclaredVariables().clear();
    recorder.SetEngineRecorder(engine);
    engine->Release();  // the recorder base keeps its own reference
    ASSERT_TRUE(output().BeginMacro(description));
  }
  CRecorderOutput& output() { return recorder.GetLineWriter(); }
  // The lines after the header.
  std::vector<std::string> Body() {
    // The header ends with the first line that is a tab and a space. Its index is 16 for a macro
    // with a description. If there is no such line, the result is empty.
    const std::vector<std::string>& all = engine->Lines();
    auto blank = std::find(all.begin(), all.end(), "\t ");
    return std::vector<std::string>(blank == all.end() ? all.end() : blank + 1, all.end());
  }

  CKqvVbaRecorder recorder;
  // Not owned by the fixture: it stays valid as long as the recorder, or a reference a test has
  // added, holds the engine.
  CCollectingRecorder* engine = nullptr;
};

TEST_F(MacroRecorder, AMacroHasItsHeaderItsBodyAndItsFooterOneLevelIn) {
  Start("Daily check");
  output().RecordCall("Kqv7", "StopScan", nullptr);
  // The StopScan line is still pending here. Ending the macro has to write it out before the
  // footer, which is why it leads the expected lines below.
  ASSERT_TRUE(output().EndMacro());
  const std::vector<std::string>& lines = engine->Lines();
  // Guards the fixed indices and iterator ranges below, which would otherwise read past the end of
  // a short recording.
  ASSERT_GT(lines.size(), 20u);
  EXPECT_EQ(lines[0], "\t'**************************************");
  EXPECT_EQ(lines[1], "\t'Recorded: " + TodayAsUserDate());
  EXPECT_EQ(lines[2], "\t'Descrption: Daily check");
  EXPECT_EQ(lines[3], "\t'**************************************");
  const std::vector<std::string> declarations = {
      "\tDim RecordingDoc As DarvoRecordingDoc",
      "\tDim Recording As DarvoRecording",
      "\tDim Track As DarvoTrack",
      "\tDim Laser As DarvoLaser",
      "\tDim DetectionChannel As DarvoDetectionChannel",
      "\tDim IlluminationChannel As DarvoIlluminationChannel",
      "\tDim DataChannel As DarvoDataChannel",
      "\tDim BeamSplitter As DarvoBeamSplitter",
      "\tDim Timers As DarvoTimers",
      "\tDim Markers As DarvoMarkers",
      "\tDim Success As Integer",
  };
  // The four comment lines take indices 0 to 3, so the eleven declarations fill 4 to 14 and the
  // Set line follows at 15.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 15), declarations);
  EXPECT_EQ(lines[15], "\tSet Recording = Kqv7.DarvoRecording");
  EXPECT_EQ(lines[16], "\t ");
  const std::vector<std::string> footer = {
      "\tKqv7.StopScan",
      "\t ",
      "\tSet RecordingDoc = Nothing",
      "\tSet Recording = Nothing",
      "\tSet Track = Nothing",
      "\tSet Laser = Nothing",
      "\tSet DetectionChannel = Nothing",
      "\tSet IlluminationChannel = Nothing",
      "\tSet DataChannel = Nothing",
      "\tSet BeamSplitter = Nothing",
      "\tSet Timers = Nothing",
      "\tSet Markers = Nothing",
      "\t'************* End ********************",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 17, lines.end()), footer) << "the last call is written";
  EXPECT_EQ(output().GetIndent(), 0) << "back at its level";
  EXPECT_TRUE(output().GetPendingLine().empty());
}

TEST_F(MacroRecorder, NoDescriptionWritesNoDescriptionLineAndNoRecorderWritesNothing) {
  // Null and the empty text must both count as no description. The cast gives the two list
  // elements one type, without which the list's type could not be deduced.
  for (const char* description : {static_cast<const char*>(nullptr), ""}) {
    CKqvVbaRecorder idle;
    EXPECT_FALSE(idle.GetLineWriter().BeginMacro("x")) << "no engine recorder";
    EXPECT_FALSE(idle.GetLineWriter().EndMacro());
    EXPECT_EQ(idle.GetLineWriter().GetIndent(), 0);
    Start(description);
    for (const std::string& line : engine->Lines()) EXPECT_EQ(line.find("Descrption"), std::string::npos);
    output().EndMacro();
  }
}

TEST_F(MacroRecorder, APausedRecorderGetsNoHeader) {
  // Set up by hand because Start asserts that BeginMacro succeeds, while a paused engine must make
  // it fail.
  engine = CCollectingRecorder::Create();
  engine->Start(engine, u"Macro1");
  engine->Pause();
  recorder.SetEngineRecorder(engine);
  engine->Release();
  EXPECT_FALSE(output().BeginMacro(nullptr));
  EXPECT_TRUE(engine->Lines().empty());
  EXPECT_EQ(output().GetIndent(), 0);
}

TEST_F(MacroRecorder, RepeatedAssignmentsKeepTheLastAndUnmergedLinesAreAllKept) {
  Start();
  // The three lines assign the same path, so each replaces the one still pending and 3.000000 is
  // what remains.
  output().RecordProperty("Kqv7", "SelectedUpperPosition", "1.000000");
  output().RecordProperty("Kqv7", "SelectedUpperPosition", "2.000000");
  output().RecordProperty("Kqv7", "SelectedUpperPosition", "3.000000");
  // Merging reaches back just to the pending line. B pushes out A = 1, so the later A = 2 has
  // nothing to replace and both assignments to A are kept, in order.
  output().RecordProperty("Kqv7", "A", "1");
  output().RecordProperty("Kqv7", "B", "1");
  output().RecordProperty("Kqv7", "A", "2");
  output().RecordUnmerged("kqv7.Tools.WaitForScanEnd FALSE,20");
  output().RecordUnmerged("kqv7.Tools.WaitForScanEnd FALSE,20");
  // Both document calls assign RecordingDoc. The second therefore replaces the pending first one,
  // and StartScan does not appear in the expected lines.
  output().RecordDocumentCall("Kqv7", "StartScan", nullptr);
  output().RecordDocumentCall("Kqv7", "StartAutoBC", "2");
  output().EndMacro();
  const std::vector<std::string> body = Body();
  const std::vector<std::string> expected = {
      "\tKqv7.SelectedUpperPosition = 3.000000",
      "\tKqv7.A = 1",
      "\tKqv7.B = 1",
      "\tKqv7.A = 2",
      "\tkqv7.Tools.WaitForScanEnd FALSE,20",
      "\tkqv7.Tools.WaitForScanEnd FALSE,20",
      "\tSet RecordingDoc = Kqv7.StartAutoBC(2)",
  };
  // The body also holds the footer, so just its beginning is compared; this check keeps that range
  // inside the vector.
  ASSERT_GE(body.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(body.begin(), body.begin() + expected.size()), expected);
}

TEST_F(MacroRecorder, ASecondRecordingDeclaresAgainAndHoldsNoLineOfTheFirst) {
  Start();
  output().RecordCall("Kqv7", "Reboot", nullptr);
  // Reboot is still pending at this point. Cancelling drops it, so it cannot slip into the next
  // recording.
  output().CancelMacro();
  EXPECT_EQ(output().GetIndent(), 0) << "a cancel goes back one level";
  EXPECT_TRUE(output().GetPendingLine().empty());
  CCollectingRecorder* first = engine;
  // Start replaces the recorder's engine and with it the reference that kept this one alive, so
  // the test holds its own until the end.
  first->AddRef();
  Start();
  output().EndMacro();
  int declarations = 0;
  for (const std::string& line : engine->Lines()) {
    // A match at position 0 makes this a prefix test, and the comparison adds 1 or 0 to the count.
    declarations += line.rfind("\tDim ", 0) == 0;
    EXPECT_EQ(line.find("Reboot"), std::string::npos);
  }
  EXPECT_EQ(declarations, 11);
  first->Release();
}

TEST_F(MacroRecorder, AFailingEngineLineIsAnsweredAndThePendingLineStillReplaced) {
  Start();
  output().RecordCall("Kqv7", "Reboot", nullptr);
  // The line that fails is Reboot, which the next call pushes out. StopScan must still become the
  // pending line, or one engine error would hold up the lines after it.
  engine->FailNextLine(E_FAIL);
  output().RecordCall("Kqv7", "StopScan", nullptr);
  EXPECT_EQ(output().GetPendingLine(), "Kqv7.StopScan");
  // The failure was set for a single line, so the next one succeeds.
  EXPECT_EQ(output().RecordLine("x"), S_OK);
  CKqvVbaRecorder idle;
  EXPECT_EQ(idle.GetLineWriter().RecordLine("x"), kNoRecording);
}

// A lone quote becomes four: two for the doubled quote and two around it. Line breaks become Chr
// calls joined with &, and a break at the start, at the end or on its own adds no empty text
// beside it. Null reads as an empty text.
TEST(RecorderFormatter, TextsAreQuotedWithTheirQuotesDoubledAndTheirLineBreaksOutside) {
  const struct {
    const char* text;
    const char* recorded;
  } cases[] = {
      {"C:\\Data\\a.mdb", "\"C:\\Data\\a.mdb\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"", "\"\""},
      {nullptr, "\"\""},
      {"a\r\nb", "\"a\" & Chr(13) & Chr(10) & \"b\""},
      {"\nsay \"x\"\r", "Chr(10) & \"say \"\"x\"\"\" & Chr(13)"},
      {"\n", "Chr(10)"},
  };
  for (const auto& c : cases) EXPECT_EQ(CRecorderOutput::FormatString(c.text), c.recorded);
}

// Six decimals are kept where they read back exactly, as 0.1 does from 0.100000. One third would
// come back changed from 0.333333, and 1e-7 would become zero, so such values get a longer text.
TEST(RecorderFormatter, DoublesReadBackAsTheValueRecorded) {
  const struct {
    double value;
    const char* recorded;
  } cases[] = {
      {1.0, "1.000000"},
      {-2.5, "-2.500000"},
      {0.125, "0.125000"},
      {1234.5678, "1234.567800"},
      {0.1234567, "0.1234567"},  // "%lf" would cut it to 0.123457
      {1e-7, "9.9999999999999995e-08"},
      {0.1, "0.100000"},
      {1.0 / 3.0, "0.33333333333333331"},
      {1e20, "100000000000000000000.000000"},
  };
  for (const auto& c : cases) {
    const std::string text = CRecorderOutput::FormatDouble(c.value);
    EXPECT_EQ(text, c.recorded);
    // Compared without a tolerance, because the recorded text has to give back the very same
    // double.
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.value) << text;
  }
  EXPECT_EQ(CRecorderOutput::FormatLong(-3), "-3");
  EXPECT_EQ(CRecorderOutput::FormatBool(TRUE), "TRUE");
  EXPECT_EQ(CRecorderOutput::FormatBool(0), "FALSE");
}

}  // namespace
