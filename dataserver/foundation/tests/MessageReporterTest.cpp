/*
 * Checks how a message code becomes text, a box and a return value, and how the calling thread
 * changes the route. The text tests call the formatter directly, while the others call the
 * reporters and then read the recorded boxes with TakeUiCalls. The fixture's answer sets what a
 * box returns. A worker's question comes back with the button pressed, but its plain message is
 * only posted, so the main thread must pump before a box can be seen.
 */
#include "dataserver/foundation/MessageReporter.h"

#include <gtest/gtest.h>

#include <string>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/base/LastError.h"

using yrel::platform::TakeUiCalls;
using yrel::platform::UiCall;

namespace {

// Turns variable arguments into the va_list that FormatMessageText takes. It expects success even
// for an unknown string, whose text is merely empty.
std::string Built(DWORD code, ...) {
  va_list args;
  va_start(args, code);
  CSafeString text;
  EXPECT_TRUE(FormatMessageText(text, code, args));
  va_end(args);
  return std::string(text);
}

const std::string kNotFound = "The system cannot find the file specified.\r\n";

}  // namespace

struct TextCase {
  DWORD code;
  DWORD lastError;
  const char* argument;
  std::string expected;
};

class MessageTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(MessageTextTest, BuildsTheFormatThenTheSystemText) {
  const TextCase& c = GetParam();
  // Set directly before the formatting, since other calls may overwrite the thread's last error.
  SetLastError(c.lastError);
  EXPECT_EQ(Built(c.code, c.argument), c.expected);
}

// 0x13000CA5 and 0x13100CA5 name the same string; the extra bit 0x00100000 asks for the system
// text. That text follows a newline only when there is text before it, and with last error 0
// neither is added.
INSTANTIATE_TEST_SUITE_P(
    Codes, MessageTextTest,
    ::testing::Values(TextCase{0x03000D1D, 0, nullptr, "System is low on memory."},
                      TextCase{0x13000CA5, 2, "a.lsm", "a.lsm\nCan not open file."},  // no flag: no system text
                      TextCase{0x13100CA5, 2, "a.lsm", "a.lsm\nCan not open file.\n" + kNotFound},
                      TextCase{0x13100CA5, 0, "a.lsm", "a.lsm\nCan not open file."},
                      TextCase{0x00100000, 2, nullptr, kNotFound},
                      TextCase{0x00100000, 0, nullptr, ""},
                      TextCase{0x0000FFF0, 2, nullptr, ""}));  // no such string: empty


struct BoxCase {
  DWORD code;
  UINT style;
  int answer;
};

class MainThreadBoxTest : public ReportingTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MainThreadBoxTest, ShowsTheBoxKindAndReturnsTheButton) {
  const BoxCase& c = GetParam();
  answer = c.answer;
  EXPECT_EQ(ReportMessage(c.code, "D:\\data"), c.answer);
  auto calls = TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].style & MB_TYPEMASK, c.style);
  EXPECT_TRUE(calls[0].fromMainThread);
}

// The top hex digit picks the buttons: 6 gives yes/no, 3 abort/retry/ignore, 4 OK/cancel, while 0,
// 1 and 9 give a plain OK. The next digit differs between rows without any effect on the box.
INSTANTIATE_TEST_SUITE_P(Kinds, MainThreadBoxTest,
                         ::testing::Values(BoxCase{0x65000D27, MB_YESNO, IDYES}, BoxCase{0x65000D27, MB_YESNO, IDNO},
                                           BoxCase{0x35000D27, MB_ABORTRETRYIGNORE, IDRETRY},
                                           BoxCase{0x45000D27, MB_OKCANCEL, IDCANCEL},
                                           BoxCase{0x15000D27, MB_OK, IDOK}, BoxCase{0x05000D27, MB_OK, IDOK},
                                           BoxCase{0x00000D27, MB_OK, IDOK},  // category never changes the box
                                           BoxCase{0x92000D27, MB_OK, IDOK}));

TEST_F(ReportingTest, SilentCodeShowsNothingWhateverTheOtherBits) {
  // All three codes contain bit 0x00200000. It wins over the yes/no kind of the second and the
  // system text bit of the third, and the result is 1, the value of IDOK.
  for (DWORD code : {0x00200000u, 0x65200D27u, 0x13300D1Du}) EXPECT_EQ(ReportMessage(code, "x"), 1);
  EXPECT_TRUE(TakeUiCalls().empty());
}

TEST_F(ReportingTest, EmptyTextOnTheMainThreadEndsInTheLastResortBox) {
  SetLastError(0);
  // A yes/no code, yet the result is 1, which is neither IDYES nor IDNO: callers must be ready for
  // an answer outside the pair.
  EXPECT_EQ(ReportMessage(0x65000000), 1);
  auto calls = TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Out of Memory");
  EXPECT_EQ(calls[0].caption, "Error");
  EXPECT_EQ(calls[0].style, static_cast<UINT>(MB_OK));
}

TEST_F(ReportingTest, BoxThatFailsToAppearEndsInTheLastResortBox) {
  // MessageBox returns 0 when it cannot show a box, so this makes the first one fail and brings up
  // the second.
  answer = 0;
  EXPECT_EQ(ReportMessage(0x03000D1D), 1);
  auto calls = TakeUiCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, "System is low on memory.");
  EXPECT_EQ(calls[1].text, "Out of Memory");
}

TEST_F(ReportingTest, CategoryReportersReturnZeroWhateverWasPressed) {
  // The codes below ask yes/no, so a reporter that passed the answer on would return IDYES instead
  // of 0.
  answer = IDYES;
  EXPECT_EQ(ReportInternalError(0x60000D27, "a"), 0);
  EXPECT_EQ(ReportSystemResourcesError(0x60000D27, "a"), 0);
  EXPECT_EQ(ReportUserInputError(0x60000D27, "a"), 0);
  EXPECT_EQ(ReportNotSupportedError(0x60000D27, "a"), 0);
  EXPECT_EQ(ReportOutOfMemory(), 0);
  auto calls = TakeUiCalls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].text, "\"a\"\nis not a valid directory.\nCreate?");
  EXPECT_EQ(calls[4].text, "System is low on memory.");
}

TEST_F(ReportingTest, WithoutApplicationNothingIsShown) {
  app.reset();
  // -1 keeps "no application" apart from the 1 returned for silent codes and posted messages.
  EXPECT_EQ(ReportMessage(0x03000D1D), -1);
  EXPECT_TRUE(TakeUiCalls().empty());
}

TEST_F(ReportingTest, WorkerQuestionWaitsForTheRealAnswer) {
  MakeMainFrame();
  int result = 0;
  answer = IDNO;
  RunOnWorker([&] { result = ReportMessage(0x65000D27, "D:\\new"); });
  // The answer is there without a Pump call, unlike the posted message in the next test.
  EXPECT_EQ(result, IDNO);
  auto calls = TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].style & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(calls[0].text, "\"D:\\new\"\nis not a valid directory.\nCreate?");
}

TEST_F(ReportingTest, WorkerMessageIsPostedAndShownByTheMainFrame) {
  MakeMainFrame();
  int result = 0;
  RunOnWorker([&] { result = ReportMessage(0x13000D1D); });
  EXPECT_EQ(result, 1);
  // The worker already has its 1 by now; the box appears only when the main thread handles the
  // posted message.
  Pump();
  auto calls = TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "System is low on memory.");
  EXPECT_EQ(calls[0].style, static_cast<UINT>(MB_OK));
  EXPECT_TRUE(calls[0].fromMainThread);
}

TEST_F(ReportingTest, WorkerMessageWithoutMainFrameIsLoggedNotShown) {
  int result = 0;
  // Capture has to begin before the worker runs, or the log line would be missed. The result is 1
  // as with a posted message, so the caller cannot tell the two apart.
  testing::internal::CaptureStderr();
  RunOnWorker([&] { result = ReportMessage(0x13000D1D); });
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 1);
  EXPECT_NE(log.find("System is low on memory."), std::string::npos);
  EXPECT_TRUE(TakeUiCalls().empty());
}
